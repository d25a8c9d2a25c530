/*
 * Measures the arm each physics tick, updates the stroke flag from that reading and only then
 * turns the arm.
 */
#include "level/traps/PascaRotate.h"

#include "host/core/Entity.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"
#include "level/traps/SwingMeasure.h"

HOST_COMPONENT(PascaRotate);

void PascaRotate::describe(host::TypeBuilder<PascaRotate>& t) {
  t.field("moveSpeedUp", &PascaRotate::moveSpeedUp, "outward speed of the arm, degrees a second")
      .field("moveSpeedDown", &PascaRotate::moveSpeedDown, "return speed of the arm, degrees a second")
      .field("objectToMove", &PascaRotate::objectToMove, "the arm that swings (it turns about its own z axis)");
}

void PascaRotate::onStart() { moveSpeed = moveSpeedUp; }

void PascaRotate::physicsTick() {
  host::Entity& arm = *objectToMove;
  const float m = level::swingMeasure(arm.rotation());
  number = m;
  if (m < -120.0f && Ende) Ende = false;
  if (m > 0.0f) {
    Ende = true;
    moveSpeed = moveSpeedUp;
  } else {
    // Between the limits the angle alone cannot give the direction: at m = -60 the arm swings on
    // out while Ende is true and returns once it is false.
    moveSpeed = Ende ? moveSpeedUp : -moveSpeedDown;
  }
  arm.rotate(host::Vec3(0, 0, -moveSpeed * time().deltaTime), host::Space::Self);
}
