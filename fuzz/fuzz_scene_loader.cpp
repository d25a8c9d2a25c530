// Feeds arbitrary bytes to the scene loader as a scene file. Whatever the bytes, loading must
// either succeed or raise a LoadError; the game must never crash.
//
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DSKOKAN_FUZZ=ON \
//         -DSKOKAN_TESTS=OFF -DSKOKAN_BENCH=OFF
//   cmake --build build-fuzz --target fuzz_scene_loader
//   build-fuzz/fuzz/fuzz_scene_loader -dict=fuzz/scene.dict fuzz/corpus -max_total_time=60
#include "host/core/Game.h"
#include "host/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (host::Log::setQuiet(true), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  host::Json doc = host::Json::parse(text, nullptr, false);
  if (doc.is_discarded()) return 0;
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
