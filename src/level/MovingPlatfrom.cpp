/*
 * Slides the entity to and fro along its own z axis, turning back when its world x leaves the
 * range around its starting place. This needs a rotation that points its own z along world x.
 */
#include "level/MovingPlatfrom.h"

#include "host/core/Entity.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"

HOST_COMPONENT(MovingPlatfrom);

void MovingPlatfrom::describe(host::TypeBuilder<MovingPlatfrom>& t) {
  t.field("speed", &MovingPlatfrom::speed)
      .field("firstPosX", &MovingPlatfrom::firstPosX)
      .field("maxDistance", &MovingPlatfrom::maxDistance)
      .field("playerSpeed", &MovingPlatfrom::playerSpeed)
      .field("moveToRight", &MovingPlatfrom::moveToRight);
}

void MovingPlatfrom::onStart() {
  // An authored firstPosX is overwritten here.
  firstPosX = entity().position().x;
  moveToRight = true;
}

void MovingPlatfrom::frameTick() {
  const float d = speed * time().deltaTime;
  entity().translate({0, 0, moveToRight ? d : -d}, host::Space::Self);
  const float x = entity().position().x;
  // Starting at x 10 with maxDistance 3, it turns back beyond 13 and below 7; in between the
  // direction is kept.
  if (x > firstPosX + maxDistance) moveToRight = false;
  else if (x < firstPosX - maxDistance) moveToRight = true;
}
