/*
 * Steers the arm by measuring it, not by timing it: the frame tick reads the turn, sets the stroke
 * flag and then applies one signed step.
 */
#include "level/traps/PascaRotate1.h"

#include "host/core/Entity.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"
#include "level/traps/SwingMeasure.h"

HOST_COMPONENT(PascaRotate1);

void PascaRotate1::describe(host::TypeBuilder<PascaRotate1>& t) {
  t.field("moveSpeedUp", &PascaRotate1::moveSpeedUp, "outward speed of the arm, degrees a second")
      .field("moveSpeedDown", &PascaRotate1::moveSpeedDown, "return speed of the arm, degrees a second")
      .field("objectToMove", &PascaRotate1::objectToMove, "the arm that swings (it turns about its own z axis)")
      .field("number", &PascaRotate1::number,
             "the last measured value: 180 times the z number of the arm's world rotation (set by code)");
}

void PascaRotate1::onStart() { moveSpeed = moveSpeedUp; }

void PascaRotate1::frameTick() {
  host::Entity& arm = *objectToMove;
  const float m = level::swingMeasure(arm.rotation());
  number = m;
  if (m > 120.0f && Ende) Ende = false;
  if (m < 0.0f) {
    Ende = true;
    moveSpeed = moveSpeedUp;
  } else {
    // With the default speeds and m = 60 this gives 10 on the way out and -20 on the way back; in
    // a frame of 0.02 seconds that is +0.2 or -0.4 degrees.
    moveSpeed = Ende ? moveSpeedUp : -moveSpeedDown;
  }
  arm.rotate(host::Vec3(0, 0, moveSpeed * time().deltaTime), host::Space::Self);
}
