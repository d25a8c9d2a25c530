#include "level/platforms/PlatformContactToDown.h"

#include "host/core/Entity.h"
#include "host/core/Fault.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/physics/Collider.h"
#include "movement/Player.h"

HOST_COMPONENT(PlatformContactToDown);

void PlatformContactToDown::describe(host::TypeBuilder<PlatformContactToDown>& t) {
  t.field("startPoint", &PlatformContactToDown::startPoint, "the low point, reached while the player stands on it")
      .field("endPoint", &PlatformContactToDown::endPoint, "the high point, returned to when the player is gone")
      .field("moveSpeed", &PlatformContactToDown::moveSpeed, "start copies moveSpeedUp here; nothing reads it")
      .field("moveSpeedUp", &PlatformContactToDown::moveSpeedUp, "units a second towards endPoint")
      .field("moveSpeedDown", &PlatformContactToDown::moveSpeedDown, "units a second towards startPoint");
  t.tickOrder(host::TickOrder::Carrier);
}

void PlatformContactToDown::onStart() { moveSpeed = moveSpeedUp; }

void PlatformContactToDown::onTriggerEnter(host::Collider& other) {
  if (other.entity().compareTag("Player")) PlayerIn = true;
}

void PlatformContactToDown::onTriggerExit(host::Collider& other) {
  if (other.entity().compareTag("Player")) PlayerIn = false;
}

void PlatformContactToDown::physicsTick() {
  const Player* player = game().findFirst<Player>();
  if (!player) {
    // A scene with no player at all is a level made wrong: the plank stays where it is. A player
    // that is there but switched off (the level end switches it off, perhaps standing on the
    // plank) has left the plank: it rises back.
    if (game().componentsOf<Player>().empty())
      host::fault("the sinking plank '" + entity().name() + "' finds no Player in the scene");
  }
  const bool present = PlayerIn && player;
  const bool jumping = player && player->jump;
  const float step = time().deltaTime;
  host::Entity& e = entity();
  if (present && !jumping) e.setPosition(host::moveTowards(e.position(), startPoint->position(), moveSpeedDown * step));
  if (!present) e.setPosition(host::moveTowards(e.position(), endPoint->position(), moveSpeedUp * step));
}
