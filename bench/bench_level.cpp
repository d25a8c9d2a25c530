// What the first level costs.
//
// BM_LoadLevel01: Game::loadSceneNow("Level01"), the whole scene built and brought to life.
// BM_Level01Frame: one frame (input, physics, the player, the camera, drawing at 960x540).
// Both report the loaded level's entities and colliders as counters.
//
// Level01 played by its scripted run to the goal, as the game runs it headless:
//  - BM_LogicFrame: one frame of logic (input, physics, the game's components, sound, the
//    renderer's pointer and GUI frame) with nothing drawn;
//  - BM_DrawnFrame: one frame with the off-screen renderer drawing it, at 960x540 and 540x960;
//  - BM_Growth: the logic frame with 1, 2, 4 and 8 copies of the level: the copies stand beside
//    the first one, off-screen, where nothing moves or touches them.
// Each iteration is one frame of the scripted run; when the script nears the goal the run starts
// again from a fresh game (outside the timing).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "flow/GameSetup.h"
#include "host/audio/Audio.h"
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/core/SceneLoader.h"
#include "host/input/Input.h"
#include "host/physics/World2D.h"
#include "host/physics/World3D.h"
#include "host/render/Renderer.h"
#include "host/store/SettingsStore.h"

namespace {

struct LevelGame {
  std::filesystem::path store = std::filesystem::temp_directory_path() / "skokan-bench-level-settings.json";
  host::Game game{host::Project::load(SKOKAN_ASSETS_DIR)};
  host::Input* input;
  host::World2D* world;
  LevelGame() {
    addGameServices(game, {.input = true,
                           .physics2D = true,
                           .sound = true,
                           .settings = store,
                           .renderer = host::RendererOptions{true, 960, 540}});
    input = &game.system<host::Input>();
    world = &game.system<host::World2D>();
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

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = SKOKAN_ASSETS_DIR;
const fs::path kScript = fs::path(SKOKAN_ASSETS_DIR) / ".." / "tests" / "menu" / "level01_to_goal.input";
// The scripted run reaches the goal at about frame 1000; frames after it are the end panel.
constexpr int kRunFrames = 900;

/// An assets folder that is the game's own, except that Level01 holds `copies` copies of the
/// level's tile layers, pickups and zones (every object but the kit, the backdrop, the hopper and
/// the goal), each 400 units further along x than the one before.
fs::path grownAssets(int copies) {
  if (copies <= 1) return kAssets;
  fs::path dir = fs::temp_directory_path() / ("skokan-bench-level-x" + std::to_string(copies));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir / "maps");
  for (const auto& entry : fs::directory_iterator(kAssets)) {
    if (entry.path().filename() == "maps") continue;
    fs::create_symlink(fs::absolute(entry.path()), dir / entry.path().filename());
  }
  for (const auto& entry : fs::directory_iterator(kAssets / "maps"))
    if (entry.path().filename() != "Level01.tmj")
      fs::create_symlink(fs::absolute(entry.path()), dir / "maps" / entry.path().filename());
  host::Json map = host::readJsonFile(kAssets / "maps" / "Level01.tmj");
  const float shift = 400.0f * map["tilewidth"].get<float>();  // pixels
  int nextId = map["nextobjectid"].get<int>();
  host::Json layers = host::Json::array();
  for (int k = 0; k < copies; ++k)
    for (const host::Json& layer : map["layers"]) {
      if (k == 0) {
        layers.push_back(layer);
        continue;
      }
      host::Json copy = layer;
      copy["name"] = layer["name"].get<std::string>() + " copy " + std::to_string(k);
      if (layer["type"] == "tilelayer") {
        copy["offsetx"] = layer.value("offsetx", 0.0f) + shift * k;
      } else {
        host::Json objects = host::Json::array();
        for (host::Json o : layer["objects"]) {
          const std::string cls = o.value("type", "");
          if (cls == "LevelKit" || cls == "Level01_Scenery" || cls == "Hopper" || cls == "Goal") continue;
          o["id"] = nextId++;
          o["x"] = o["x"].get<float>() + shift * k;
          objects.push_back(o);
        }
        copy["objects"] = objects;
      }
      layers.push_back(copy);
    }
  map["layers"] = layers;
  map["nextobjectid"] = nextId;
  std::ofstream(dir / "maps" / "Level01.tmj") << map.dump(1);
  return dir;
}

struct Run {
  std::unique_ptr<host::Game> game;
  int frames = 0;
  fs::path settings;

  /// width 0: a renderer that draws nothing.
  Run(const fs::path& assets, int width, int height) {
    settings = fs::temp_directory_path() / "skokan-bench-level-settings.json";
    std::error_code ec;
    fs::remove(settings, ec);
    host::RendererOptions view;
    view.width = width > 0 ? width : 960;
    view.height = width > 0 ? height : 540;
    view.drawOnRequest = width == 0;  // the pointer, widgets and GUI frame run; nothing is drawn
    game = makeGame(host::Project::load(assets), {.input = true,
                                                  .inputScript = kScript,
                                                  .physics2D = true,
                                                  .physics3D = true,
                                                  .sound = true,
                                                  .settings = settings,
                                                  .renderer = view});
    game->loadSceneNow("Level01");
  }
};

/// Frames of the scripted run, one per iteration.
void playFrames(benchmark::State& state, const fs::path& assets, int width, int height) {
  auto run = std::make_unique<Run>(assets, width, height);
  for (auto _ : state) {
    if (run->frames == kRunFrames) {
      state.PauseTiming();
      run.reset();
      run = std::make_unique<Run>(assets, width, height);
      state.ResumeTiming();
    }
    run->game->frame(1.0f / 60.0f);
    ++run->frames;
  }
  if (run->game->faultCount() > 0) state.SkipWithError("the scripted run faulted");
}

void BM_LogicFrame(benchmark::State& state) { playFrames(state, kAssets, 0, 0); }
BENCHMARK(BM_LogicFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawnFrame(benchmark::State& state) {
  playFrames(state, kAssets, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
// One whole scripted run per repetition: the frames differ (the "Get Ready" card, the end panel).
BENCHMARK(BM_DrawnFrame)
    ->ArgNames({"w", "h"})
    ->Args({960, 540})
    ->Args({540, 960})
    ->Iterations(kRunFrames)
    ->Unit(benchmark::kMillisecond);

void BM_Growth(benchmark::State& state) {
  const fs::path assets = grownAssets(static_cast<int>(state.range(0)));
  playFrames(state, assets, 0, 0);
  if (assets != kAssets) {
    std::error_code ec;
    fs::remove_all(assets, ec);
  }
}
BENCHMARK(BM_Growth)->ArgName("copies")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
