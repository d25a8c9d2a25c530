// Feeds arbitrary bytes to the map reader as a map file: a .tmx (XML) when the bytes start with
// '<', a .tmj (JSON) otherwise, saved in an assets folder that holds the map tests' tilesets,
// templates and pictures, so a fuzzed map can name them. The map is read and its scene built (no
// frames are played: fuzz_play does that). Whatever the bytes, the load either succeeds or is
// refused with a LoadError; any other exception ends the run as a crash, so every error the
// reader can raise must reach the game as a refusal naming the file.
//
//   cmake --build build-fuzz --target fuzz_map
//   build-fuzz/fuzz/fuzz_map -dict=fuzz/map.dict fuzz/corpus/map -max_total_time=600
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/core/Project.h"

namespace fs = std::filesystem;

namespace {

// A copy of the map tests' assets folder (small), with the map under test written into it.
const fs::path& assets() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("skokan-fuzz-map-" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::copy(SKOKAN_MAP_DATA_DIR, d, fs::copy_options::recursive);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(assets(), ec);
    });
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (host::Log::setQuiet(true), true);
  (void)quiet;
  static const host::Project project = host::Project::load(assets());
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool xml = !bytes.empty() && bytes[0] == '<';
  static const fs::path tmj = assets() / "maps" / "FuzzMap.tmj", tmx = assets() / "maps" / "FuzzMap.tmx";
  fs::remove(xml ? tmj : tmx);
  std::ofstream(xml ? tmx : tmj, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(size));
  // One game for every run (as live reload loads map after map into one game): a map that loads
  // replaces the last one, a refused one leaves it.
  static host::Game game(project);
  try {
    game.loadSceneNow("FuzzMap");
  } catch (const host::LoadError&) {
  }
  host::Log::clear();
  return 0;
}
