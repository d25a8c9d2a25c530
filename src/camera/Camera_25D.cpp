#include "camera/Camera_25D.h"

#include <glm/geometric.hpp>

#include "host/core/Entity.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"

HOST_COMPONENT(Camera_25D);

void Camera_25D::describe(host::TypeBuilder<Camera_25D>& t) {
  t.field("interpVelocity", &Camera_25D::interpVelocity)
      .field("minDistance", &Camera_25D::minDistance)
      .field("followDistance", &Camera_25D::followDistance)
      .field("target", &Camera_25D::target)
      .field("offset", &Camera_25D::offset);
}

void Camera_25D::onStart() { targetPos = entity().position(); }

void Camera_25D::physicsTick() {
  // The game tests for presence here: no target (or a destroyed one) just pauses the camera.
  if (!target) return;
  const host::Vec3 here = entity().position();
  const host::Vec3 goal = target->position();
  const host::Vec3 d = goal - host::Vec3(here.x, here.y, goal.z);
  const float length = glm::length(d);
  const host::Vec3 direction = length > 1e-5f ? d / length : host::Vec3(0, 0, 0);
  targetPos = here + direction * kStepSpeed * time().deltaTime;
  entity().setPosition(host::lerp(here, targetPos + offset, kBlend));
}
