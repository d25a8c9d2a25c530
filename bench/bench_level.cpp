// What the first level costs: loading it, and one frame of it drawn off-screen with the hopper
// running along the meadow.
//
// BM_LoadLevel01: Game::loadSceneNow("Level01"), the whole scene built and brought to life.
// BM_Level01Frame: one frame (input, physics, the player, the camera, drawing at 960x540).
// Both report the loaded level's entities and colliders as counters.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "host/audio/Audio.h"
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/input/Input.h"
#include "host/physics/World2D.h"
#include "host/render/Renderer.h"
#include "host/store/SettingsStore.h"

namespace {

struct LevelGame {
  std::filesystem::path store = std::filesystem::temp_directory_path() / "skokan-bench-level-settings.json";
  host::Game game{host::Project::load(SKOKAN_ASSETS_DIR)};
  host::Input* input;
  host::World2D* world;
  LevelGame() {
    input = &game.addSystem(std::make_unique<host::Input>(game.project()));
    world = &game.addSystem(std::make_unique<host::World2D>(game.project()));
    game.addSystem(std::make_unique<host::Audio>(
        host::Audio::Config{game.project().assets / "sounds", host::Audio::Output::Loopback}));
    game.addSystem(std::make_unique<host::SettingsStore>(store));
    game.addSystem(std::make_unique<host::Renderer>(game.project(), host::RendererOptions{true, 960, 540}));
  }
  ~LevelGame() { std::filesystem::remove(store); }
  void count(benchmark::State& state) {
    int entities = 0;
    game.forEachEntity([&](host::Entity&) { ++entities; });
    state.counters["entities"] = entities;
    state.counters["colliders"] = world->colliderCount();
  }
};

void BM_LoadLevel01(benchmark::State& state) {
  LevelGame g;
  for (auto _ : state) g.game.loadSceneNow("Level01");
  g.count(state);
}
BENCHMARK(BM_LoadLevel01)->Unit(benchmark::kMillisecond);

void BM_Level01Frame(benchmark::State& state) {
  LevelGame g;
  g.game.loadSceneNow("Level01");
  g.game.runFrames(150, 1.0f / 60.0f);  // past the start panel
  int n = 0;
  for (auto _ : state) {
    // Right along the meadow and back, so the camera scrolls over the tiles.
    if (n % 240 == 0) g.input->press(host::Key::Right), g.input->release(host::Key::Left);
    if (n % 240 == 120) g.input->release(host::Key::Right), g.input->press(host::Key::Left);
    g.game.frame(1.0f / 60.0f);
    ++n;
  }
  g.count(state);
  state.counters["faults"] = g.game.faultCount();
}
BENCHMARK(BM_Level01Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
