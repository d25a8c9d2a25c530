/*
 * Turns its entity a small step every frame, scaled by the frame's length so that the rate does
 * not depend on the frame rate.
 */
#include "powerups/PowerUpRotation.h"

#include "host/core/Entity.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"

void PowerUpRotation::describe(host::TypeBuilder<PowerUpRotation>& t) {
  t.field("rotationSpeed", &PowerUpRotation::rotationSpeed, "degrees a second about its own z axis")
      .field("reverse", &PowerUpRotation::reverse, "spins the other way round");
}

void PowerUpRotation::frameTick() {
  // At 90 degrees a second, a 0.02 second frame turns it 1.8 degrees, or -1.8 in reverse.
  const float degrees = rotationSpeed * time().deltaTime * (reverse ? -1.0f : 1.0f);
  entity().rotate(host::Vec3(0, 0, 1) * degrees, host::Space::Self);
}

HOST_COMPONENT(PowerUpRotation);
