/*
 * Describes a tile layer's data and answers questions about its grid: the value of a cell, the
 * number of tiles and the world rectangle covered.
 */
#include "host/render/TileMap.h"

#include "host/core/Entity.h"
#include "host/core/Registry.h"

namespace host {

HOST_COMPONENT_NAMED(host::TileMap, "TileMap");

void TileMap::describe(TypeBuilder<TileMap>& t) {
  t.inherit<Drawable>()
      .field("image", &TileMap::image, "the atlas picture under assets/sprites")
      .field("columns", &TileMap::columns, "tiles in a row of the atlas")
      .field("tilePixels", &TileMap::tilePixels, "size of one atlas tile in pixels")
      .field("margin", &TileMap::margin, "pixels around the atlas tiles")
      .field("spacing", &TileMap::spacing, "pixels between atlas tiles")
      .field("width", &TileMap::width, "cells in a row of the grid")
      .field("height", &TileMap::height, "rows of the grid")
      .field("cells", &TileMap::cells, "row by row from the top: 0 empty, else atlas index + 1 with the flip flags")
      .field("tileSize", &TileMap::tileSize, "world size of one cell")
      .field("chunkSize", &TileMap::chunkSize, "cells along a side of a drawing chunk")
      .field("color", &TileMap::color, "tint of the whole layer");
}

int TileMap::cell(int column, int row) const {
  // The column needs its own check: column == width would otherwise read the first cell of the
  // next row.
  if (column < 0 || row < 0 || column >= width || row >= height) return 0;
  // In a grid 10 wide, column 3 of row 2 is index 23.
  size_t i = static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
  // A cells list shorter than the grid reads as empty at its end.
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
  // The position is the top-left corner and y points up, so a 10 x 4 grid of unit cells at (0, 0)
  // has its centre at (5, -2).
  return Bounds{Vec2(p.x + size.x * 0.5f, p.y - size.y * 0.5f), glm::abs(size) * 0.5f};
}

}  // namespace host
