#pragma once
// The skokan program: reads the command line, builds the game with its services, and runs it
// in a window or headless.

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "app/Options.h"

namespace host {
class Game;
class SceneWatcher;
}  // namespace host

namespace app {

class FrameRateDisplay;

/// Runs the program; returns the exit status (0 clean, 2 bad arguments or unreadable data).
int run(int argc, char** argv);
/// Runs with parsed options.
int run(const Options& options);

/// A started game and its frame clock: the desktop loop and the browser's both call step().
struct Session {
  using Clock = std::chrono::steady_clock;
  Session(const Options& options, std::unique_ptr<host::Game> game);
  ~Session();

  /// Runs one frame (events, ticks, drawing); false once the run is over (frame count reached or
  /// the game quit).
  bool step();
  /// Writes the screenshot and the report asked for; returns the exit status.
  int finish();

  Options o;
  std::unique_ptr<host::Game> game;
  std::string assets, assetsFrom;  // the assets folder and how it was found, for the report
  bool fixedStep;
  float dt;
  Clock::time_point last;
  Clock::time_point started;
  long n = 0;  // frames run
  std::unique_ptr<FrameRateDisplay> frameRate;
  std::unique_ptr<host::SceneWatcher> watcher;  // --watch: reloads the scene when its files change
  std::unique_ptr<std::ofstream> trace;         // --trace: one JSON line a frame
  bool frameRateOption = false;                 // the options' frame-rate switch as last seen
  std::uint64_t optionsSeen = 0;                // the options' change count as last seen
};

}  // namespace app
