#pragma once
// A picture in the world: a PNG under assets/sprites, or one frame of a sprite sheet cut
// into a grid of columns x rows (frames counted from the top-left, row by row).
// Its size in world units is the frame's size in pixels / pixelsPerUnit (or `size` when set),
// times the entity's scale; it is centred on the entity at `pivot`, turned by the entity's
// z rotation, and mirrored when flipX is set or the entity is turned around its y axis.

#include "host/render/Material.h"

namespace host {

class Sprite : public Drawable {
 public:
  std::string image;
  int columns = 1;
  int rows = 1;
  /// The sheet frame shown (0-based; kept inside the sheet when drawn).
  int frame = 0;
  float pixelsPerUnit = 100;
  /// World size; (0, 0) takes it from the frame's pixels.
  Vec2 size{0, 0};
  /// The point of the picture on the entity's position: (0.5, 0.5) the centre, (0, 0) bottom-left.
  Vec2 pivot{0.5f, 0.5f};
  Color color;
  bool flipX = false;
  bool flipY = false;

  /// World size as drawn (before the entity's scale); (1, 1) while the image is not loaded.
  Vec2 worldSize() const;
  Bounds bounds() const override;

  static void describe(TypeBuilder<Sprite>& t);

 private:
  friend class Renderer;
  Vec2 imagePixels_{0, 0};  // frame size in pixels, learnt when the image loads
};

}  // namespace host
