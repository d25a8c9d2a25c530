// The map reader on small maps written by hand (data/assets/maps): what each layer and object
// becomes, the encodings of tile data, tilesets and object templates in their own files, and the
// maps it refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "HostileMaps.h"
#include "MapGame.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/physics/Body2D.h"
#include "host/physics/Collider.h"
#include "host/physics/FixedJoint.h"
#include "host/physics/World2D.h"
#include "host/render/Sprite.h"
#include "host/render/TileMap.h"
#include "host/tilemap/MapReader.h"
#include "host/tilemap/TileColliders.h"
#include "support/TempDir.h"

namespace {

using maptest::kAssets;
using maptest::MapGame;

void expectNear(host::Vec3 got, host::Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4);
  EXPECT_NEAR(got.y, want.y, 1e-4);
  EXPECT_NEAR(got.z, want.z, 1e-4);
}

void expectBox(const host::Collider& c, host::Vec2 lo, host::Vec2 hi) {
  host::Bounds b = c.bounds();
  EXPECT_NEAR(b.min().x, lo.x, 1e-4);
  EXPECT_NEAR(b.min().y, lo.y, 1e-4);
  EXPECT_NEAR(b.max().x, hi.x, 1e-4);
  EXPECT_NEAR(b.max().y, hi.y, 1e-4);
}

TEST_F(MapGame, ATileLayerBecomesATileMapWithMergedColliders) {
  game.loadSceneNow("Basic");
  host::Entity& ground = named("Ground");
  // The map's top-left corner is at (-2, 3); the layer sits at its depth property.
  expectNear(ground.position(), {-2, 3, -2});
  EXPECT_EQ(ground.layer(), 8);
  EXPECT_EQ(ground.tag(), "ground");
  const auto& map = *ground.findComponent<host::TileMap>();
  EXPECT_EQ(map.image, "atlas.png");
  EXPECT_EQ(map.width, 6);
  EXPECT_EQ(map.height, 4);
  EXPECT_EQ(map.columns, 4);
  EXPECT_EQ(map.tilePixels, host::Vec2(16, 16));
  EXPECT_EQ(map.tileCount(), 9);
  // The bottom row of solid tiles is one box; the two one-way tiles one strip on a child; the
  // slope tile a triangle.
  auto boxes = ground.findComponents<host::BoxCollider>();
  ASSERT_EQ(boxes.size(), 1u);
  expectBox(*boxes[0], {-2, -1}, {4, 0});
  auto polys = ground.findComponents<host::PolygonCollider>();
  ASSERT_EQ(polys.size(), 1u);
  expectBox(*polys[0], {3, 0}, {4, 1});
  ASSERT_EQ(ground.children().size(), 1u);
  host::Entity& strip = *ground.children()[0];
  EXPECT_EQ(strip.tag(), "Through");
  EXPECT_EQ(strip.layer(), 9);
  expectBox(*strip.findComponent<host::BoxCollider>(), {-1, 1.7f}, {1, 2});
  EXPECT_EQ(world.colliderCount(), 3 + 1);  // and the crate's box
}

TEST_F(MapGame, ObjectsBecomeTemplateInstancesWithTheirPropertiesAndReferences) {
  game.loadSceneNow("Basic");
  host::Entity& crate = named("crate");
  // A 32 x 16 pixel rectangle hanging from (32, 16): centred at (48, 24) pixels.
  expectNear(crate.position(), {1, 1.5f, -2});
  EXPECT_EQ(crate.findComponent<host::BoxCollider>()->size, host::Vec2(2, 1));
  const auto& sprite = *crate.findComponent<host::Sprite>();
  EXPECT_EQ(sprite.frame, 3);
  EXPECT_TRUE(sprite.flipX);
  EXPECT_NEAR(sprite.color.r, 1, 1e-4);
  EXPECT_NEAR(sprite.color.g, 0, 1e-4);
  EXPECT_NEAR(sprite.color.a, 128 / 255.0f, 1e-3);  // Tiled writes #AARRGGBB
  EXPECT_EQ(sprite.size, host::Vec2(2, 1));         // a 2D vector written as JSON text
  EXPECT_EQ(sprite.image, "atlas.png");             // the template's value where none is given

  // An unnamed point object: named after its class, turned 90 degrees clockwise, joined to the
  // crate by an object reference.
  host::Entity& hinge = named("Hinge");
  expectNear(hinge.position(), {-1.5f, 2.5f, -2});
  EXPECT_NEAR(hinge.eulerAngles().z, 270, 1e-3);
  EXPECT_EQ(hinge.findComponent<host::FixedJoint>()->connectedBody.get(), crate.findComponent<host::Body2D>());
}

TEST_F(MapGame, SeveralObjectsOfATemplateWhoseRootNamesItselfEachKeepTheirOwnReferences) {
  // The latch's joint names the latch's own root by the template's id; two latches in one map
  // are known by their names, and each joint still finds its own body.
  game.loadSceneNow("Latches");
  for (const char* name : {"left", "right"}) {
    host::Entity& latch = named(name);
    EXPECT_EQ(latch.findComponent<host::FixedJoint>()->connectedBody.get(), latch.findComponent<host::Body2D>())
        << name;
  }
  EXPECT_EQ(named("Hinge").findComponent<host::FixedJoint>()->connectedBody.get(),
            named("right").findComponent<host::Body2D>());
}

TEST_F(MapGame, CsvAndBase64DataPlainZlibAndGzipGiveTheSameCellsWithTheirFlips) {
  game.loadSceneNow("Encodings");
  const auto& csv = *named("Csv").findComponent<host::TileMap>();
  EXPECT_EQ(csv.cells[7], 3 | host::TileMap::kFlipHorizontal);
  EXPECT_EQ(csv.cells[8], 3 | host::TileMap::kFlipVertical | host::TileMap::kFlipDiagonal);
  for (const char* layer : {"Plain", "Zlib", "Gzip"})
    EXPECT_EQ(named(layer).findComponent<host::TileMap>()->cells, csv.cells) << layer;
  // The mirrored slope rises to the left: its high corner is at the tile's left edge.
  auto polys = named("Csv").findComponents<host::PolygonCollider>();
  ASSERT_EQ(polys.size(), 3u);  // two flipped, one as drawn
  EXPECT_EQ(polys[0]->points.size(), 3u);
  bool highLeft = std::any_of(polys[0]->points.begin(), polys[0]->points.end(),
                              [](host::Vec2 p) { return p.x < 0.01f && p.y > 0.99f; });
  EXPECT_TRUE(highLeft);
}

TEST_F(MapGame, AnInfiniteMapJoinsItsChunksFromTheLeftmostOne) {
  game.loadSceneNow("Infinite");
  host::Entity& chunks = named("Chunks");
  expectNear(chunks.position(), {-6, 3, 0});  // four cells left of the map's origin
  const auto& map = *chunks.findComponent<host::TileMap>();
  EXPECT_EQ(map.width, 8);
  EXPECT_EQ(map.height, 4);
  EXPECT_EQ(map.cell(0, 3), 1);
  EXPECT_EQ(map.cell(7, 3), 1);
  EXPECT_EQ(map.cell(4, 0), 2);
  auto boxes = chunks.findComponents<host::BoxCollider>();
  ASSERT_EQ(boxes.size(), 2u);
  expectBox(*boxes[0], {-6, -1}, {-2, 0});
}

TEST_F(MapGame, ExternalTilesetsAndObjectTemplatesAreReadAndRemembered) {
  game.loadSceneNow("External");
  EXPECT_EQ(named("Ground").findComponent<host::TileMap>()->image, "atlas.png");
  std::vector<host::Entity*> crates;
  game.forEachEntity([&](host::Entity& e) {
    if (e.name() == "crate") crates.push_back(&e);
  });
  ASSERT_EQ(crates.size(), 2u);
  EXPECT_EQ(crates[0]->findComponent<host::Sprite>()->frame, 5);  // the template's value
  EXPECT_EQ(crates[1]->findComponent<host::Sprite>()->frame, 7);  // the instance's own
  expectNear(crates[0]->position(), {-0.5f, -1.5f, 0});
  EXPECT_EQ(crates[0]->findComponent<host::BoxCollider>()->size, host::Vec2(1, 1));
  // Live reloading watches every file the scene came from.
  std::vector<std::string> inputs;
  for (const auto& p : game.activeScene().inputs) inputs.push_back(std::filesystem::path(p).filename().string());
  EXPECT_EQ(inputs, (std::vector<std::string>{"External.tmj", "atlas.tsj", "crate.tj"}));
}

TEST_F(MapGame, RefusedMapsNameTheFileAndThePlaceAndLeaveTheSceneRunning) {
  game.loadSceneNow("Basic");
  struct Case {
    const char* map;
    std::vector<std::string> said;
  };
  const std::vector<Case> cases = {
      {"BadClass", {"BadClass.tmj", "object 7 'thing'", "unknown class 'Spaceship'"}},
      {"BadProperty", {"BadProperty.tmj", "object 8 'crate'", "unknown property 'Sprite.frmae'"}},
      {"BadKind", {"BadKind.tmj", "object 9 'crate'", "Sprite.frame", "expected an integer, got a string"}},
      {"BadReference", {"BadReference.tmj", "object 10 'hinge'", "FixedJoint.connectedBody", "object 99"}},
      {"MissingTileset", {"MissingTileset.tmj", "tileset 'nowhere.tsj'", "missing"}},
      {"Isometric", {"Isometric.tmj", "orientation 'isometric' is not supported"}},
      // Numbers no double holds: in the map's own JSON, and in a property's JSON text.
      {"BadNumber", {"BadNumber.tmj", "line 5, column 11: not valid JSON (a number too large (1e400))"}},
      {"BadNumberText", {"BadNumberText.tmj", "object 9 'crate'", "expected JSON text", "[1e400, 1]"}},
  };
  for (const auto& k : cases) {
    try {
      game.loadSceneNow(k.map);
      ADD_FAILURE() << k.map << " loaded";
    } catch (const host::LoadError& e) {
      for (const auto& s : k.said) EXPECT_NE(std::string(e.what()).find(s), std::string::npos) << e.what();
    }
    EXPECT_EQ(game.activeSceneName(), "Basic");
  }
}

// Every hostile map of the table, read in a game that runs Basic: refused with the map's file and
// the place, the running scene left as it is and still playing.
TEST(HostileMaps, EachIsRefusedWithTheFileAndThePlaceAndTheSceneGoesOn) {
  testsupport::TempDir tmp("hostile");
  const std::filesystem::path assets = tmp.dir() / "assets";
  std::filesystem::copy(kAssets, assets, std::filesystem::copy_options::recursive);
  const host::Json base = hostile::basicMap();
  for (const hostile::Case& k : hostile::cases()) hostile::make(k, base, assets, "Hostile" + k.name);
  host::Game game{host::Project::load(assets)};
  game.addSystem(std::make_unique<host::World2D>(game.project()));
  game.loadSceneNow("Basic");
  host::Entity* ground = game.findByName("Ground");
  for (const hostile::Case& k : hostile::cases()) {
    SCOPED_TRACE(k.name);
    try {
      game.loadSceneNow("Hostile" + k.name);
      ADD_FAILURE() << "loaded";
    } catch (const host::LoadError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("maps/Hostile" + k.name + ".tmj: "), std::string::npos) << what;
      for (const auto& s : k.said) EXPECT_NE(what.find(s), std::string::npos) << what;
    }
    EXPECT_EQ(game.activeSceneName(), "Basic");
    EXPECT_EQ(game.findByName("Ground"), ground);
    game.frame(1.0f / 60);
  }
}

// Links inside the assets folder are followed wherever they lead: a sprites folder that is a link
// to another disk, a tileset that is a link to a file elsewhere.
TEST(HostileMaps, LinkedFoldersAndFilesInsideTheAssetsFolderWork) {
  testsupport::TempDir tmp("linked");
  const std::filesystem::path assets = tmp.dir() / "assets", elsewhere = tmp.dir() / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  std::filesystem::create_directories(assets);
  for (const char* sub : {"templates", "maps"})
    std::filesystem::copy(kAssets / sub, assets / sub, std::filesystem::copy_options::recursive);
  std::filesystem::copy(kAssets / "project.json", assets / "project.json");
  std::filesystem::copy(kAssets / "sprites", elsewhere / "sprites", std::filesystem::copy_options::recursive);
  std::filesystem::create_directory_symlink(elsewhere / "sprites", assets / "sprites");
  std::filesystem::rename(assets / "maps" / "atlas.tsj", elsewhere / "atlas.tsj");
  std::filesystem::create_symlink(elsewhere / "atlas.tsj", assets / "maps" / "atlas.tsj");
  host::Game game{host::Project::load(assets)};
  game.addSystem(std::make_unique<host::World2D>(game.project()));
  game.loadSceneNow("External");
  EXPECT_EQ(game.findByName("Ground")->findComponent<host::TileMap>()->image, "atlas.png");
  game.loadSceneNow("Basic");
  EXPECT_EQ(game.findByName("Ground")->findComponent<host::TileMap>()->image, "atlas.png");
}

TEST(DecodeTileData, DamagedOrMismatchedDataIsRefused) {
  struct Case {
    host::Json data;
    const char* encoding;
    const char* compression;
    const char* said;
  };
  const std::vector<Case> cases = {
      {host::Json::array({1, 2}), "csv", "", "2 tile ids where the layer has 3 cells"},
      {host::Json::array({1, -2, 3}), "csv", "", "whole numbers from 0"},
      {"AAAAAA==", "base64", "", "1 tile ids where the layer has 3"},
      {"AAAA", "base64", "", "3 bytes is not a whole number of tile ids"},
      {"AA*A", "base64", "", "not base64"},
      {"eJxjZGBgAAAADAAD", "base64", "zlib", "damaged zlib"},
      {"AAAA", "base64", "zstd", "compression 'zstd' is not supported"},
      {"AAAA", "xml", "", "encoding 'xml' is not supported"},
  };
  for (const auto& k : cases) {
    try {
      host::decodeTileData(k.data, k.encoding, k.compression, 3);
      ADD_FAILURE() << k.said;
    } catch (const host::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(k.said), std::string::npos) << e.what();
    }
  }
}

}  // namespace
