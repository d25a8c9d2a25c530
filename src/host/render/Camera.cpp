#include "host/render/Camera.h"

#include <cmath>

#include "host/core/Registry.h"

namespace host {

HOST_COMPONENT_NAMED(host::Camera, "Camera");

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("depth", &Camera::depth)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("clearBackground", &Camera::clearBackground);
}

float Camera::pixelsPerUnit(float distance, int screenHeight) const {
  if (!(distance >= nearClip && distance <= farClip)) return 0;
  float halfHeight;
  if (orthographic) {
    halfHeight = orthographicSize;
  } else {
    float fov = clamp(fieldOfView, 1.0f, 179.0f);
    halfHeight = distance * std::tan(fov * 0.5f * kDeg2Rad);
  }
  if (!(halfHeight > 0)) return 0;
  return static_cast<float>(screenHeight) * 0.5f / halfHeight;
}

}  // namespace host
