#pragma once
// A camera looks along +z from its entity's position. Perspective cameras see more of the
// level the farther they stand from it (a camera moved from z = -11 to z = -15 shows more);
// orthographic ones show orthographicSize world units above and below the centre. Only
// enabled cameras on active entities draw; several draw in increasing depth.

#include "host/core/Component.h"

namespace host {

template <class T>
class TypeBuilder;

class Camera : public Component {
 public:
  bool orthographic = false;
  /// Half the view height in world units (orthographic).
  float orthographicSize = 5;
  /// Vertical field of view in degrees (perspective).
  float fieldOfView = 60;
  /// Nearest and farthest distance along +z that the camera draws.
  float nearClip = 0.3f;
  float farClip = 1000;
  /// Cameras draw in increasing depth; the first one clears the screen.
  int depth = 0;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  bool clearBackground = true;

  /// Pixels per world unit at a distance in front of the camera, for a screen height in pixels;
  /// 0 when the distance is outside the clip range.
  float pixelsPerUnit(float distance, int screenHeight) const;

  static void describe(TypeBuilder<Camera>& t);
};

}  // namespace host
