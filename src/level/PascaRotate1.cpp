/*
 * Swings objectToMove about its own z axis, out at moveSpeedUp and back at moveSpeedDown. Ende
 * remembers the direction between the two limits.
 */
#include "level/PascaRotate1.h"

#include "host/core/Entity.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"

HOST_COMPONENT(PascaRotate1);

void PascaRotate1::describe(host::TypeBuilder<PascaRotate1>& t) {
  t.field("moveSpeedUp", &PascaRotate1::moveSpeedUp)
      .field("moveSpeedDown", &PascaRotate1::moveSpeedDown)
      .field("objectToMove", &PascaRotate1::objectToMove)
      .field("number", &PascaRotate1::number);
}

void PascaRotate1::onStart() { moveSpeed = moveSpeedUp; }

void PascaRotate1::frameTick() {
  host::Entity& arm = *objectToMove;
  // This is the quaternion's z component scaled, not an angle in degrees: for a turn about z
  // alone, 120 means a component of 0.667, about 84 degrees.
  const float m = 180.0f * arm.rotation().z;
  number = m;
  if (m > 120.0f && Ende) Ende = false;
  if (m < 0.0f) {
    Ende = true;
    moveSpeed = moveSpeedUp;
  } else {
    moveSpeed = Ende ? moveSpeedUp : -moveSpeedDown;
  }
  arm.rotate(host::Vec3(0, 0, moveSpeed * time().deltaTime), host::Space::Self);
}
