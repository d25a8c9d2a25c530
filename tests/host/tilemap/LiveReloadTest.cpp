// Live editing on a copy of the fixture maps: a saved change reloads the scene, a broken save
// keeps the running one and says why, the player keeps its place when it still fits there.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "HostileMaps.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/core/SceneLoader.h"
#include "host/physics/World2D.h"
#include "host/render/Sprite.h"
#include "host/render/TextLabel.h"
#include "host/render/TileMap.h"
#include "host/tilemap/LiveReload.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Watched : ::testing::Test {
  std::unique_ptr<testsupport::TempDir> tmp;
  fs::path assets;
  std::unique_ptr<host::Game> game;
  host::Json map;

  void SetUp() override {
    tmp = std::make_unique<testsupport::TempDir>("watch");
    assets = tmp->dir();
    fs::copy(fs::path(SKOKAN_TEST_DATA_DIR) / "data" / "assets", assets, fs::copy_options::recursive);
    map = host::readJsonFile(assets / "maps" / "Basic.tmj");
    // A runner (tagged Player) stands on the floor.
    map["layers"][1]["objects"].push_back(
        {{"id", 3}, {"name", "runner"}, {"type", "Runner"}, {"x", 8}, {"y", 40}, {"point", true}});
    save(map.dump());
    game = std::make_unique<host::Game>(host::Project::load(assets));
    game->addSystem(std::make_unique<host::World2D>(game->project()));
    game->loadSceneNow("Basic");
  }
  void TearDown() override {
    game.reset();
    tmp.reset();
  }
  void save(const std::string& text, const char* file = "maps/Basic.tmj") {
    std::ofstream(assets / file, std::ios::trunc) << text;
  }
  host::Entity& named(const char* name) { return *game->findByName(name); }
};

TEST_F(Watched, ASavedMapLoadsAgainAndABrokenOneKeepsTheRunningScene) {
  host::SceneWatcher watcher(*game);
  EXPECT_FALSE(watcher.poll(true));  // nothing changed

  map["layers"][0]["data"][12] = 1;  // a solid tile at the left of the third row
  save(map.dump());
  EXPECT_TRUE(watcher.poll(true));
  EXPECT_EQ(watcher.refusal(), "");
  EXPECT_EQ(named("Ground").findComponent<host::TileMap>()->cell(0, 2), 1);

  host::Entity* running = &named("Ground");
  save(map.dump().substr(0, 200));  // saved half-written
  EXPECT_TRUE(watcher.poll(true));
  EXPECT_NE(watcher.refusal().find("Basic.tmj"), std::string::npos) << watcher.refusal();
  EXPECT_NE(watcher.refusal().find("not valid JSON"), std::string::npos) << watcher.refusal();
  EXPECT_EQ(game->findByName("Ground"), running);  // the same scene goes on
  host::Entity* band = game->findByName("Live Reload Refusal");
  ASSERT_NE(band, nullptr);
  EXPECT_TRUE(band->activeSelf());
  EXPECT_NE(band->findComponent<host::TextLabel>()->text.find("Basic.tmj"), std::string::npos);

  save(map.dump());
  EXPECT_TRUE(watcher.poll(true));
  EXPECT_EQ(watcher.refusal(), "");
  EXPECT_EQ(game->findByName("Live Reload Refusal"), nullptr);  // gone with the scene it was shown over
}

TEST_F(Watched, AChangedTemplateLoadsTheSceneAgainWithIt) {
  host::SceneWatcher watcher(*game);
  host::Json crate = host::readJsonFile(assets / "templates" / "Crate.json");
  crate["entity"]["components"][1]["image"] = "atlas.png";
  crate["entity"]["components"][1]["frame"] = 9;
  crate["entity"]["components"][1]["flipY"] = true;
  save(crate.dump(), "templates/Crate.json");
  EXPECT_TRUE(watcher.poll(true));
  EXPECT_TRUE(named("crate").findComponent<host::Sprite>()->flipY);
}

TEST_F(Watched, ThePlayerKeepsItsPlaceWhereItStillFits) {
  host::SceneWatcher watcher(*game);
  named("runner").setPosition({2.5f, 2.5f, 0});  // walked to open air
  map["layers"][0]["data"][0] = 4;               // a change elsewhere: a decoration tile
  save(map.dump());
  ASSERT_TRUE(watcher.poll(true));
  EXPECT_NEAR(named("runner").position().x, 2.5f, 1e-4);
  EXPECT_NEAR(named("runner").position().y, 2.5f, 1e-4);

  // Now the designer fills the runner's spot with ground: it goes back to where the map puts it.
  map["layers"][0]["data"][4] = 1;  // the cell from x 2 to 3, y 2 to 3
  save(map.dump());
  ASSERT_TRUE(watcher.poll(true));
  EXPECT_NEAR(named("runner").position().x, -1.5f, 1e-4);
  EXPECT_NEAR(named("runner").position().y, 0.5f, 1e-4);
}

// Each hostile map of the table saved over the running level: refused with the file and the place
// (in the log and on the band), the same scene still running and the player where it stood.
TEST_F(Watched, EveryHostileSaveIsRefusedAndTheRunningLevelGoesOnWithThePlayerWhereItWas) {
  host::SceneWatcher watcher(*game);
  named("runner").setPosition({2.5f, 2.5f, 0});
  host::Entity* ground = &named("Ground");
  for (const hostile::Case& k : hostile::cases()) {
    SCOPED_TRACE(k.name);
    hostile::make(k, map, assets, "Basic");
    ASSERT_TRUE(watcher.poll(true));
    const std::string& refusal = watcher.refusal();
    EXPECT_NE(refusal.find("maps/Basic.tmj: "), std::string::npos) << refusal;
    for (const auto& said : k.said) EXPECT_NE(refusal.find(said), std::string::npos) << refusal;
    EXPECT_TRUE(host::Log::contains("live reload: " + refusal)) << refusal;
    EXPECT_EQ(game->findByName("Ground"), ground);
    EXPECT_NEAR(named("runner").position().x, 2.5f, 1e-4);
    EXPECT_NEAR(named("runner").position().y, 2.5f, 1e-4);
    game->runFrames(2, 1.0f / 60);
  }
  // The level as it was loads again, the runner kept where it stood.
  save(map.dump());
  ASSERT_TRUE(watcher.poll(true));
  EXPECT_EQ(watcher.refusal(), "");
  EXPECT_NEAR(named("runner").position().x, 2.5f, 1e-4);
}

}  // namespace
