#pragma once
// Debug shapes recorded by any code during a frame (collider outlines, rays, focus areas) and
// drawn over the scene by the renderer when debug drawing is on (--debug-draw, F3).
// Recording costs nothing while debug drawing is off.

#include <vector>

#include "host/core/Math.h"

namespace host {

struct DebugShape {
  enum class Kind { Line, Box, FilledBox, Cross } kind;
  Vec3 a;  // line start, or box / cross centre
  Vec3 b;  // line end, or box size
  Color color;
};

class DebugDraw {
 public:
  static bool enabled();
  static void setEnabled(bool on);
  static void line(Vec3 from, Vec3 to, Color color);
  /// A ray of `length` from origin along dir.
  static void ray(Vec3 origin, Vec3 dir, float length, Color color) { line(origin, origin + dir * length, color); }
  static void box(Vec3 center, Vec3 size, Color color, bool filled = false);
  static void cross(Vec3 center, float size, Color color);
  /// What was recorded since the last clear (the renderer clears after drawing each frame).
  static const std::vector<DebugShape>& shapes();
  static void clear();
};

}  // namespace host
