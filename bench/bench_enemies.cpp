// What the enemies' room and its spawned copies cost.
//
// BM_EnemyLabFrame: one frame of EnemyLab (no drawing) with the hopper standing in the bomb
// launcher's range: the patrols, the walker, the flower, bombs flying and exploding.
// BM_SpawnAndRemove/<template>: one copy of a shipped template spawned, a frame run, and the
// copy removed; the counters show the entity count unchanged after all iterations.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "flow/GameSetup.h"
#include "host/audio/Audio.h"
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/input/Input.h"
#include "host/physics/World2D.h"
#include "host/physics/World3D.h"
#include "host/render/Renderer.h"
#include "host/store/SettingsStore.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct LabGame {
  LabGame() : game(host::Project::load(SKOKAN_ASSETS_DIR)) {
    // The layout switch and widgets have their screen; nothing is drawn (no frame is asked for).
    host::RendererOptions view{true, 960, 540};
    view.drawOnRequest = true;
    addGameServices(
        game,
        {.input = true, .physics2D = true, .physics3D = true, .sound = true, .settings = store, .renderer = view});
    game.loadSceneNow("EnemyLab");
    game.runFrames(200, kDt);  // past the start sequence
  }
  ~LabGame() { std::filesystem::remove(store); }
  int entities() const {
    int n = 0;
    game.forEachEntity([&](host::Entity&) { ++n; });
    return n;
  }
  const std::filesystem::path store = std::filesystem::temp_directory_path() / "skokan-bench-enemies-settings.json";
  host::Game game;
};

void BM_EnemyLabFrame(benchmark::State& state) {
  LabGame lab;
  host::Entity* hopper = lab.game.findByName("Hopper");
  hopper->setPosition({38, 0.4f, -2});
  for (auto _ : state) lab.game.frame(kDt);
  state.counters["faults"] = lab.game.faultCount();
  state.counters["entities"] = lab.entities();
}
BENCHMARK(BM_EnemyLabFrame);

void BM_SpawnAndRemove(benchmark::State& state, const char* templateName) {
  LabGame lab;
  const host::TemplateRef tmpl{templateName};
  // One copy first: the level's bounds are measured (on an entity of their own) on first use.
  lab.game.destroy(lab.game.spawn(tmpl, {0, 40, -2}));
  lab.game.frame(kDt);
  const int before = lab.entities();
  for (auto _ : state) {
    host::Entity& copy = lab.game.spawn(tmpl, {0, 40, -2});
    lab.game.destroy(copy);
    lab.game.frame(kDt);
  }
  state.counters["entitiesBefore"] = before;
  state.counters["entitiesAfter"] = lab.entities();
  state.counters["faults"] = lab.game.faultCount();
}
BENCHMARK_CAPTURE(BM_SpawnAndRemove, barrel, "Enemy_Barrel");
BENCHMARK_CAPTURE(BM_SpawnAndRemove, explosion, "Enemy_Explosion");
BENCHMARK_CAPTURE(BM_SpawnAndRemove, runDust, "Enemy_RunDust");

}  // namespace
