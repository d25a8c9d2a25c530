/*
 * Describes a sprite's data and finds the world rectangle it covers, with bounds() scaling and
 * shifting the size that worldSize() picks from the set size, the loaded pixels or a unit square.
 */
#include "host/render/Sprite.h"

#include <cmath>

#include "host/core/Entity.h"
#include "host/core/Registry.h"

namespace host {

HOST_COMPONENT_NAMED(host::Sprite, "Sprite");

void Sprite::describe(TypeBuilder<Sprite>& t) {
  t.inherit<Drawable>()
      .field("image", &Sprite::image, "PNG under assets/sprites")
      .field("columns", &Sprite::columns, "frames across the sheet")
      .field("rows", &Sprite::rows, "frames down the sheet")
      .field("frame", &Sprite::frame, "The sheet frame shown (0-based; kept inside the sheet when drawn).")
      .field("pixelsPerUnit", &Sprite::pixelsPerUnit, "image pixels per world unit")
      .field("size", &Sprite::size, "World size; (0, 0) takes it from the frame's pixels.")
      .field("pivot", &Sprite::pivot,
             "The point of the picture on the entity's position: (0.5, 0.5) the centre, (0, 0) bottom-left.")
      .field("color", &Sprite::color, "multiplies the drawable's own colour")
      .field("flipX", &Sprite::flipX, "mirrored left to right")
      .field("flipY", &Sprite::flipY, "mirrored top to bottom");
}

Vec2 Sprite::worldSize() const {
  // Both sides must be positive: a half-set size such as (2, 0) is ignored and the pixels decide.
  if (size.x > 0 && size.y > 0) return size;
  if (imagePixels_.x > 0 && imagePixels_.y > 0 && pixelsPerUnit > 0) return imagePixels_ / pixelsPerUnit;
  return {1, 1};
}

Bounds Sprite::bounds() const {
  Vec3 s = entity().lossyScale();
  // A mirroring scale is negative; its absolute value keeps the extents positive.
  Vec2 w = worldSize() * Vec2(std::abs(s.x), std::abs(s.y));
  Vec3 p = entity().position();
  // With pivot (0, 0) and w (2, 1), the centre lies 1 right of and 0.5 above the entity.
  Vec2 centre = Vec2(p.x, p.y) + (Vec2(0.5f, 0.5f) - pivot) * w;
  return Bounds{centre, w * 0.5f};
}

}  // namespace host
