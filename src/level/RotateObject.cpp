/*
 * Turns the entity about its own axes by the fixed amounts x, y and z each physics tick, not
 * scaled by time.
 */
#include "level/RotateObject.h"

#include "host/core/Entity.h"
#include "host/core/Registry.h"

HOST_COMPONENT(RotateObject);

void RotateObject::describe(host::TypeBuilder<RotateObject>& t) {
  t.field("x", &RotateObject::x).field("y", &RotateObject::y).field("z", &RotateObject::z);
}

void RotateObject::physicsTick() { entity().rotate(host::Vec3(x, y, z), host::Space::Self); }
