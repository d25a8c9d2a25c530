#pragma once
// The solid part of a tile layer: colliders made from the TileMap on the same entity when the
// entity comes to life.
//
// - Cells whose tile is in solidTiles are merged into few boxes (BoxColliders on this entity,
//   so they carry its layer and tag).
// - Cells whose tile is in throughTiles are one-way: each run along a row becomes one strip,
//   throughThickness world units deep under the top of its cells, on a child entity "One-way"
//   tagged throughTag on the layer throughLayer. Walkers pass them going up and stand on them.
// - Cells whose tile has an entry in slopes get that outline as a PolygonCollider (points in
//   tile units from the tile's bottom-left corner, y up), mirrored by the cell's flip flags.
// Other tiles are drawn only. The colliders are made once; changing the grid later does not
// rebuild them.

#include <string>
#include <vector>

#include "host/core/Codec.h"
#include "host/core/Component.h"

namespace host {

template <class T>
class TypeBuilder;

/// The collision outline of one tile of the atlas.
struct TileShape {
  int tile = 0;
  std::vector<Vec2> points;
  static void describe(TypeBuilder<TileShape>& t);
};

class TileColliders : public Component {
 public:
  std::vector<int> solidTiles;
  std::vector<int> throughTiles;
  std::vector<TileShape> slopes;
  float throughThickness = 0.3f;
  std::string throughLayer = "Through";
  std::string throughTag = "Through";

  /// Colliders made (boxes, strips and polygons).
  int colliderCount() const { return made_; }

  static void describe(TypeBuilder<TileColliders>& t);
  void onCreate() override;

 private:
  int made_ = 0;
};

}  // namespace host
