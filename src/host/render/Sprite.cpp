#include "host/render/Sprite.h"

#include <cmath>

#include "host/core/Entity.h"
#include "host/core/Registry.h"

namespace host {

HOST_COMPONENT_NAMED(host::Sprite, "Sprite");

void Sprite::describe(TypeBuilder<Sprite>& t) {
  t.inherit<Drawable>()
      .field("image", &Sprite::image)
      .field("columns", &Sprite::columns)
      .field("rows", &Sprite::rows)
      .field("frame", &Sprite::frame)
      .field("pixelsPerUnit", &Sprite::pixelsPerUnit)
      .field("size", &Sprite::size)
      .field("pivot", &Sprite::pivot)
      .field("color", &Sprite::color)
      .field("flipX", &Sprite::flipX)
      .field("flipY", &Sprite::flipY);
}

Vec2 Sprite::worldSize() const {
  if (size.x > 0 && size.y > 0) return size;
  if (imagePixels_.x > 0 && imagePixels_.y > 0 && pixelsPerUnit > 0) return imagePixels_ / pixelsPerUnit;
  return {1, 1};
}

Bounds Sprite::bounds() const {
  Vec3 s = entity().lossyScale();
  Vec2 w = worldSize() * Vec2(std::abs(s.x), std::abs(s.y));
  Vec3 p = entity().position();
  Vec2 centre = Vec2(p.x, p.y) + (Vec2(0.5f, 0.5f) - pivot) * w;
  return Bounds{centre, w * 0.5f};
}

}  // namespace host
