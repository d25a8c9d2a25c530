/*
 * Steps the entity along its own z axis, then picks the heading for the next tick from the world x
 * it has just reached. onStart has to run before the first tick, because it fixes the centre that
 * frameTick measures against.
 */
#include "level/platforms/MovingPlatfrom.h"

#include "host/core/Entity.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"

HOST_COMPONENT(MovingPlatfrom);

void MovingPlatfrom::describe(host::TypeBuilder<MovingPlatfrom>& t) {
  t.field("speed", &MovingPlatfrom::speed, "units a second along the own z axis")
      .field("firstPosX", &MovingPlatfrom::firstPosX, "world x at start, the centre of the band; set by the component")
      .field("maxDistance", &MovingPlatfrom::maxDistance, "half width of the band in world x")
      .field("playerSpeed", &MovingPlatfrom::playerSpeed, "kept for the level data; nothing reads it")
      .field("moveToRight", &MovingPlatfrom::moveToRight, "heading +z (true) or -z; start sets it true");
  t.tickOrder(host::TickOrder::Carrier);
}

void MovingPlatfrom::onStart() {
  firstPosX = entity().position().x;
  moveToRight = true;
}

void MovingPlatfrom::frameTick() {
  const float d = speed * time().deltaTime;
  entity().translate({0, 0, moveToRight ? d : -d}, host::Space::Self);
  const float x = entity().position().x;
  // The turn comes after the edge is passed: with centre 10 and maxDistance 3, a platform reaching
  // 13.1 heads back next tick.
  if (x > firstPosX + maxDistance)
    moveToRight = false;
  else if (x < firstPosX - maxDistance)
    moveToRight = true;
}
