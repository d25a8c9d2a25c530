/*
 * Registers the light component and ties its fields to data keys and help texts; no light is
 * computed or drawn here.
 */
#include "host/render/Light.h"

#include "host/core/Registry.h"

namespace host {

HOST_COMPONENT_NAMED(host::Light, "Light");

void Light::describe(TypeBuilder<Light>& t) {
  // A new enumerator also needs its text in Light.h's HOST_ENUM_NAMES.
  t.field("type", &Light::type, "point, spot or directional")
      .field("color", &Light::color, "multiplies the drawable's own colour")
      .field("intensity", &Light::intensity, "brightness multiplier")
      .field("range", &Light::range, "World units.")
      .field("spotAngle", &Light::spotAngle, "Cone angle in degrees (spot lights).")
      .field("shadows", &Light::shadows, "kept for the scene data; not drawn");
}

}  // namespace host
