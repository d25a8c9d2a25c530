#pragma once
// Moves its entity with the screen's aspect ratio, so a view framed for one screen shape still
// fits on wider or narrower ones. With k = 1 - referenceAspect / screenAspect (0 on a screen of
// the reference shape, positive on relatively wider ones, negative on narrower), the entity
// sits at its start position plus k x ZoomFactor along its own forward, right and up axes.
// Recomputed from the start position every frame, so nothing accumulates. A reference with a
// zero side, or a screen with no pixels (a minimised window), leaves the entity where it is.

#include "host/core/Component.h"
#include "host/core/Math.h"

namespace host {
template <class T>
class TypeBuilder;
}

class CameraAspectRatioScaler : public host::Component {
 public:
  host::Vec2 ReferenceResolution{0, 0};  // pixels (width, height); only the ratio matters
  host::Vec3 ZoomFactor{1, 1, 1};        // world units per unit of k: x right, y up, z forward
  host::Vec3 OriginPosition{0, 0, 0};    // world position at on-start (set by code, not authored)

  static void describe(host::TypeBuilder<CameraAspectRatioScaler>& t);
  void onStart() override;
  void frameTick() override;

  /// The aspect correction k for a screen; false (k untouched) when there is none to make.
  static bool Correction(host::Vec2 reference, int width, int height, float& k);
};
