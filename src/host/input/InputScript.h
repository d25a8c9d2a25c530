#pragma once
// Input scripts (`--input FILE`, docs/input.md) and the recordings that write them: one event a
// line, by frame.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Math.h"

namespace host {

/// One line of an input script or recording.
struct ScriptEvent {
  enum class Kind {
    Press,
    Release,
    Click,
    Delta,
    PointerDown,
    PointerUp,
    PointerMove,
    PadAxis,
    TouchDown,
    TouchUp,
    TouchMove,
    ScreenSize,
    Text,
    Quit
  };
  std::uint64_t frame = 0;
  Kind kind = Kind::Press;
  int key = 0;              // Press, Release (a key code or Key::padButton); PadAxis: the axis
  std::string entity;       // Click: the entity; Text: what is typed
  float value = 0;          // Delta: the frame's seconds; PadAxis: -1..1
  Vec2 point{0, 0};         // Pointer*, Touch*: pixels from the top-left corner; ScreenSize: width, height
  std::int64_t finger = 0;  // Touch*: which finger
};

/// The frame times a script may give: shorter ones would all but stop time, longer ones skip it.
inline constexpr float kMinFrameTime = 0.0001f, kMaxFrameTime = 1.0f;

/// A parsed input script (`--input FILE`); see docs/input.md for the format.
struct InputScript {
  /// Scripts larger than this are refused (a day of play by hand records far less).
  static constexpr long long kMaxScriptBytes = 64ll << 20;

  std::vector<ScriptEvent> events;  // sorted by frame, file order kept within a frame

  /// Reads a script; LoadError names the file and the line of the first bad line, or says it is
  /// not a plain file or larger than kMaxScriptBytes.
  static InputScript load(const std::filesystem::path& file);
  /// Parses script text; `source` names it in messages.
  static InputScript parse(std::string_view text, const std::string& source);
};

}  // namespace host
