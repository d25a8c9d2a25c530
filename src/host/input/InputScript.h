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
    Quit,
    Unfocus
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
  /// The header: `#@ NAME VALUE` lines (the game's version, the level, what the run started
  /// with). Older readers take them for comments. Names in file order; a name given twice keeps
  /// its last value.
  std::vector<std::pair<std::string, std::string>> header;

  /// The header's value of a name, or empty when the script has none.
  std::string headerValue(std::string_view name) const;
  /// Sets (or adds) a header value.
  void setHeader(const std::string& name, const std::string& value);
  /// The script as text: the header lines, then a line per event (the format load reads).
  std::string text() const;
  /// One event as a script line, without the frame ("+Space", "click Play 1", "dt 0.0166").
  static std::string eventText(const ScriptEvent& e);

  /// Reads a script; LoadError names the file and the line of the first bad line, or says it is
  /// not a plain file or larger than kMaxScriptBytes.
  static InputScript load(const std::filesystem::path& file);
  /// Parses script text; `source` names it in messages.
  static InputScript parse(std::string_view text, const std::string& source);
};

}  // namespace host
