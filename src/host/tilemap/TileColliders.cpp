/*
 * Turns the painted cells of a TileMap into colliders once, in onCreate. Three independent passes
 * read the same grid: solid cells become merged boxes on this entity, cells with an outline of
 * their own become polygons on this entity, and one-way cells become strips on a child entity. A
 * tile listed for more than one pass gets colliders from each of them. Every collider made is
 * counted in made_.
 */
#include "host/tilemap/TileColliders.h"

#include <algorithm>
#include <set>

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/core/Registry.h"
#include "host/physics/Collider.h"
#include "host/render/TileMap.h"
#include "host/tilemap/TileShapes.h"

namespace host {

void TileShape::describe(TypeBuilder<TileShape>& t) {
  t.field("tile", &TileShape::tile, "atlas index of the tile")
      .fieldAs<PolygonCodec>("points", &TileShape::points,
                             "collision outline in tile units from the bottom-left corner, y up");
}

void TileColliders::describe(TypeBuilder<TileColliders>& t) {
  t.field("solidTiles", &TileColliders::solidTiles, "atlas indices of full solid tiles")
      .field("throughTiles", &TileColliders::throughTiles, "atlas indices of one-way tiles")
      .field("slopes", &TileColliders::slopes, "tiles with a collision outline of their own")
      .field("throughThickness", &TileColliders::throughThickness,
             "depth of a one-way strip under its top, world units")
      .field("throughLayer", &TileColliders::throughLayer, "layer of the one-way strips")
      .field("throughTag", &TileColliders::throughTag, "tag of the one-way strips");
  // onCreate reads the grid, the tile size and the flip flags from this component.
  t.companion<TileMap>();
}

void TileColliders::onCreate() {
  const TileMap& map = requireComponent<TileMap>();
  const std::set<int> solid(solidTiles.begin(), solidTiles.end());
  const std::set<int> through(throughTiles.begin(), throughTiles.end());
  const Vec2 ts = map.tileSize;
  auto tileAt = [&](int c, int r) { return TileMap::tileOf(map.cell(c, r)); };
  // A cell rectangle in the entity's local space: centre and size.
  auto place = [&](const CellRect& r, float depth) {
    // Rows count downwards while y grows upwards, so the rectangle's top edge is at -row * ts.y
    // and its depth hangs below. With unit tiles, column 2, row 1, width 3 and depth 0.3 give size
    // (3, 0.3) and centre (3.5, -1.15).
    Vec2 size(r.width * ts.x, depth);
    Vec2 centre((r.column + r.width * 0.5f) * ts.x, -r.row * ts.y - depth * 0.5f);
    return std::make_pair(centre, size);
  };

  for (const CellRect& r :
       mergeCells(map.width, map.height, [&](int c, int r) { return solid.count(tileAt(c, r)) > 0; })) {
    auto& box = entity().addComponent<BoxCollider>();
    auto [centre, size] = place(r, r.height * ts.y);
    box.offset = centre;
    box.size = size;
    box.refresh();
    ++made_;
  }

  if (!slopes.empty())
    for (int row = 0; row < map.height; ++row)
      for (int col = 0; col < map.width; ++col) {
        const int v = map.cell(col, row);
        const int tile = TileMap::tileOf(v);
        if (tile < 0) continue;
        // The first entry for a tile wins when slopes lists it twice.
        auto shape = std::find_if(slopes.begin(), slopes.end(), [&](const TileShape& s) { return s.tile == tile; });
        if (shape == slopes.end() || shape->points.size() < 3) continue;
        auto& poly = entity().addComponent<PolygonCollider>();
        // The outline's origin is the cell's bottom-left corner, one row lower than its top: the
        // cell in row 0 starts at -ts.y.
        poly.offset = Vec2(col * ts.x, -(row + 1) * ts.y);
        poly.points.clear();
        // Flips mirror as 1 - x inside the unit tile, so they must come before the scaling to
        // world units.
        for (Vec2 p : flipOutline(shape->points, v & TileMap::kFlipHorizontal, v & TileMap::kFlipVertical,
                                  v & TileMap::kFlipDiagonal))
          poly.points.push_back(p * ts);
        poly.refresh();
        ++made_;
      }

  auto strips = mergeRows(map.width, map.height, [&](int c, int r) { return through.count(tileAt(c, r)) > 0; });
  if (!strips.empty()) {
    // Looked up only when there are strips, so a map without one-way tiles may name an unknown
    // layer.
    const int layer = game().project().layerIndex(throughLayer);
    if (layer < 0) fault("throughLayer: unknown layer '" + throughLayer + "'");
    Entity& oneWay = game().createEntity("One-way");
    oneWay.setTag(throughTag);
    oneWay.setLayer(layer);
    oneWay.setParent(&entity(), false);
    for (const CellRect& r : strips) {
      auto& box = oneWay.addComponent<BoxCollider>();
      // A strip is never deeper than its cell: with ts.y of 1, a thickness of 2 becomes 1.
      auto [centre, size] = place(r, std::clamp(throughThickness, 0.01f, ts.y));
      box.offset = centre;
      box.size = size;
      box.refresh();
      ++made_;
    }
  }
}

}  // namespace host

HOST_COMPONENT_NAMED(host::TileColliders, "TileColliders");
