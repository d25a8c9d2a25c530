// Feeds arbitrary bytes to the input script reader, then plays what it accepted for a few
// frames. Whatever the bytes, reading either succeeds or raises a LoadError.
//
//   cmake --build build-fuzz --target fuzz_input_script
//   build-fuzz/fuzz/fuzz_input_script -dict=fuzz/input.dict -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/input/Input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (host::Log::setQuiet(true), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  host::InputScript script;
  try {
    script = host::InputScript::parse(text, "fuzz.txt");
  } catch (const host::LoadError&) {
    return 0;
  }
  host::Game game(host::Project::defaults(SKOKAN_ASSETS_DIR));
  auto& in = game.addSystem(std::make_unique<host::Input>());
  in.setScript(std::move(script));
  for (int i = 0; i < 4; ++i) game.frame(in.scriptedDelta(game.time().frame + 1).value_or(1.0f / 60));
  return 0;
}
