/*
 * Keeps log lines in one process-wide deque and prints them to stderr as they arrive. The three
 * level helpers all go through write, which stores first and filters afterwards, so a quiet run or
 * a raised print level still leaves the line for lines and contains.
 */
#include "host/core/Log.h"

#include <cstdio>

namespace host {
namespace {
std::deque<LogLine>& store() {
  static std::deque<LogLine> lines;
  return lines;
}
LogLevel gPrintLevel = LogLevel::Info;
bool gQuiet = false;
}  // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
  auto& lines = store();
  lines.push_back({level, std::string(text)});
  // Drops the oldest line once the count passes kKept: the 2001st pushes out the first.
  if (lines.size() > kKept) lines.pop_front();
  if (gQuiet || level < gPrintLevel) return;
  const char* prefix = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
  // A string_view need not end in a null, so its length goes along as the precision.
  std::fprintf(stderr, "%s: %.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

const std::deque<LogLine>& Log::lines() { return store(); }

bool Log::contains(std::string_view text) {
  for (const auto& l : store())
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

void Log::clear() { store().clear(); }
void Log::setPrintLevel(LogLevel level) { gPrintLevel = level; }
void Log::setQuiet(bool quiet) { gQuiet = quiet; }

}  // namespace host
