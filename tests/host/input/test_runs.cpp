// The built program with --input, --record and --settings.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../../scenarios/Scenario.h"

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
  EXPECT_EQ(
      scenario::run({"--headless", "--frames", "1", "--input", script + ".missing", "--settings", settings}).status, 2);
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
  for (const char* line :
       {"\n1 dt 0.0166666675\n", "\n2 +Right\n", "\n4 dt 0.0500000007\n", "\n6 -Right\n", "\n7 click Play\n"})
    EXPECT_NE(rec.find(line), std::string::npos) << line << " missing from\n" << rec;

  auto replayed =
      scenario::run({"--headless", "--frames", "10", "--input", recording, "--settings", settings, "--report"});
  ASSERT_EQ(replayed.status, 0);
  EXPECT_EQ(replayed.report["frame"], played.report["frame"]);
  // 3 frames of 1/60 s, then 7 of 0.05 s.
  EXPECT_NEAR(replayed.report["time"].get<double>(), 3.0 / 60 + 7 * 0.05, 1e-5);
  EXPECT_EQ(replayed.report["time"], played.report["time"]);
}

TEST(Runs, AQuitLineEndsTheRunAfterItsFrameWithTheReport) {
  const auto script = scenario::tempPath("quit.txt");
  std::ofstream(script) << "2 +Right\n12 quit\n20 -Right\n";
  const auto settings = scenario::tempPath("settings.json");
  // No --frames: the script's quit ends the headless run.
  auto r = scenario::run({"--headless", "--input", script, "--settings", settings, "--report"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.report["frame"], 12);
  // --frames ends it first when it comes first.
  auto early = scenario::run({"--headless", "--frames", "5", "--input", script, "--settings", settings, "--report"});
  ASSERT_EQ(early.status, 0);
  EXPECT_EQ(early.report["frame"], 5);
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
  std::ofstream(script) << "3 click Reset Button\n4 click Reset Yes\n";  // the reset asks first
  auto r = scenario::run(
      {"--headless", "--frames", "6", "--scene", "MainMenu", "--input", script, "--settings", settings, "--report"});
  EXPECT_EQ(r.status, 0);
  ASSERT_TRUE(r.report.is_object()) << r.out;
  ASSERT_FALSE(r.report["errors"].empty());
  EXPECT_NE(r.report["errors"][0].get<std::string>().find("cannot write"), std::string::npos) << r.out;
}

namespace {

// The program's exit status and what it wrote to stderr.
struct Outcome {
  int status = -1;
  std::string err;
};

Outcome runShell(const std::string& prefix, const std::vector<std::string>& args) {
  const std::string errFile = scenario::tempPath("stderr.txt");
  std::string cmd = prefix + " " + scenario::quote(SKOKAN_BINARY);
  for (const auto& a : args) cmd += " " + scenario::quote(a);
  cmd += " </dev/null >/dev/null 2>" + scenario::quote(errFile);
  Outcome o;
  const int st = std::system(cmd.c_str());
  o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  o.err = readAll(errFile);
  return o;
}

}  // namespace

TEST(Runs, ScriptsAndRecordingsArePlainFilesOnly) {
  // Each must end at once with a message naming the file and status 2: a folder (which read as
  // an empty script), a pipe with no writer (which blocked for ever), an endless device (which
  // grew without bound), and a recording sent to a device that takes nothing (which was lost
  // while the run said 0).
  const auto folder = scenario::tempPath("scripts");
  std::filesystem::create_directories(folder);
  const auto pipe = scenario::tempPath("script.pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const auto settings = scenario::tempPath("settings.json");
  struct Case {
    const char* option;
    std::string path;
  } cases[] = {{"--input", folder},
               {"--input", pipe},
               {"--input", "/dev/zero"},
               {"--record", "/dev/full"},
               {"--record", folder}};
  for (const Case& c : cases) {
    // `timeout` turns a run that would hang into a failure instead of a stuck suite.
    auto r = runShell("timeout 20", {"--headless", "--frames", "3", c.option, c.path, "--settings", settings});
    EXPECT_EQ(r.status, 2) << c.option << " " << c.path << ": " << r.err;
    EXPECT_NE(r.err.find(c.path + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("a folder, a pipe or a device"), std::string::npos) << r.err;
  }
}

TEST(Runs, ARecordingCutShortByAFullDiskFailsTheRun) {
  // A file size limit stands in for a full disk: writes past it fail (the signal it would send
  // is ignored, as a full disk sends none).
  const auto script = scenario::tempPath("long.txt");
  {
    std::ofstream out(script);
    for (int f = 1; f < 400; f += 2) out << f << " +Right\n" << f + 1 << " -Right\n";
  }
  const auto recording = scenario::tempPath("rec.txt");
  const auto settings = scenario::tempPath("settings.json");
  auto r = runShell("trap '' XFSZ; ulimit -f 4;", {"--headless", "--frames", "400", "--input", script, "--record",
                                                   recording, "--settings", settings});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find(recording + ": the input recording could not be written whole"), std::string::npos) << r.err;
  EXPECT_LT(std::filesystem::file_size(recording), 8192u);

  // Without the limit the same run records every line and ends with 0.
  auto ok =
      runShell("", {"--headless", "--frames", "400", "--input", script, "--record", recording, "--settings", settings});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_GT(std::filesystem::file_size(recording), 2048u);
}

TEST(Runs, ANumberNoDoubleHoldsInTheSettingsIsADamagedFile) {
  // It stopped every start with status 2 and a message naming no file; now the file is kept
  // aside as any damaged one, and the game runs.
  const auto settings = scenario::tempPath("settings.json");
  std::ofstream(settings) << R"({"format": 1, "values": {"levelReached": 1e400}})";
  auto r = runShell("", {"--headless", "--frames", "2", "--settings", settings});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(settings + ".damaged-1"));
  EXPECT_NE(r.err.find(settings + ": line 1, column 42: not valid JSON (a number too large (1e400))"),
            std::string::npos)
      << r.err;
}
