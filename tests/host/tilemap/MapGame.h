#pragma once
// A game on the tile-map tests' own assets folder (tests/host/tilemap/data/assets) with a 2D
// physics world, for loading maps and looking at what they became.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/physics/World2D.h"

namespace maptest {

inline const std::filesystem::path kAssets = std::filesystem::path(SKOKAN_TEST_DATA_DIR) / "data" / "assets";

struct MapGame : ::testing::Test {
  host::Game game{host::Project::load(kAssets)};
  host::World2D& world = game.addSystem(std::make_unique<host::World2D>(game.project()));

  host::Entity& named(const std::string& name) {
    host::Entity* e = game.findByName(name);
    if (!e) throw std::runtime_error("no entity " + name);
    return *e;
  }
};

}  // namespace maptest
