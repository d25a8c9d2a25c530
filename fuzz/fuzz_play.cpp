// Feeds arbitrary bytes to the game as a scene file or a tile map (JSON or XML), read from disk by the game's own
// readers (as a level designer's file would be), and plays 30 frames of whatever loads, with physics,
// input, sound, the settings store and drawing. Whatever the bytes, the scene is refused with a
// LoadError or plays, its faults reported; the game never crashes.
//
//   cmake --build build-fuzz --target fuzz_play
//   build-fuzz/fuzz/fuzz_play -dict=fuzz/scene.dict fuzz/corpus/play -max_total_time=600
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "flow/GameSetup.h"
#include "host/audio/Audio.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/input/Input.h"
#include "host/physics/World2D.h"
#include "host/physics/World3D.h"
#include "host/render/Renderer.h"
#include "host/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

// An assets folder of the game's own, but for the scene under test: templates, pictures, sounds
// and fonts are the shipped ones, so a fuzzed scene can name them all.
const fs::path& assets() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("skokan-fuzz-play-" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    const fs::path shipped = SKOKAN_ASSETS_DIR, mapData = SKOKAN_MAP_DATA_DIR;
    fs::copy_file(shipped / "project.json", d / "project.json");
    for (const char* sub : {"sounds", "fonts"}) fs::create_directory_symlink(shipped / sub, d / sub);
    // Scenes, templates and pictures of the game, and the tile sets, templates and pictures the
    // map tests use, so a map can name them; the other scenes stay reachable for scene changes.
    for (const char* sub : {"scenes", "templates", "sprites", "maps"}) {
      fs::create_directories(d / sub);
      for (const fs::path& from : {shipped / sub, mapData / sub})
        if (fs::exists(from))
          for (const auto& e : fs::directory_iterator(from))
            if (e.path().extension() != ".tmj" && e.path().extension() != ".tmx" &&
                !fs::exists(d / sub / e.path().filename()))
              fs::create_symlink(e.path(), d / sub / e.path().filename());
    }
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
  // A tile map (its header has a tile width) is read by the map reader, as the editor's XML when
  // it is written as an attribute, anything else as a scene.
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool xml = bytes.find("tilewidth=") != std::string_view::npos;
  const bool map = xml || bytes.find("\"tilewidth\"") != std::string_view::npos;
  std::error_code gone;
  fs::remove(assets() / "maps" / (xml ? "FuzzMap.tmj" : "FuzzMap.tmx"), gone);
  const fs::path file =
      !map ? assets() / "scenes" / "Fuzz.json" : assets() / "maps" / (xml ? "FuzzMap.tmx" : "FuzzMap.tmj");
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(size));

  host::Game game(project);
  host::RendererOptions view;
  view.width = 96;
  view.height = 54;
  addGameServices(game, {.input = true,
                         .physics2D = true,
                         .physics3D = true,
                         .sound = true,
                         .settings = "fuzz-settings.json",
                         .settingsInline = true,
                         .settingsFile = std::make_shared<host::MemorySettingsFile>(),
                         .renderer = view});
  try {
    game.loadSceneNow(map ? "FuzzMap" : "Fuzz");
  } catch (const host::LoadError&) {
    return 0;
  }
  for (int i = 0; i < 30 && !game.quitRequested(); ++i) game.frame(1.0f / 60.0f);
  host::Log::clear();
  return 0;
}
