#pragma once
// The host log: information, warning and error lines, written to stderr and kept in memory
// (the most recent lines) so tests and the run report can read them.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace host {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void info(std::string_view text);
  static void warning(std::string_view text);
  static void error(std::string_view text);
  static void write(LogLevel level, std::string_view text);

  /// The most recent lines, oldest first (at most kKept).
  static const std::deque<LogLine>& lines();
  /// True when some kept line contains the text.
  static bool contains(std::string_view text);
  static void clear();
  /// Lines below this level are kept but not printed (default Info: everything printed).
  static void setPrintLevel(LogLevel level);
  /// Stops printing entirely (tests that expect errors).
  static void setQuiet(bool quiet);

  static constexpr std::size_t kKept = 2000;
};

}  // namespace host
