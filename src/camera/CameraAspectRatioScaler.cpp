/*
 * Shifts an entity away from its start position by an amount taken from the difference between the
 * screen's shape and a reference shape. The start position is stored once, and each frame tick
 * works out the correction anew and places the entity from that stored point.
 */
#include "camera/CameraAspectRatioScaler.h"

#include <cmath>

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/render/Renderer.h"

HOST_COMPONENT(CameraAspectRatioScaler);

void CameraAspectRatioScaler::describe(host::TypeBuilder<CameraAspectRatioScaler>& t) {
  t.field("ReferenceResolution", &CameraAspectRatioScaler::ReferenceResolution,
          "screen size (width, height) the authored position suits; only the ratio counts")
      .field("ZoomFactor", &CameraAspectRatioScaler::ZoomFactor,
             "world units moved per unit of aspect correction: x right, y up, z forward");
  t.tickOrder(host::TickOrder::Camera);
}

bool CameraAspectRatioScaler::Correction(host::Vec2 reference, int width, int height, float& k) {
  if (reference.y == 0 || reference.x == 0) return false;
  // A minimised window reports no pixels: its aspect would send the entity to infinity.
  if (width <= 0 || height <= 0) return false;
  // With a reference of 1600x900 (1.78) and a screen of 1200x900 (1.33), k is 1 - 1.33 = -0.33; a
  // ZoomFactor.z of 3 then moves the entity one unit backwards.
  const float referenceAspect = reference.x / reference.y;
  const float screenAspect = static_cast<float>(width) / static_cast<float>(height);
  k = 1 - referenceAspect / screenAspect;
  return std::isfinite(k);
}

void CameraAspectRatioScaler::onStart() { OriginPosition = entity().position(); }

void CameraAspectRatioScaler::frameTick() {
  auto& screen = game().system<host::Renderer>();
  float k = 0;
  if (!Correction(ReferenceResolution, screen.screenWidth(), screen.screenHeight(), k)) return;
  host::Entity& e = entity();
  // The axes are the entity's current ones, so turning it turns the offset. Movement by other code
  // is overwritten here.
  e.setPosition(OriginPosition + e.forward() * (k * ZoomFactor.z) + e.right() * (k * ZoomFactor.x) +
                e.up() * (k * ZoomFactor.y));
}
