/*
 * Registers the camera's fields and works out how many pixels a world unit covers at a given
 * distance.
 */
#include "host/render/Camera.h"

#include <cmath>

#include "host/core/Registry.h"

namespace host {

HOST_COMPONENT_NAMED(host::Camera, "Camera");

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("orthographic", &Camera::orthographic, "no perspective: depth does not change the size")
      .field("orthographicSize", &Camera::orthographicSize, "Half the view height in world units (orthographic).")
      .field("fieldOfView", &Camera::fieldOfView, "Vertical field of view in degrees (perspective).")
      .field("nearClip", &Camera::nearClip, "Nearest and farthest distance along +z that the camera draws.")
      .field("farClip", &Camera::farClip, "nothing further away is drawn")
      .field("depth", &Camera::depth, "Cameras draw in increasing depth; the first one clears the screen.")
      .field("backgroundColor", &Camera::backgroundColor, "the clear colour")
      .field("clearBackground", &Camera::clearBackground, "clear the screen before drawing");
}

float Camera::pixelsPerUnit(float distance, int screenHeight) const {
  // The negated test also turns a NaN distance into 0.
  if (!(distance >= nearClip && distance <= farClip)) return 0;
  float halfHeight;
  if (orthographic) {
    halfHeight = orthographicSize;
  } else {
    float fov = clamp(fieldOfView, 1.0f, 179.0f);
    // At distance 10 with a 60 degree field, half the view is 10 * tan(30) = 5.77 units, so a 1080
    // pixel screen gives 540 / 5.77, about 93.5 pixels per unit.
    halfHeight = distance * std::tan(fov * 0.5f * kDeg2Rad);
  }
  if (!(halfHeight > 0)) return 0;
  return static_cast<float>(screenHeight) * 0.5f / halfHeight;
}

}  // namespace host
