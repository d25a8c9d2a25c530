/*
 * Chases the target without any spring or stored speed: each physics tick starts afresh from where
 * the entity stands now. The tick finds a direction, steps along it to get targetPos, then blends
 * the entity toward that point plus the offset. targetPos is written for readers of TargetPos();
 * the next tick does not build on it.
 */
#include "camera/Camera_25D.h"

#include <glm/geometric.hpp>

#include "host/core/Entity.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"

HOST_COMPONENT(Camera_25D);

void Camera_25D::describe(host::TypeBuilder<Camera_25D>& t) {
  t.field("interpVelocity", &Camera_25D::interpVelocity, "kept from older level data; nothing reads it")
      .field("minDistance", &Camera_25D::minDistance, "kept from older level data; nothing reads it")
      .field("followDistance", &Camera_25D::followDistance, "kept from older level data; nothing reads it")
      .field("target", &Camera_25D::target, "the entity chased; while empty or gone the camera waits")
      .field("offset", &Camera_25D::offset, "added to the stepped point each tick, a quarter of it taken; world units");
  t.tickOrder(host::TickOrder::Camera);
}

void Camera_25D::onStart() { targetPos = entity().position(); }

void Camera_25D::physicsTick() {
  // The game tests for presence here: no target (or a destroyed one) just pauses the camera.
  if (!target) return;
  const host::Vec3 here = entity().position();
  const host::Vec3 goal = target->position();
  // Borrowing the goal's own z makes d.z zero, so a difference in depth neither turns nor shortens
  // the step in x and y.
  const host::Vec3 d = goal - host::Vec3(here.x, here.y, goal.z);
  const float length = glm::length(d);
  // On top of the target the length is near zero and the division would give not-a-number, so the
  // step becomes zero.
  const host::Vec3 direction = length > 1e-5f ? d / length : host::Vec3(0, 0, 0);
  // With a delta of 0.02 s the step is 12 * 0.02 = 0.24 units; with no offset the blend then moves
  // the entity 0.06.
  targetPos = here + direction * kStepSpeed * time().deltaTime;
  entity().setPosition(host::lerp(here, targetPos + offset, kBlend));
}
