// Merging tiles into colliders: grids drawn as text, the rectangles expected.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/tilemap/TileShapes.h"

namespace {

using host::CellRect;

// Draws tile grids as text, runs the merging functions on them and compares the resulting
// rectangles, then checks how flips change a slope's outline. A grid reaches the merging code only
// through its size and a callback that asks whether a cell is filled. Merged cells are checked
// twice, against an exact list and by counting how often each cell is covered. Outlines are
// compared by corners and by winding.
struct Grid {
  int width = 0, height = 0;
  std::vector<std::string> rows;
  bool at(int c, int r) const { return rows[r][c] == '#'; }
};

Grid grid(std::vector<std::string> rows) {
  Grid g;
  g.rows = std::move(rows);
  g.height = static_cast<int>(g.rows.size());
  // The first row sets the width for the whole grid, so rows must be equally long: at() indexes
  // them unchecked. A grid without rows gets width 0.
  g.width = g.height ? static_cast<int>(g.rows[0].size()) : 0;
  return g;
}

struct MergeCase {
  const char* what;
  std::vector<std::string> rows;
  std::vector<CellRect> boxes;  // column, row, width, height
};

TEST(MergeCells, GridsBecomeFewBoxesThatCoverEveryFilledCellOnce) {
  // Expected boxes follow a scan from the top row down, left to right: take the run of free filled
  // cells, then extend it down while the full width stays filled. In the bump, columns 1-2 grow
  // through all three rows first, leaving one-wide boxes at columns 0 and 3.
  const std::vector<MergeCase> cases = {
      {"empty", {"...", "..."}, {}},
      {"one cell", {"...", ".#."}, {{1, 1, 1, 1}}},
      {"a row", {"####"}, {{0, 0, 4, 1}}},
      {"a block", {"###", "###", "###"}, {{0, 0, 3, 3}}},
      {"two blocks with a gap", {"##..##", "##..##"}, {{0, 0, 2, 2}, {4, 0, 2, 2}}},
      {"a step grows down from its top", {"..##", "####"}, {{2, 0, 2, 2}, {0, 1, 2, 1}}},
      {"a bump on a floor", {".##.", "####", "####"}, {{1, 0, 2, 3}, {0, 1, 1, 2}, {3, 1, 1, 2}}},
      {"a floor under a gap keeps its top whole", {"##..##", "######"}, {{0, 0, 2, 2}, {4, 0, 2, 2}, {2, 1, 2, 1}}},
      {"a column", {"#", "#", "#"}, {{0, 0, 1, 3}}},
      {"an L", {"#..", "#..", "###"}, {{0, 0, 1, 3}, {1, 2, 2, 1}}},
      {"a hole in the ground", {"#####", "##.##", "#####"}, {{0, 0, 5, 1}, {0, 1, 2, 2}, {3, 1, 2, 2}, {2, 2, 1, 1}}},
      {"a diagonal", {"#..", ".#.", "..#"}, {{0, 0, 1, 1}, {1, 1, 1, 1}, {2, 2, 1, 1}}},
  };
  for (const auto& k : cases) {
    Grid g = grid(k.rows);
    auto got = host::mergeCells(g.width, g.height, [&](int c, int r) { return g.at(c, r); });
    // Vector equality also fixes the order of the boxes.
    EXPECT_EQ(got, k.boxes) << k.what;
    // Whatever the shapes: every filled cell covered exactly once, no empty cell covered.
    std::vector<int> cover(static_cast<size_t>(g.width * g.height), 0);
    for (const CellRect& b : got)
      for (int r = b.row; r < b.row + b.height; ++r)
        for (int c = b.column; c < b.column + b.width; ++c) cover[r * g.width + c]++;
    for (int r = 0; r < g.height; ++r)
      for (int c = 0; c < g.width; ++c) EXPECT_EQ(cover[r * g.width + c], g.at(c, r) ? 1 : 0) << k.what;
  }
}

TEST(MergeRows, OneWayRunsBecomeOneStripPerRowRun) {
  Grid g = grid({"###.##", "......", "######"});
  auto got = host::mergeRows(g.width, g.height, [&](int c, int r) { return g.at(c, r); });
  // The gap at column 3 splits the top row, and the empty row yields nothing.
  EXPECT_EQ(got, (std::vector<CellRect>{{0, 0, 3, 1}, {4, 0, 2, 1}, {0, 2, 6, 1}}));
}

TEST(FlipOutline, FlipsMirrorTheShapeAndKeepItCounterClockwise) {
  const std::vector<host::Vec2> rising = {{0, 0}, {1, 0}, {1, 1}};  // high side on the right
  struct Case {
    bool h, v, d;
    std::vector<host::Vec2> corners;  // as a set
  };
  // With y up, the swap maps (x, y) to (1 - y, 1 - x), so (0, 0) lands on (1, 1).
  const std::vector<Case> cases = {
      {false, false, false, {{0, 0}, {1, 0}, {1, 1}}},
      {true, false, false, {{1, 0}, {0, 0}, {0, 1}}},  // high side on the left
      {false, true, false, {{0, 1}, {1, 1}, {1, 0}}},  // hanging from the top
      {false, false, true, {{1, 1}, {1, 0}, {0, 0}}},  // axes swapped (y down): (u, v) -> (v, u)
      {true, true, false, {{1, 1}, {0, 1}, {0, 0}}},
  };
  for (const auto& k : cases) {
    auto got = host::flipOutline(rising, k.h, k.v, k.d);
    ASSERT_EQ(got.size(), 3u);
    // Any starting corner is accepted; the order is checked by the area below.
    for (const auto& p : k.corners)
      EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](host::Vec2 q) { return glm::length(q - p) < 1e-6f; }))
          << k.h << k.v << k.d << " misses " << p.x << "," << p.y;
    float area = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      auto a = got[i], b = got[(i + 1) % got.size()];
      area += a.x * b.y - b.x * a.y;
    }
    // The sum is twice the signed area, positive when counter-clockwise. A single mirror reverses
    // the winding: flipping h without reordering the corners would give -1 instead of 1.
    EXPECT_GT(area, 0) << k.h << k.v << k.d;
  }
}

}  // namespace
