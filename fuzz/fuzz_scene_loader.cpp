// Feeds arbitrary bytes to the scene loader as a scene file, parsed as the game's file reader
// parses (numbers no double holds and deep nesting included). Whatever the bytes, loading must
// either succeed or raise a LoadError; the game must never crash. fuzz_play goes on to play what
// loads; this one is many times faster at the loader alone.
//
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DSKOKAN_FUZZ=ON \
//         -DSKOKAN_TESTS=OFF -DSKOKAN_BENCH=OFF
//   cmake --build build-fuzz --target fuzz_scene_loader
//   build-fuzz/fuzz/fuzz_scene_loader -dict=fuzz/scene.dict fuzz/corpus -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/core/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (host::Log::setQuiet(true), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  host::Json doc;
  if (!host::parseJsonText(text, host::kMaxJsonDepth, doc).empty()) return 0;
  host::Project project = host::Project::defaults(SKOKAN_ASSETS_DIR);
  project.layers[8] = "Ground";
  host::Game game(project);
  try {
    auto scene = std::make_unique<host::Scene>();
    host::SceneLoader loader(game, "fuzz.json");
    loader.loadScene(doc, *scene);
  } catch (const host::LoadError&) {
  }
  return 0;
}
