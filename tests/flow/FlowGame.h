#pragma once
// A game over a temporary assets folder with the services the level flow needs: 2D physics
// for the triggers, the sound mixer on its loopback device, and a settings store in the
// folder. Scenes come from tests/flow/data.

#include <cmath>
#include <cstdint>

#include "FlowFixture.h"
#include "flow/GameSetup.h"
#include "flow/ManagerNummers.h"
#include "host/audio/Audio.h"
#include "host/store/SettingsStore.h"
#include "support/ToneWav.h"

/// The flow tests' folder: boot, menus, the level, the next one, and a tone for every sound.
inline void writeFlowAssets(TempAssets& assets) {
  assets.project({"Boot", "MainMenu", "MainMenu1", "Level", "Next"});
  assets.sceneFromData("Boot", "Boot.json");
  assets.sceneFromData("MainMenu", "Menu.json");
  assets.sceneFromData("MainMenu1", "Menu.json");
  assets.sceneFromData("Level", "Level.json");
  assets.sceneFromData("Next", "Menu.json");
  assets.sceneFromData("Checkpoints", "Checkpoints.json");
  writeTone(assets.dir() / "sounds" / "tone.wav", 3.0f);
}

class FlowGame : public ::testing::Test {
 protected:
  FlowGame() { writeFlowAssets(assets); }
  ~FlowGame() override { game_.reset(); }

  host::Game& game() {
    if (!game_) {
      game_ = makeGame(host::Project::load(assets.dir()),
                       {.input = true, .physics2D = true, .sound = true, .settings = assets.dir() / "settings.json"});
    }
    return *game_;
  }
  host::SettingsStore& store() { return game().system<host::SettingsStore>(); }

  /// Boots with the run counters (live = lives), then opens the level.
  void startLevel(int lives) {
    game().loadSceneNow("Boot");
    game().runFrames(1, kDt);
    counters().live = lives;
    game().loadSceneNow("Level");
  }
  ManagerNummers& counters() { return game().require<ManagerNummers>(); }
  host::Entity& entity(const char* name) {
    host::Entity* e = game().findByName(name);
    if (!e) throw std::runtime_error(std::string("no entity ") + name);
    return *e;
  }
  bool active(const char* name) { return entity(name).activeSelf(); }
  /// Moves a kinematic body's entity and steps one frame, so its trigger hooks run.
  void moveTo(const char* name, float x, float y) {
    entity(name).setPosition({x, y, 0});
    game().runFrames(1, kDt);
  }

  TempAssets assets;

 private:
  std::unique_ptr<host::Game> game_;
};
