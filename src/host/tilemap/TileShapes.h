#pragma once
// Turning a grid of tiles into few colliders: neighbouring solid cells merged into rectangles,
// one-way cells into strips one row high, and slope cells into polygons.

#include <functional>
#include <vector>

#include "host/core/Math.h"

namespace host {

/// A rectangle of whole cells: the top-left cell (column, row; rows counted from the top) and its
/// size in cells.
struct CellRect {
  int column = 0, row = 0, width = 0, height = 0;
  bool operator==(const CellRect&) const = default;
};

/// Covers every cell for which `filled` holds with rectangles that do not overlap, few of them:
/// scanning rows from the top, each cell not yet covered starts a rectangle that runs right as
/// far as the row allows, then grows down while each row below is filled over its whole width.
/// Long top surfaces stay one piece, so a walker crosses them without meeting a seam.
std::vector<CellRect> mergeCells(int width, int height, const std::function<bool(int column, int row)>& filled);

/// Runs of filled cells along each row, one rectangle (one cell high) per run.
std::vector<CellRect> mergeRows(int width, int height, const std::function<bool(int column, int row)>& filled);

/// The corners of a tile's collision outline after the cell's flip flags: points are tile units
/// from the tile's bottom-left corner (y up); the diagonal flip swaps the axes first, then the
/// horizontal and vertical flips mirror.
std::vector<Vec2> flipOutline(const std::vector<Vec2>& points, bool horizontal, bool vertical, bool diagonal);

}  // namespace host
