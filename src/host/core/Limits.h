#pragma once
// What one level may hold, so a hostile or mistaken file is refused with a message instead of
// taking the machine's memory (docs/host.md, "Limits"). Each is far above what the shipped
// levels use (in brackets, the largest of them).

#include <cstddef>

namespace host {

/// Entities of one scene as loaded, template copies and their children included (under 1,000
/// in Level05); spawns during play are refused past it too.
inline constexpr std::size_t kMaxSceneEntities = 100'000;

/// Tile cells of one map, summed over all its tile layers (33,600 in Level06).
inline constexpr long long kMaxLevelTileCells = 4'000'000;

/// Templates inside templates: a copy of a template may hold copies of others this deep.
inline constexpr int kMaxTemplateDepth = 32;

/// Spawns started from the on-create of a spawned entity, one inside the other.
inline constexpr int kMaxSpawnDepth = 16;

/// Corners of one collision polygon (Box2D takes 8; the physics splits larger ones).
inline constexpr std::size_t kMaxPolygonCorners = 64;

}  // namespace host
