#include "host/render/Light.h"

#include "host/core/Registry.h"

namespace host {

HOST_COMPONENT_NAMED(host::Light, "Light");

void Light::describe(TypeBuilder<Light>& t) {
  t.field("type", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle)
      .field("shadows", &Light::shadows);
}

}  // namespace host
