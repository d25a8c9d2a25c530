// What the player character and its camera cost per frame.
//
// BM_FocusAreaUpdate: one focus-area update (the camera's own geometry).
// BM_PlayerLabFrame: one whole frame of the player's test level with the character running
// and jumping: input, the player's physics tick with its ray-cast move, triggers, dust and
// the follow camera (no drawing).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "camera/CameraFollow.h"
#include "flow/GameSetup.h"
#include "host/audio/Audio.h"
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/input/Input.h"
#include "host/physics/World2D.h"
#include "host/store/SettingsStore.h"
#include "movement/Player.h"

namespace {

void BM_FocusAreaUpdate(benchmark::State& state) {
  CameraFollow::FocusArea area(host::Bounds{{0, 1}, {0.5f, 1}}, {3, 5});
  float x = 0;
  for (auto _ : state) {
    x += 0.01f;
    if (x > 100) x = -100;
    area.Update(host::Bounds{{x, 1}, {0.5f, 1}});
    benchmark::DoNotOptimize(area.centre);
  }
}
BENCHMARK(BM_FocusAreaUpdate);

void BM_PlayerLabFrame(benchmark::State& state) {
  const auto store = std::filesystem::temp_directory_path() / "skokan-bench-player-settings.json";
  host::Game game(host::Project::load(SKOKAN_ASSETS_DIR));
  addGameServices(game, {.input = true, .physics2D = true, .sound = true, .settings = store});
  auto& input = game.system<host::Input>();
  game.loadSceneNow("PlayerLab");
  game.runFrames(200, 1.0f / 60.0f);  // past the start sequence
  Player* player = game.findFirst<Player>();
  int n = 0;
  for (auto _ : state) {
    // Back and forth on the first stretch of floor, jumping now and then.
    if (n % 240 == 0) input.press(host::Key::Right), input.release(host::Key::Left);
    if (n % 240 == 60) input.release(host::Key::Right), input.press(host::Key::Left);
    if (n % 240 == 120) input.release(host::Key::Left);
    if (n % 90 == 0) player->OnJumpInputDown();
    game.frame(1.0f / 60.0f);
    ++n;
    if (n % 240 == 0) {
      // The dust is never collected in this level: sweep it, so every lap costs the same.
      state.PauseTiming();
      game.forEachEntity([&](host::Entity& e) {
        if (e.name().rfind("PlayerLab_", 0) == 0) game.destroy(e);
      });
      game.frame(1.0f / 60.0f);
      state.ResumeTiming();
    }
  }
  state.counters["faults"] = game.faultCount();
  std::filesystem::remove(store);
}
BENCHMARK(BM_PlayerLabFrame);

}  // namespace
