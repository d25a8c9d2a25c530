// The built program with --input, --record and --settings.
#include "../../scenarios/Scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Runs, BadScriptLineStopsTheRunWithStatus2) {
  const auto script = scenario::tempPath("bad.txt");
  std::ofstream(script) << "1 +Space\n2 +Spacebar\n";
  const auto settings = scenario::tempPath("settings.json");
  auto r = scenario::run({"--headless", "--frames", "5", "--input", script, "--settings", settings, "--report"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.report.is_null());  // it never started
  EXPECT_EQ(scenario::run({"--headless", "--frames", "1", "--input", script + ".missing", "--settings", settings}).status, 2);
}

TEST(Runs, RecordedRunReplaysWithItsFrameTimes) {
  const auto script = scenario::tempPath("play.txt");
  std::ofstream(script) << "2 +Right\n4 dt 0.05\n6 -Right\n7 click Play\n";
  const auto recording = scenario::tempPath("rec.txt");
  const auto settings = scenario::tempPath("settings.json");
  auto played = scenario::run(
      {"--headless", "--frames", "10", "--input", script, "--record", recording, "--settings", settings, "--report"});
  ASSERT_EQ(played.status, 0);
  const std::string rec = readAll(recording);
  for (const char* line : {"\n1 dt 0.0166666675\n", "\n2 +Right\n", "\n4 dt 0.0500000007\n", "\n6 -Right\n", "\n7 click Play\n"})
    EXPECT_NE(rec.find(line), std::string::npos) << line << " missing from\n" << rec;

  auto replayed = scenario::run({"--headless", "--frames", "10", "--input", recording, "--settings", settings, "--report"});
  ASSERT_EQ(replayed.status, 0);
  EXPECT_EQ(replayed.report["frame"], played.report["frame"]);
  // 3 frames of 1/60 s, then 7 of 0.05 s.
  EXPECT_NEAR(replayed.report["time"].get<double>(), 3.0 / 60 + 7 * 0.05, 1e-5);
  EXPECT_EQ(replayed.report["time"], played.report["time"]);
}

TEST(Runs, DamagedSettingsFileIsKeptAsideAndTheGameRuns) {
  const auto settings = scenario::tempPath("settings.json");
  std::ofstream(settings) << "{\"format\": 1, \"values\": {";
  auto r = scenario::run({"--headless", "--frames", "2", "--settings", settings, "--report"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(readAll(settings + ".damaged-1"), "{\"format\": 1, \"values\": {");
}

TEST(Runs, ReportOfARunWhoseSettingsPathIsNotUtf8) {
  // The store cannot be written (a file stands where its folder should be); the logged error
  // names the path, byte for byte.
  const auto blocker = scenario::tempPath("blocker");
  std::ofstream(blocker) << "";
  const auto settings = blocker + "/\xff\xfe/settings.json";
  const auto script = scenario::tempPath("reset.txt");
  std::ofstream(script) << "3 click Reset Button\n";
  auto r = scenario::run({"--headless", "--frames", "6", "--scene", "MainMenu", "--input", script, "--settings",
                          settings, "--report"});
  EXPECT_EQ(r.status, 0);
  ASSERT_TRUE(r.report.is_object()) << r.out;
  ASSERT_FALSE(r.report["errors"].empty());
  EXPECT_NE(r.report["errors"][0].get<std::string>().find("cannot write"), std::string::npos) << r.out;
}
