// What each of the seven levels costs, played by its own scripted run to the goal as the game
// runs it headless (tests/menu/level01_to_goal.input, tests/levels/LevelNN.input).
//
// BM_LevelLogicFrame/N: one frame of LevelN's logic (input, physics, the components, sound, the
// renderer's pointer and GUI frame), nothing drawn. BM_LevelDrawnFrame/N: the same frame drawn
// off-screen at 960x540. Each iteration is one frame of the run; when the script nears its goal the
// run starts again from a fresh game (outside the timing). Counters: the entities and colliders of
// the level once loaded and started, and the most of each seen during the run (bombs, barrels,
// dust and broken planks come and go), and the rays cast per frame (the logic's cost follows them).
// Drawn frames also count the pixels the drawing loops copied and blended per frame, and floorUs:
// what those pixels cost at least on this machine, measured in the same run (see floorMicros).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "flow/GameSetup.h"
#include "host/audio/Audio.h"
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/input/Input.h"
#include "host/physics/World2D.h"
#include "host/physics/World3D.h"
#include "host/render/Renderer.h"
#include "host/render/SoftwarePixels.h"
#include "host/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

struct LevelCase {
  const char* scene;
  const char* script;  // under tests/
  int frames;          // frames of the run before its goal
};

const LevelCase kCases[] = {
    {"Level01", "menu/level01_to_goal.input", 900}, {"Level02", "levels/Level02.input", 3700},
    {"Level03", "levels/Level03.input", 2520},      {"Level04", "levels/Level04.input", 2900},
    {"Level05", "levels/Level05.input", 7300},      {"Level06", "levels/Level06.input", 7300},
    {"Level07", "levels/Level07.input", 2950},
};
constexpr int kLevels = static_cast<int>(std::size(kCases));

struct Run {
  std::unique_ptr<host::Game> game;
  host::World2D* world = nullptr;
  int frames = 0;
  fs::path settings = fs::temp_directory_path() / "skokan-bench-levels-settings.json";

  Run(const LevelCase& c, bool draw) {
    std::error_code ec;
    fs::remove(settings, ec);
    host::RendererOptions view;
    view.width = 960;
    view.height = 540;
    view.drawOnRequest = !draw;  // the pointer, widgets and GUI frame run; nothing is drawn
    game = makeGame(host::Project::load(SKOKAN_ASSETS_DIR),
                    {.input = true,
                     .inputScript = fs::path(SKOKAN_ASSETS_DIR) / ".." / "tests" / c.script,
                     .physics2D = true,
                     .physics3D = true,
                     .sound = true,
                     .settings = settings,
                     .renderer = view});
    world = &game->system<host::World2D>();
    game->loadSceneNow(c.scene);
  }
  int entities() const {
    int n = 0;
    game->forEachEntity([&](host::Entity&) { ++n; });
    return n;
  }
};

/// The least the drawn frames' pixels could cost on this machine: the pixels the frame copied,
/// copied at memcpy's speed, and the pixels it blended, blended in one pass over a screen of a
/// translucent picture (the vector loop that blends pictures one for one). Microseconds for
/// one frame's worth of each.
double floorMicros(double copiedPerFrame, double blendedPerFrame) {
  constexpr int kW = 960, kH = 540;
  struct Surfaces {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    host::pixels::Coverage cover;
    host::pixels::BlendRule rule = host::pixels::learnBlendRule();
    Surfaces() {
      auto* px = static_cast<Uint32*>(picture->pixels);
      for (int i = 0; i < kW * kH; ++i) px[i] = 0x80000000u | (static_cast<Uint32>(i) * 2654435761u >> 8);
      cover = host::pixels::Coverage::of(*picture);
    }
  };
  static Surfaces s;
  if (!s.picture || !s.screen) return 0;
  const host::pixels::Traffic saved = host::pixels::traffic();
  const double screen = double(kW) * kH;
  const SDL_Rect whole{0, 0, kW, kH};
  using Clock = std::chrono::steady_clock;
  constexpr int kRounds = 20;
  const auto t0 = Clock::now();
  for (int i = 0; i < kRounds; ++i) {
    std::memcpy(s.screen->pixels, s.picture->pixels, static_cast<std::size_t>(kW) * kH * 4);
    benchmark::ClobberMemory();
  }
  const auto t1 = Clock::now();
  for (int i = 0; i < kRounds; ++i) {
    host::pixels::stretchBlend(*s.picture, s.cover, whole, *s.screen, whole, s.rule);
    benchmark::ClobberMemory();
  }
  const auto t2 = Clock::now();
  host::pixels::traffic() = saved;
  const double copyScreen = std::chrono::duration<double, std::micro>(t1 - t0).count() / kRounds;
  const double blendScreen = std::chrono::duration<double, std::micro>(t2 - t1).count() / kRounds;
  return copyScreen * copiedPerFrame / screen + blendScreen * blendedPerFrame / screen;
}

void playLevel(benchmark::State& state, bool draw, const LevelCase* only = nullptr) {
  const LevelCase& c = only ? *only : kCases[state.range(0) - 1];
  auto run = std::make_unique<Run>(c, draw);
  run->game->frame(1.0f / 60.0f);
  ++run->frames;
  state.counters["entities"] = run->entities();
  state.counters["colliders"] = static_cast<double>(run->world->colliderCount());
  int mostEntities = 0;
  int mostColliders = 0;
  std::uint64_t rays = 0;
  std::uint64_t raysBefore = run->world->raysCast();
  const host::pixels::Traffic trafficBefore = host::pixels::traffic();
  for (auto _ : state) {
    if (run->frames == c.frames) {
      state.PauseTiming();
      rays += run->world->raysCast() - raysBefore;
      run = std::make_unique<Run>(c, draw);
      raysBefore = run->world->raysCast();
      state.ResumeTiming();
    }
    run->game->frame(1.0f / 60.0f);
    ++run->frames;
    if (run->frames % 30 == 0) {
      state.PauseTiming();
      mostEntities = std::max(mostEntities, run->entities());
      mostColliders = std::max(mostColliders, static_cast<int>(run->world->colliderCount()));
      state.ResumeTiming();
    }
  }
  state.counters["mostEntities"] = mostEntities;
  state.counters["mostColliders"] = mostColliders;
  rays += run->world->raysCast() - raysBefore;
  state.counters["raysPerFrame"] =
      static_cast<double>(rays) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  if (draw) {
    // The frame's own time is the benchmark's; beside it, the floor for the same pixels.
    const double frames = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    const double copied = static_cast<double>(host::pixels::traffic().copied - trafficBefore.copied) / frames;
    const double blended = static_cast<double>(host::pixels::traffic().blended - trafficBefore.blended) / frames;
    state.counters["copiedPerFrame"] = copied;
    state.counters["blendedPerFrame"] = blended;
    state.counters["floorUs"] = floorMicros(copied, blended);
  }
  if (run->game->faultCount() > 0) state.SkipWithError("the scripted run faulted");
}

void BM_LevelLogicFrame(benchmark::State& state) { playLevel(state, false); }
BENCHMARK(BM_LevelLogicFrame)->ArgName("level")->DenseRange(1, kLevels)->Unit(benchmark::kMicrosecond);

void BM_LevelDrawnFrame(benchmark::State& state) { playLevel(state, true); }
BENCHMARK(BM_LevelDrawnFrame)->ArgName("level")->DenseRange(1, kLevels)->Unit(benchmark::kMicrosecond);

// Level01's first frames, drawn: its start panel stands over the level (the script waits for it
// to go before running), so these are frames with a panel open, to set beside the play frames.
void BM_PanelDrawnFrame(benchmark::State& state) {
  static const LevelCase startPanel{"Level01", "menu/level01_to_goal.input", 150};
  playLevel(state, true, &startPanel);
}
BENCHMARK(BM_PanelDrawnFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
