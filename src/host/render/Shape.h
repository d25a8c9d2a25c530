#pragma once
// Level geometry drawn as a filled shape in the entity's space: a rectangle of `size`, a
// circle of `radius`, or a convex polygon through `points` (local coordinates), scaled and
// turned with the entity.

#include <vector>

#include "host/render/Material.h"

namespace host {

enum class ShapeKind { Rectangle, Circle, Polygon };

class Shape : public Drawable {
 public:
  ShapeKind kind = ShapeKind::Rectangle;
  Vec2 size{1, 1};
  float radius = 0.5f;
  std::vector<Vec2> points;
  Color color;
  /// Only the outline (1 pixel) instead of a filled shape.
  bool outline = false;

  /// The outline in world coordinates (a circle as 32 points).
  std::vector<Vec2> worldPoints() const;
  Bounds bounds() const override;

  static void describe(TypeBuilder<Shape>& t);
};

}  // namespace host

HOST_ENUM_NAMES(host::ShapeKind, {host::ShapeKind::Rectangle, "rectangle"}, {host::ShapeKind::Circle, "circle"},
                {host::ShapeKind::Polygon, "polygon"});
