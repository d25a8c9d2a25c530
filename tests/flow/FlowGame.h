#pragma once
// A game over a temporary assets folder with the services the level flow needs: 2D physics
// for the triggers, the sound mixer on its loopback device, and a settings store in the
// folder. Scenes come from tests/flow/data.

#include <cmath>
#include <cstdint>

#include "FlowFixture.h"
#include "flow/ManagerNummers.h"
#include "host/audio/Audio.h"
#include "host/input/Input.h"
#include "host/physics/World2D.h"
#include "host/store/SettingsStore.h"

/// A mono 16-bit WAV of a quiet tone, `seconds` long.
inline void writeTone(const std::filesystem::path& file, float seconds) {
  const int rate = 22050;
  const int n = static_cast<int>(seconds * rate);
  std::vector<std::int16_t> s(n);
  for (int i = 0; i < n; ++i) s[i] = static_cast<std::int16_t>(3000 * std::sin(i * 0.05));
  auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream o(file, std::ios::binary);
  o.write("RIFF", 4);
  u32(o, 36 + n * 2);
  o.write("WAVEfmt ", 8);
  u32(o, 16);
  u16(o, 1);
  u16(o, 1);
  u32(o, rate);
  u32(o, rate * 2);
  u16(o, 2);
  u16(o, 16);
  o.write("data", 4);
  u32(o, n * 2);
  o.write(reinterpret_cast<const char*>(s.data()), n * 2);
}

class FlowGame : public ::testing::Test {
 protected:
  FlowGame() {
    assets.project({"Boot", "MainMenu", "MainMenu1", "Level", "Next"});
    assets.sceneFromData("Boot", "Boot.json");
    assets.sceneFromData("MainMenu", "Menu.json");
    assets.sceneFromData("MainMenu1", "Menu.json");
    assets.sceneFromData("Level", "Level.json");
    assets.sceneFromData("Next", "Menu.json");
    assets.sceneFromData("Checkpoints", "Checkpoints.json");
    writeTone(assets.dir() / "sounds" / "tone.wav", 3.0f);
  }
  ~FlowGame() override { game_.reset(); }

  host::Game& game() {
    if (!game_) {
      game_ = std::make_unique<host::Game>(host::Project::load(assets.dir()));
      game_->addSystem(std::make_unique<host::Input>(game_->project()));
      game_->addSystem(std::make_unique<host::World2D>(game_->project()));
      game_->addSystem(
          std::make_unique<host::Audio>(host::Audio::Config{assets.dir() / "sounds", host::Audio::Output::Loopback}));
      game_->addSystem(std::make_unique<host::SettingsStore>(assets.dir() / "settings.json"));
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
