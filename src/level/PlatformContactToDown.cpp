#include "level/PlatformContactToDown.h"

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/physics/Collider.h"
#include "movement/Player.h"

HOST_COMPONENT(PlatformContactToDown);

void PlatformContactToDown::describe(host::TypeBuilder<PlatformContactToDown>& t) {
  t.field("startPoint", &PlatformContactToDown::startPoint)
      .field("endPoint", &PlatformContactToDown::endPoint)
      .field("moveSpeed", &PlatformContactToDown::moveSpeed)
      .field("moveSpeedUp", &PlatformContactToDown::moveSpeedUp)
      .field("moveSpeedDown", &PlatformContactToDown::moveSpeedDown);
}

void PlatformContactToDown::onStart() { moveSpeed = moveSpeedUp; }

void PlatformContactToDown::onTriggerEnter(host::Collider& other) {
  if (other.entity().compareTag("Player")) PlayerIn = true;
}

void PlatformContactToDown::onTriggerExit(host::Collider& other) {
  if (other.entity().compareTag("Player")) PlayerIn = false;
}

void PlatformContactToDown::physicsTick() {
  const bool jumping = game().require<Player>().jump;
  const float step = time().deltaTime;
  host::Entity& e = entity();
  if (PlayerIn && !jumping) e.setPosition(host::moveTowards(e.position(), startPoint->position(), moveSpeedDown * step));
  if (!PlayerIn) e.setPosition(host::moveTowards(e.position(), endPoint->position(), moveSpeedUp * step));
}
