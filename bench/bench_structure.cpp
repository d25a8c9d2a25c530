// What the game's structure costs: loading Level01 up to its first tick, spawning and destroying
// a template, and lookups by type among many entities.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "flow/GameSetup.h"
#include "host/audio/Audio.h"
#include "host/core/Game.h"
#include "host/input/Input.h"
#include "host/physics/World2D.h"
#include "host/render/Renderer.h"
#include "host/store/SettingsStore.h"

namespace {

// Times a level load, a template's spawn and destroy, and type lookups in a crowd. This component
// is the bulk: the template written to disk names it as "Filler", which its registration allows,
// and the lookups have to get past thousands of it to reach the single Wanted. Each benchmark
// prepares its game before the loop, and the two lookups share the same fill so that their times
// can be compared.
class Filler : public host::Component {
 public:
  int n = 0;
  static void describe(host::TypeBuilder<Filler>& t) { t.field("n", &Filler::n); }
};
HOST_COMPONENT(Filler);

class Wanted : public host::Component {
 public:
  static void describe(host::TypeBuilder<Wanted>&) {}
};
HOST_COMPONENT(Wanted);

// The caller picks the settings path and removes that file afterwards.
std::unique_ptr<host::Game> levelGame(const std::filesystem::path& settings) {
  host::RendererOptions view;
  view.drawOnRequest = true;  // the load and the logic, not the drawing
  return makeGame(host::Project::load(SKOKAN_ASSETS_DIR),
                  {.input = true, .physics2D = true, .sound = true, .settings = settings, .renderer = view});
}

void BM_LoadLevel01ToFirstTick(benchmark::State& state) {
  const auto settings = std::filesystem::temp_directory_path() / "skokan-bench-structure.json";
  auto game = levelGame(settings);
  for (auto _ : state) {
    // The same game is used throughout, so from the second iteration on the time includes
    // replacing the level loaded before.
    game->loadSceneNow("Level01");
    game->frame(1.0f / 60.0f);
  }
  std::filesystem::remove(settings);
}
BENCHMARK(BM_LoadLevel01ToFirstTick)->Unit(benchmark::kMillisecond);

void BM_SpawnAndDestroyTemplate(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "skokan-bench-templates";
  std::filesystem::create_directories(dir / "templates");
  std::filesystem::create_directories(dir / "scenes");
  // Each unnamed stream closes at the end of its statement, so both files are complete before the
  // project is loaded from the folder.
  std::ofstream(dir / "project.json") << R"({"format":1,"buildOrder":[]})";
  // A parent with one child, so each spawn makes two entities and two components.
  std::ofstream(dir / "templates" / "Effect.json")
      << R"({"format":1,"entity":{"name":"Effect","components":[{"type":"Filler","n":3}],
            "children":[{"name":"Part","components":[{"type":"Filler"}]}]}})";
  host::Game game(host::Project::load(dir));
  // This copy is never destroyed and stays in the game through all the timed frames.
  game.spawn("Effect", {0, 0, 0});  // parsed once, as in play
  for (auto _ : state) {
    host::Entity& e = game.spawn("Effect", {1, 2, 0});
    game.destroy(e);
    // The frame is timed too: the result is spawn, destroy and one frame together.
    game.frame(1.0f / 60.0f);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SpawnAndDestroyTemplate)->Unit(benchmark::kMicrosecond);

/// n entities with a Filler each, and one with the wanted type made last.
void fill(host::Game& game, int n) {
  for (int i = 0; i < n; ++i) game.createEntity("e").addComponent<Filler>();
  // With n = 10000 this is entity 10001, so a search in creation order would meet it last.
  game.createEntity("wanted").addComponent<Wanted>();
  // Runs the first frame outside the timing, with no time passing.
  game.frame(0);
}

void BM_FindFirstByType(benchmark::State& state) {
  host::Game game(host::Project::defaults());
  fill(game, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(game.findFirst<Wanted>());
}
BENCHMARK(BM_FindFirstByType)->Arg(10000)->Unit(benchmark::kNanosecond);

void BM_CountByType(benchmark::State& state) {
  host::Game game(host::Project::defaults());
  fill(game, static_cast<int>(state.range(0)));
  // The result is 1 whatever the number of fillers.
  for (auto _ : state) benchmark::DoNotOptimize(game.count<Wanted>());
}
BENCHMARK(BM_CountByType)->Arg(10000)->Unit(benchmark::kNanosecond);

}  // namespace
