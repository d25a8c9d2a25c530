/*
 * Holds the plain grid geometry behind tile colliders: covering filled cells with rectangles, and
 * moving an outline's corners to match a flipped tile. The functions keep no state and ask the
 * caller's predicate about cells.
 */
#include "host/tilemap/TileShapes.h"

#include <algorithm>

namespace host {

std::vector<CellRect> mergeCells(int width, int height, const std::function<bool(int, int)>& filled) {
  std::vector<CellRect> out;
  if (width <= 0 || height <= 0) return out;
  // Marks covered cells, so that no two rectangles overlap.
  std::vector<char> used(static_cast<size_t>(width) * height, 0);
  auto free = [&](int c, int r) { return !used[static_cast<size_t>(r) * width + c] && filled(c, r); };
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      if (!free(c, r)) continue;
      int w = 1;
      while (c + w < width && free(c + w, r)) ++w;
      int h = 1;
      // The width stays fixed while growing down. If row 0 has three filled cells and row 1 only
      // the first two, the result is {0,0,3,1} and {0,1,2,1}.
      for (;; ++h) {
        if (r + h >= height) break;
        bool whole = true;
        for (int x = c; x < c + w && whole; ++x) whole = free(x, r + h);
        if (!whole) break;
      }
      for (int y = r; y < r + h; ++y)
        for (int x = c; x < c + w; ++x) used[static_cast<size_t>(y) * width + x] = 1;
      out.push_back({c, r, w, h});
    }
  return out;
}

std::vector<CellRect> mergeRows(int width, int height, const std::function<bool(int, int)>& filled) {
  std::vector<CellRect> out;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width;) {
      if (!filled(c, r)) {
        ++c;
        continue;
      }
      int w = 1;
      while (c + w < width && filled(c + w, r)) ++w;
      out.push_back({c, r, w, 1});
      c += w;
    }
  return out;
}

std::vector<Vec2> flipOutline(const std::vector<Vec2>& points, bool horizontal, bool vertical, bool diagonal) {
  std::vector<Vec2> out;
  out.reserve(points.size());
  for (Vec2 p : points) {
    // In the picture's own terms (y down) the diagonal flip swaps the axes.
    float u = p.x, v = 1 - p.y;
    // The order matters, as swapping after a mirror would mirror the other axis. The corner (0, 0)
    // is u 0, v 1 here; the swap makes it 1, 0, which is (1, 1) with y up.
    if (diagonal) std::swap(u, v);
    if (horizontal) u = 1 - u;
    if (vertical) v = 1 - v;
    out.push_back({u, 1 - v});
  }
  // A single mirror reverses the winding; keep the corners counter-clockwise.
  if ((horizontal ? 1 : 0) + (vertical ? 1 : 0) + (diagonal ? 1 : 0) == 1 || (horizontal && vertical && diagonal))
    std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace host
