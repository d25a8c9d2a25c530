/*
 * Moves a platform towards startPoint while the player stands in its trigger, and towards endPoint
 * while it does not. The trigger handlers only set PlayerIn; physicsTick reads it and does the
 * moving.
 */
#include "level/PlatformContactToDown.h"

#include "host/core/Entity.h"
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
  const bool jumping = game().require<Player>().jump;
  const float step = time().deltaTime;
  host::Entity& e = entity();
  // While the player is inside but jumping, neither this line nor the next applies, so the
  // platform waits where it is. moveTowards does not pass its target: at moveSpeedDown 2 and a
  // tick of 0.02 seconds the step is at most 0.04 units.
  if (PlayerIn && !jumping) e.setPosition(host::moveTowards(e.position(), startPoint->position(), moveSpeedDown * step));
  if (!PlayerIn) e.setPosition(host::moveTowards(e.position(), endPoint->position(), moveSpeedUp * step));
}
