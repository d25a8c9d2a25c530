/*
 * Turns a shape's settings into world-space corners and a box around them. worldPoints builds the
 * outline in the entity's own units, then passes it through the entity's transform; bounds works
 * from that result, so the two agree. Nothing is cached, so each call follows the current fields
 * and transform.
 */
#include "host/render/Shape.h"

#include <algorithm>
#include <cmath>

#include "host/core/Entity.h"
#include "host/core/Registry.h"

namespace host {

HOST_COMPONENT_NAMED(host::Shape, "Shape");

void Shape::describe(TypeBuilder<Shape>& t) {
  t.inherit<Drawable>()
      .field("kind", &Shape::kind, "human-readable kind, for messages (\"float\", \"2D vector\", ...)")
      .field("size", &Shape::size, "width and height, world units")
      .field("radius", &Shape::radius, "circle radius, world units")
      .field("points", &Shape::points, "polygon corners, the entity's own units")
      .field("color", &Shape::color, "multiplies the drawable's own colour")
      .field("outline", &Shape::outline, "Only the outline (1 pixel) instead of a filled shape.");
}

std::vector<Vec2> Shape::worldPoints() const {
  std::vector<Vec2> local;
  switch (kind) {
    case ShapeKind::Rectangle: {
      Vec2 h = size * 0.5f;
      local = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
      break;
    }
    // A circle is a polygon of 32 corners; i = 8 is a quarter turn, at (0, radius).
    case ShapeKind::Circle:
      for (int i = 0; i < 32; ++i) {
        float a = static_cast<float>(i) * 6.2831853f / 32.0f;
        local.push_back({radius * std::cos(a), radius * std::sin(a)});
      }
      break;
    case ShapeKind::Polygon:
      local = points;
      break;
  }
  std::vector<Vec2> out;
  out.reserve(local.size());
  for (Vec2 p : local) {
    Vec3 w = entity().transformPoint(Vec3(p, 0));
    out.push_back({w.x, w.y});
  }
  return out;
}

Bounds Shape::bounds() const {
  auto pts = worldPoints();
  if (pts.empty()) {
    // A polygon without points gets a box of no size at the entity's position.
    Vec3 p = entity().position();
    return Bounds{{p.x, p.y}, {0, 0}};
  }
  Vec2 lo = pts[0], hi = pts[0];
  for (Vec2 p : pts) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Centre and half size: x from 2 to 6 gives 4 and 2.
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace host
