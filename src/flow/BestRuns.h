#pragma once
// Best runs: each level's best time, score and cherries in the settings store, its best run
// kept as a ghost (flow/GhostTrack.h) and as a replay of its input in the data folder, and the
// run log, the game's record of the level run under way.
//
// The time of a run is counted in physics ticks (60 a second) while the hopper can move: from
// the end of the start panel to the goal, through lost lives and restarts at checkpoints
// (their panels not counted). Keys in the store: "best.LEVEL.time" (ticks), "best.LEVEL.score"
// and "best.LEVEL.cherries"; stores without them read as levels never finished.
//
// A replay is an input script (docs/input.md) with a header:
//   #@ skokan VERSION           the game's version that ran it; another version refuses it
//   #@ level LEVEL              the level it starts in
//   #@ start live 5 score 0 x -5 y 0.7 checkpoint 0 difficulty 3 coyote 0 buffer 0
//   #@ keys Jump=Space Left=Left,A ...   the bindings it was played with
//   #@ time TICKS               the run's time
//   #@ goal FRAME               the frame (from the level's first) in which the goal was reached
// Its frames count from the level's first frame, so `skokan --scene LEVEL --input FILE` plays
// it as well as `skokan --replay LEVEL`.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "flow/GhostTrack.h"
#include "host/core/Component.h"
#include "host/core/Registry.h"
#include "host/input/InputScript.h"

namespace host {
class Game;
class SettingsStore;
}  // namespace host

namespace bestrun {

/// The version written into ghosts and replays, and the only one whose replays play.
const char* gameVersion();

struct LevelBest {
  int ticks = 0;      // 0: never finished
  int score = -1;     // -1: none kept
  int cherries = -1;  // -1: none kept
};
LevelBest load(const host::SettingsStore& store, const std::string& level);
std::string timeKey(const std::string& level);
std::string scoreKey(const std::string& level);
std::string cherriesKey(const std::string& level);

/// The folder of the settings file: ghosts/ and replays/ live there.
std::filesystem::path dataFolder(const host::SettingsStore& store);
std::filesystem::path ghostFile(const std::filesystem::path& folder, const std::string& level);
std::filesystem::path replayFile(const std::filesystem::path& folder, const std::string& level);

/// "0:17.45" for a number of ticks of `step` seconds (hundredths rounded down).
std::string formatTime(int ticks, float step);

}  // namespace bestrun

/// What a level run starts from: the run counters and the player's options that steer the
/// hopper. A replay puts them back so the run plays out as it did.
struct RunStart {
  int live = 5;
  int score = 0;
  float x = -5.0f, y = 0.7f;
  int checkpointScore = 0;
  float difficult = 0;
  bool coyote = false, buffer = false;
  std::map<std::string, std::vector<std::string>> bindings;  // action -> key names

  std::string headerText() const;  // the "start" header value
  std::string keysText() const;    // the "keys" header value
  /// Reads the two header values; false (with `why`) for a damaged one.
  bool parse(const std::string& start, const std::string& keys, std::string& why);
};

/// A replay file read and checked.
struct Replay {
  enum class Refusal { None, Missing, Damaged, OtherVersion, OtherLevel };

  host::InputScript script;
  std::string level;
  RunStart start;
  int ticks = 0;
  std::uint64_t goalFrame = 0;

  /// Reads a replay; nullopt with `refusal` and `why` (naming the file) when it is missing,
  /// damaged, from another version of the game, or of another level than `level` (when given).
  static std::optional<Replay> load(const std::filesystem::path& file, const std::string& level, Refusal& refusal,
                                    std::string& why);
  /// The script with its header, ready to write.
  std::string text() const;
};

/// The run log: the level run under way (kept across the reloads of restarts) and the replay
/// being played. One per game, on an entity of its own kept across scene loads; the level's
/// BestRun and the level manager write it, the report reads it.
class RunLog : public host::Component {
 public:
  static void describe(host::TypeBuilder<RunLog>& t);
  void onCreate() override;

  /// The game's run log, made on first use.
  static RunLog& of(host::Game& game);

  // The run under way.
  std::string level;
  std::uint64_t startFrame = 0;  // the frame before the level's first
  int ticks = 0;                 // the run timer
  bool finished = false;
  std::uint64_t finishFrame = 0;  // frames from the level's first to the goal's, when finished
  bool restartPending = false;    // the level reloads for a restart: the run goes on
  RunStart start;
  GhostTrack track;  // the hopper's path so far

  // The replay playing, if any.
  bool replay = false;
  std::string replayLevel;
  std::optional<RunStart> pendingStart;  // put into the run counters when its level loads
  std::uint64_t replayGoalFrame = 0;
  int replayTicks = 0;

  /// The level's manager says the level is done.
  void completed();
  /// Plays a replay: its level loads with its start, its input steers. `offset`: the frame
  /// before the level's first (the current frame when the level loads at the end of it, 0
  /// when it loads before the first frame).
  void playReplay(Replay r, std::uint64_t offset);
  /// Ends a replay (its input stops; the player's own bindings return).
  void endReplay();
};
