/*
 * Hands its three angles unscaled to the entity in the physics tick; no delta time is used, so a
 * changed physics rate changes the speed in seconds.
 */
#include "level/traps/RotateObject.h"

#include "host/core/Entity.h"
#include "host/core/Registry.h"

HOST_COMPONENT(RotateObject);

void RotateObject::describe(host::TypeBuilder<RotateObject>& t) {
  t.field("x", &RotateObject::x, "degrees per physics tick about the entity's own x axis")
      .field("y", &RotateObject::y, "degrees per physics tick about the entity's own y axis")
      .field("z", &RotateObject::z, "degrees per physics tick about the entity's own z axis");
}

void RotateObject::physicsTick() { entity().rotate(host::Vec3(x, y, z), host::Space::Self); }
