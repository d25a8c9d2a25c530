#pragma once
// Runs the skokan program headless and reads its --report.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/core/Codec.h"
#include "host/core/Json.h"
#include "support/TempDir.h"

namespace scenario {

struct Run {
  int status = -1;    // exit status
  std::string out;    // standard output
  host::Json report;  // the --report object, when there is one
};

inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

/// A fresh temporary file path (not created), in a folder removed when the test program ends.
inline std::string tempPath(const std::string& name) {
  static std::vector<std::unique_ptr<testsupport::TempDir>> dirs;
  dirs.push_back(std::make_unique<testsupport::TempDir>("run"));
  return (dirs.back()->dir() / name).string();
}

inline Run run(const std::vector<std::string>& args) {
  std::string cmd = quote(SKOKAN_BINARY);
  for (const auto& a : args) cmd += " " + quote(a);
  cmd += " 2>/dev/null";
  Run r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  auto start = r.out.find('{');
  if (start != std::string::npos) r.report = host::Json::parse(r.out.substr(start), nullptr, false);
  return r;
}

}  // namespace scenario
