// Tile layers under the collision controller: a walker climbs a slope tile onto merged solid
// tiles, and jumps up through a one-way strip to land on it.

#include <gtest/gtest.h>

#include "MoverWorld.h"
#include "host/core/Entity.h"
#include "host/physics/Collider.h"
#include "host/render/TileMap.h"
#include "host/tilemap/TileColliders.h"

namespace movetest {
namespace {

constexpr int S = 1;  // solid tile (cell value: atlas index 0 + 1)
constexpr int T = 2;  // one-way tile
constexpr int U = 3;  // slope rising to the right

host::Project tileProject() {
  host::Project p = host::Project::defaults();
  p.layers[kGround] = "Ground";
  p.layers[kThrough] = "Through";
  return p;
}

struct TileWorld : ::testing::Test {
  MoverWorld w{tileProject()};
  host::TileColliders* colliders = nullptr;

  // 12 x 6 cells of 1 unit, the top-left corner at (0, 6): the floor is the bottom row (y 0..1);
  // a slope at column 4 climbs onto a shelf one tile higher; a one-way run hangs at y 4..5.
  void SetUp() override {
    host::Entity& e = w.game.createEntity("Tiles");
    e.setActive(false);  // the colliders are made when it comes to life, from the fields below
    e.setLayer(kGround);
    e.setPosition({0, 6, 0});
    auto& map = e.addComponent<host::TileMap>();
    map.width = 12;
    map.height = 6;
    map.cells = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                 T, T, T, T, 0, 0, 0, 0, 0, 0, 0, 0,  //
                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                 0, 0, 0, 0, U, S, S, S, S, S, S, S,  //
                 S, S, S, S, S, S, S, S, S, S, S, S};
    colliders = &e.addComponent<host::TileColliders>();
    colliders->solidTiles = {0};
    colliders->throughTiles = {1};
    colliders->slopes = {host::TileShape{2, {{0, 0}, {1, 0}, {1, 1}}}};
    e.setActive(true);
  }
};

TEST_F(TileWorld, TheGridBecomesTwoBoxesASlopeAndAStrip) {
  EXPECT_EQ(colliders->colliderCount(), 4);
  host::Entity& tiles = colliders->entity();
  ASSERT_EQ(tiles.findComponents<host::BoxCollider>().size(), 2u);
  ASSERT_EQ(tiles.findComponents<host::PolygonCollider>().size(), 1u);
  ASSERT_EQ(tiles.children().size(), 1u);
  host::Entity& strip = *tiles.children()[0];
  EXPECT_EQ(strip.tag(), "Through");
  EXPECT_EQ(strip.layer(), kThrough);
  host::Bounds b = strip.findComponent<host::BoxCollider>()->bounds();
  EXPECT_NEAR(b.max().y, 5, 1e-5);
  EXPECT_NEAR(b.min().x, 0, 1e-5);
  EXPECT_NEAR(b.max().x, 4, 1e-5);
}

TEST_F(TileWorld, AWalkerClimbsTheSlopeTileOntoTheShelf) {
  TestWalker& walker = w.walker({1.5f, 1.0f}, {0.7f, 0.8f});
  walker.velocity.x = 4;
  bool climbed = false;
  for (int i = 0; i < 120; ++i) {
    w.run(1);
    climbed = climbed || walker.requireComponent<Controller2D>().collisions.climbingSlope;
  }
  const Controller2D& c = walker.requireComponent<Controller2D>();
  EXPECT_TRUE(climbed);
  EXPECT_GT(feetOf(c).x, 8.0f);
  EXPECT_NEAR(feetOf(c).y, 2.0f, 0.02f);
  EXPECT_TRUE(c.collisions.below);
}

TEST_F(TileWorld, AJumpPassesUpThroughTheOneWayStripAndLandsOnIt) {
  TestWalker& walker = w.walker({2.0f, 1.0f}, {0.7f, 0.8f});
  w.run(5);
  walker.velocity.y = 22;  // apex about 4.8 above the floor: past the strip's top at 5
  float highest = 0;
  for (int i = 0; i < 120; ++i) {
    w.run(1);
    highest = std::max(highest, feetOf(walker.requireComponent<Controller2D>()).y);
  }
  const Controller2D& c = walker.requireComponent<Controller2D>();
  EXPECT_GT(highest, 5.0f);
  EXPECT_NEAR(feetOf(c).y, 5.0f, 0.02f);
  EXPECT_TRUE(c.collisions.below);
}

}  // namespace
}  // namespace movetest
