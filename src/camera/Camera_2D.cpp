/*
 * Goal() turns the followed position into a point within the enabled limits, and physicsTick()
 * springs the entity toward that point. The limits act on the goal and not on the camera, so a
 * camera that starts outside them glides in instead of jumping. The spring's speed is carried from
 * tick to tick in `velocity`, which nothing else here writes.
 */
#include "camera/Camera_2D.h"

#include "host/core/Entity.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"

HOST_COMPONENT(Camera_2D);

void Camera_2D::describe(host::TypeBuilder<Camera_2D>& t) {
  t.field("Player", &Camera_2D::Player, "the entity whose position the camera follows")
      .field("smoothTime", &Camera_2D::smoothTime, "seconds the spring takes to catch up, roughly")
      .field("YmaxEnabled", &Camera_2D::YmaxEnabled, "hold the camera's goal y at or below YmaxValue")
      .field("YmaxValue", &Camera_2D::YmaxValue, "highest goal y, world units")
      .field("YminEnabled", &Camera_2D::YminEnabled, "hold the camera's goal y at or above YminValue")
      .field("YminValue", &Camera_2D::YminValue, "lowest goal y, world units")
      .field("XmaxEnabled", &Camera_2D::XmaxEnabled, "hold the camera's goal x at or left of XmaxValue")
      .field("XmaxValue", &Camera_2D::XmaxValue, "rightmost goal x, world units")
      .field("XminEnabled", &Camera_2D::XminEnabled, "hold the camera's goal x at or right of XminValue")
      .field("XminValue", &Camera_2D::XminValue, "leftmost goal x, world units");
  t.tickOrder(host::TickOrder::Camera);
}

namespace {
// The value of a limit that is switched off is ignored, so a default of 0 does no harm. For v = 7,
// a maximum of 5 alone gives 5, and a minimum of 2 alone leaves 7.
float limit(float v, bool maxOn, float maxV, bool minOn, float minV) {
  if (maxOn && minOn) return host::clamp(v, minV, maxV);
  if (maxOn) return v > maxV ? maxV : v;
  if (minOn) return v < minV ? minV : v;
  return v;
}
}  // namespace

host::Vec3 Camera_2D::Goal(host::Vec3 followed, float ownZ) const {
  const float y = limit(followed.y, YmaxEnabled, YmaxValue, YminEnabled, YminValue);
  const float x = limit(followed.x, XmaxEnabled, XmaxValue, XminEnabled, XminValue);
  return {x, y, ownZ};
}

void Camera_2D::physicsTick() {
  // Player is used without a test for presence, so the level has to set it.
  const host::Vec3 followed = Player->position();
  const host::Vec3 here = entity().position();
  // The goal's z is the camera's present z, which leaves the spring no distance to cover in depth.
  entity().setPosition(host::smoothDamp(here, Goal(followed, here.z), velocity, smoothTime, time().deltaTime));
}
