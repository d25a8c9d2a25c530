// Tilesets that are collections of images (each tile its own picture and size), drawn by tile
// layers and by tile objects; the same map in the editor's XML forms reads the same.

#include <gtest/gtest.h>

#include <functional>

#include "MapGame.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/SceneLoader.h"
#include "host/physics/Collider.h"
#include "host/physics/World2D.h"
#include "host/render/Sprite.h"
#include "host/render/TileMap.h"
#include "host/tilemap/MapReader.h"
#include "support/TempDir.h"

namespace {

using maptest::kAssets;
struct CollectionGame : maptest::MapGame {};

TEST_F(CollectionGame, EachPictureOfACollectionIsDrawnAtItsOwnSizeFromItsCell) {
  for (const char* map : {"Collection", "CollectionXml"}) {
    SCOPED_TRACE(map);
    game.loadSceneNow(map);
    host::Entity& decor = named("Decor");
    // The grid stays for the colliders, switched off: the pictures draw themselves.
    EXPECT_FALSE(decor.findComponent<host::TileMap>()->enabled());
    ASSERT_EQ(decor.children().size(), 3u);
    struct Want {
      const char* image;
      host::Vec2 size, centre;  // world units; the map's corner is (-2, 3), a tile is one unit
      bool flipX;
    };
    // The bottom row: a bush (16 x 16 px) in column 0, a tree (32 x 48 px) standing on column 2
    // and reaching two tiles up, a mirrored bush in column 4.
    const Want want[] = {{"bush.png", {1, 1}, {-1.5f, -0.5f}, false},
                         {"tree.png", {2, 3}, {1, 0.5f}, false},
                         {"bush.png", {1, 1}, {2.5f, -0.5f}, true}};
    for (size_t i = 0; i < 3; ++i) {
      host::Entity& cell = *decor.children()[i];
      const auto& sprite = *cell.findComponent<host::Sprite>();
      EXPECT_EQ(sprite.image, want[i].image) << i;
      EXPECT_EQ(sprite.worldSize(), want[i].size) << i;
      EXPECT_NEAR(cell.position().x, want[i].centre.x, 1e-4) << i;
      EXPECT_NEAR(cell.position().y, want[i].centre.y, 1e-4) << i;
      EXPECT_EQ(sprite.flipX, want[i].flipX) << i;
    }
    // The bush's class is Solid: one box on each of its two cells, none for the tree.
    EXPECT_EQ(decor.findComponents<host::BoxCollider>().size(), 2u);

    // A tile object of no class shows its tile's picture stretched to the object (16 x 24 px),
    // standing on its bottom-left corner (64, 64).
    host::Entity& sign = named("sign");
    const auto& sprite = *sign.findComponent<host::Sprite>();
    EXPECT_EQ(sprite.image, "tree.png");
    EXPECT_EQ(sprite.worldSize(), host::Vec2(1, 1.5f));
    EXPECT_NEAR(sign.position().x, 2.5f, 1e-4);
    EXPECT_NEAR(sign.position().y, -0.25f, 1e-4);
    // The same tile from a template of its own (post.tj / post.tx), whose tileset counts from 1
    // where the map's counts from 17.
    host::Entity& post = named("post");
    EXPECT_EQ(post.findComponent<host::Sprite>()->image, "tree.png");
    EXPECT_NEAR(post.position().x, 3.5f, 1e-4);
  }
}

TEST_F(CollectionGame, CollectionsAndTileObjectsTheGameCannotDrawAreRefusedByPlace) {
  host::Json map = host::readJsonFile(kAssets / "maps" / "Collection.tmj");
  struct Case {
    const char* what;
    std::function<void(host::Json&)> change;
    const char* said;
  };
  const std::vector<Case> cases = {
      {"turned cell", [](host::Json& m) { m["layers"][0]["data"][18] = 17u | 0x20000000u; },
       "layer 'Decor': cell 0, 3: a tile of a collection of images cannot be turned"},
      {"missing picture", [](host::Json& m) { m["layers"][0]["data"][18] = 19; },
       "layer 'Decor': tile id 19 belongs to no tileset"},
      {"object with properties",
       [](host::Json& m) {
         m["layers"][1]["objects"][0]["properties"] = host::Json::array({{{"name", "Sprite.frame"}, {"value", 1}}});
       },
       "object 1 'sign': a tile object without a class has no components to set"},
  };
  // The changed maps beside the tilesets they name, in a copy of the assets (a map may name no
  // file outside its assets folder).
  testsupport::TempDir dir("collection");
  std::filesystem::copy(kAssets, dir / "assets", std::filesystem::copy_options::recursive);
  host::Game copy{host::Project::load(dir / "assets")};
  for (const auto& k : cases) {
    host::Json m = map;
    k.change(m);
    dir.write("assets/maps/case.tmj", m.dump());
    const auto path = dir / "assets" / "maps" / "case.tmj";
    try {
      host::readMap(copy, path);
      ADD_FAILURE() << k.what << " was read";
    } catch (const host::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(k.said), std::string::npos) << k.what << ": " << e.what();
    }
  }
}

}  // namespace
