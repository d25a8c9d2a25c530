#include "host/render/TileMap.h"

#include "host/core/Entity.h"
#include "host/core/Registry.h"

namespace host {

HOST_COMPONENT_NAMED(host::TileMap, "TileMap");

void TileMap::describe(TypeBuilder<TileMap>& t) {
  t.inherit<Drawable>()
      .field("image", &TileMap::image)
      .field("columns", &TileMap::columns)
      .field("tilePixels", &TileMap::tilePixels)
      .field("margin", &TileMap::margin)
      .field("spacing", &TileMap::spacing)
      .field("width", &TileMap::width)
      .field("height", &TileMap::height)
      .field("cells", &TileMap::cells)
      .field("tileSize", &TileMap::tileSize)
      .field("chunkSize", &TileMap::chunkSize)
      .field("color", &TileMap::color);
}

int TileMap::cell(int column, int row) const {
  if (column < 0 || row < 0 || column >= width || row >= height) return 0;
  size_t i = static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
  return i < cells.size() ? cells[i] : 0;
}

int TileMap::tileCount() const {
  int n = 0;
  for (int c : cells)
    if (tileOf(c) >= 0) ++n;
  return n;
}

Bounds TileMap::bounds() const {
  Vec3 p = entity().position();
  Vec2 size(std::max(0, width) * tileSize.x, std::max(0, height) * tileSize.y);
  return Bounds{Vec2(p.x + size.x * 0.5f, p.y - size.y * 0.5f), glm::abs(size) * 0.5f};
}

}  // namespace host
