// What the sound bank costs per play: callers look the bank up by type in the scene and the
// bank walks its records comparing names. Measured with scenes of a level's size.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "audio/AudioManager.h"
#include "host/audio/Audio.h"
#include "host/core/Game.h"
#include "host/core/Project.h"

namespace {

// A scene of `entities` plain entities, then a bank with the game's seven sound names (no
// clips: the source has nothing to load, so only the lookup and the scan are timed).
struct BankScene {
  explicit BankScene(int entities) {
    dir = std::filesystem::temp_directory_path() / ("skokan-bench-flow-" + std::to_string(entities));
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "sounds");
    std::ofstream(dir / "project.json") << R"({"format":1,"buildOrder":["B"],"tags":[],"layers":["Default"]})";
    std::string scene = R"({"format":1,"entities":[)";
    for (int i = 0; i < entities; ++i) scene += R"({"name":"E)" + std::to_string(i) + R"("},)";
    scene += R"({"name":"Bank","components":[{"type":"AudioManager","sound":[)";
    const char* names[] = {"Theme",     "CheckPoint",         "PlayerJump",         "PlayerDeathContact",
                           "HealthBox", "PlayerEnemyContact", "PlayerCherryContact"};
    for (int i = 0; i < 7; ++i) scene += std::string(i ? "," : "") + R"({"ClipName":")" + names[i] + R"(","pitch":1})";
    scene += "]}]}]}";
    std::ofstream(dir / "scenes" / "B.json") << scene;
    game = std::make_unique<host::Game>(host::Project::load(dir));
    game->addSystem(std::make_unique<host::Audio>(host::Audio::Config{dir / "sounds", host::Audio::Output::Loopback}));
    game->loadSceneNow("B");
    game->runFrames(1, 1.0f / 60);
  }
  ~BankScene() {
    game.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  std::unique_ptr<host::Game> game;
};

void BM_FindBankAndPlayLastName(benchmark::State& state) {
  BankScene s(static_cast<int>(state.range(0)));
  for (auto _ : state) s.game->require<AudioManager>().PlaySound("PlayerCherryContact");
}
BENCHMARK(BM_FindBankAndPlayLastName)->Arg(10)->Arg(200)->Arg(1000);

void BM_PlayUnknownName(benchmark::State& state) {
  BankScene s(0);
  AudioManager& bank = s.game->require<AudioManager>();
  for (auto _ : state) bank.PlaySound("NoSuchSound");
}
BENCHMARK(BM_PlayUnknownName);

}  // namespace
