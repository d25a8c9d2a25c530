#pragma once
// The host services a game runs on, added by one function in one order: input, physics 2D,
// physics 3D, sound, settings store, renderer. The program, the tests, the benchmarks and the
// fuzz targets all build their games through it (the game's own services go on top, in
// makeGame: src/flow/GameSetup.h). A service not asked for is not added, so a test of a few
// components runs on what they use.
//
//   host::addServices(game, {.input = true, .physics2D = true, .settings = dir / "settings.json"});

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "host/render/Renderer.h"

namespace host {

class Game;
class SettingsFile;

struct Services {
  /// Input: keys and scripted input; with inputDevices also the window's keyboard, mouse,
  /// touch and gamepads. A script (--input) and a recording (--record) are optional.
  bool input = false;
  bool inputDevices = false;
  std::optional<std::filesystem::path> inputScript{};
  std::optional<std::filesystem::path> inputRecord{};
  /// The game's version: a script whose `#@ skokan` header names another is refused (LoadError),
  /// and a recording starts with that header and the `#@ level` it starts in.
  std::string version{};
  std::string firstScene{};
  bool physics2D = false;
  bool physics3D = false;
  /// Sound from the project's assets/sounds, mixed on the loopback device unless soundDevice.
  bool sound = false;
  bool soundDevice = false;
  /// The settings store in this file; none when not given.
  std::optional<std::filesystem::path> settings{};
  /// Each change written within the call that made it (no writer thread), then
  /// onSettingsWritten: the browser's store, copied to the page's storage after each write.
  bool settingsInline = false;
  std::function<void()> onSettingsWritten{};
  /// Where the store keeps its file: the disk at `settings` unless given (a file in memory, for
  /// fuzzing).
  std::shared_ptr<SettingsFile> settingsFile{};
  /// The renderer, on a window or off screen; none when not given.
  std::optional<RendererOptions> renderer{};
};

/// Adds the services asked for to a game that has none yet. Throws what a service throws when
/// it cannot start (a LoadError for an unreadable input script, std::runtime_error for a
/// missing video device ...).
void addServices(Game& game, const Services& services);

}  // namespace host
