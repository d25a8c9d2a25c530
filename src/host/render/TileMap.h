#pragma once
// A grid of tiles cut from one atlas picture: the drawn part of a tile layer.
//
// The grid is `width` x `height` cells, stored row by row from the top row down (the order
// tile map editors write). The entity's position is the grid's top-left corner; cell (column c,
// row r) covers x from c * tileSize.x to (c + 1) * tileSize.x and y from -(r + 1) * tileSize.y
// to -r * tileSize.y, relative to it (world units, y up). Tile maps follow their entity's
// position only: they are not turned or scaled.
//
// A cell holds 0 (empty) or the atlas tile index + 1, with the flip flags above it:
// kFlipHorizontal, kFlipVertical and kFlipDiagonal (the diagonal flip swaps the tile's axes and
// is applied before the other two). The atlas is `image` under assets/sprites, cut into tiles
// of tilePixels, `columns` to a row, after `margin` pixels and with `spacing` between tiles.
//
// Drawing goes by chunks of chunkSize x chunkSize cells: only chunks that overlap the camera's
// view are visited, and the whole layer uses the one atlas texture.

#include <cstdint>
#include <vector>

#include "host/render/Material.h"

namespace host {

class TileMap : public Drawable {
 public:
  static constexpr int kFlipHorizontal = 1 << 30;
  static constexpr int kFlipVertical = 1 << 29;
  static constexpr int kFlipDiagonal = 1 << 28;
  static constexpr int kTileMask = kFlipDiagonal - 1;

  std::string image;
  int columns = 1;
  Vec2 tilePixels{64, 64};
  int margin = 0;
  int spacing = 0;
  int width = 0;
  int height = 0;
  std::vector<int> cells;
  Vec2 tileSize{1, 1};
  int chunkSize = 16;
  Color color;

  /// The cell at (column, row), or 0 outside the grid.
  int cell(int column, int row) const;
  /// The atlas tile index of a cell value (-1 for an empty cell).
  static int tileOf(int cellValue) { return (cellValue & kTileMask) - 1; }
  /// Cells that hold a tile.
  int tileCount() const;
  /// The world rectangle of the whole grid.
  Bounds bounds() const override;

  static void describe(TypeBuilder<TileMap>& t);
};

}  // namespace host
