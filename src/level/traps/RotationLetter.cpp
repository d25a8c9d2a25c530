#include "level/traps/RotationLetter.h"

#include "host/core/Entity.h"
#include "host/core/Registry.h"

HOST_COMPONENT(RotationLetter);

void RotationLetter::describe(host::TypeBuilder<RotationLetter>& t) {
  t.field("velocity", &RotationLetter::velocity, "degrees per frame about the world z axis");
}

// A turn about the world's forward axis, applied before the current rotation.
void RotationLetter::frameTick() { entity().rotate(host::Vec3(0, 0, 1) * velocity, host::Space::World); }
