/*
 * Collects shapes in one list shared by the whole process, which the recording calls add to only
 * while the flag is on. Shapes stay in call order until clear() or setEnabled(false) empties the
 * list.
 */
#include "host/core/DebugDraw.h"

namespace host {
namespace {
bool gEnabled = false;
std::vector<DebugShape>& list() {
  static std::vector<DebugShape> shapes;
  return shapes;
}
}  // namespace

bool DebugDraw::enabled() { return gEnabled; }
void DebugDraw::setEnabled(bool on) {
  gEnabled = on;
  if (!on) list().clear();
}
void DebugDraw::line(Vec3 from, Vec3 to, Color color) {
  if (gEnabled) list().push_back({DebugShape::Kind::Line, from, to, color});
}
void DebugDraw::box(Vec3 center, Vec3 size, Color color, bool filled) {
  if (gEnabled) list().push_back({filled ? DebugShape::Kind::FilledBox : DebugShape::Kind::Box, center, size, color});
}
void DebugDraw::cross(Vec3 center, float size, Color color) {
  // One size serves all three axes: 0.5 is stored as b = (0.5, 0.5, 0.5).
  if (gEnabled) list().push_back({DebugShape::Kind::Cross, center, Vec3(size), color});
}
const std::vector<DebugShape>& DebugDraw::shapes() { return list(); }
void DebugDraw::clear() { list().clear(); }

}  // namespace host
