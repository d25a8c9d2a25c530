// The built skokan, run from the outside with the scripts of this folder.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../scenarios/Scenario.h"
#include "host/core/Json.h"
#include "host/input/InputScript.h"

namespace {

// The name is resolved against the folder compiled in as SKOKAN_TEST_DATA_DIR, so the scripts
// don't have to sit beside the binary.
std::string script(const char* name) { return (std::filesystem::path(SKOKAN_TEST_DATA_DIR) / name).string(); }

// Parsing runs with exceptions off: a missing or malformed file yields a discarded value instead
// of a throw, so callers must check is_object() before they index the result.
host::Json readSettings(const std::string& path) {
  std::ifstream in(path);
  return host::Json::parse(in, nullptr, false);
}

// Mean colour of a small square of a PNG, as 0..255 channels.
std::array<int, 3> colourAt(const std::string& png, int cx, int cy) {
  // An image that can't be loaded leaves -1 in each channel, which fails any lower bound a caller
  // sets, so a missing screenshot shows up as a failed colour check.
  std::array<int, 3> out{-1, -1, -1};
  SDL_Surface* img = IMG_Load(png.c_str());
  if (!img) return out;
  // One fixed 32-bit layout makes the shifts below hold whatever pixel format the PNG was decoded
  // to.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
  long sum[3] = {0, 0, 0};
  int n = 0;
  // The square is 7 by 7, so 49 pixels are averaged. Nothing is clamped: the centre must lie at
  // least 3 pixels inside the image on every side.
  for (int y = cy - 3; y <= cy + 3; ++y)
    for (int x = cx - 3; x <= cx + 3; ++x) {
      // The pitch is the length of a row in bytes, padding included; divided by 4 it becomes the
      // step in pixels from one row to the next.
      Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
      sum[0] += (p >> 16) & 0xFF;
      sum[1] += (p >> 8) & 0xFF;
      sum[2] += p & 0xFF;
      ++n;
    }
  SDL_FreeSurface(s);
  SDL_FreeSurface(img);
  for (int i = 0; i < 3; ++i) out[i] = static_cast<int>(sum[i] / n);
  return out;
}

// Two separate processes run from frame 0 with the same settings path: after 60 frames the title
// card must still be up, and after 200 the menu must have followed without any input.
TEST(Program, StartsAtTheTitleCardAndReachesTheMainMenu) {
  auto settings = scenario::tempPath("settings.json");
  auto early = scenario::run({"--headless", "--frames", "60", "--report", "--settings", settings});
  ASSERT_EQ(early.status, 0) << early.out;
  EXPECT_EQ(early.report["scene"], "Start");
  auto r = scenario::run({"--headless", "--frames", "200", "--report", "--settings", settings});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.report["scene"], "MainMenu");
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
}

TEST(Program, ScriptedClicksGoFromTheMenuIntoLevel01) {
  auto settings = scenario::tempPath("settings.json");
  auto r = scenario::run({"--headless", "--frames", "360", "--report", "--settings", settings, "--input",
                          script("menu_to_level01.input")});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.report["scene"], "Level01");
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
}

// Checks one run three ways: no faults in the report, the progress written to the settings file,
// and the panel visible in the screenshot.
TEST(Program, AScriptedRunFromLevel01ReachesTheGoal) {
  auto settings = scenario::tempPath("settings.json");
  auto shot = scenario::tempPath("goal.png");
  auto r = scenario::run({"--headless", "--scene", "Level01", "--frames", "1040", "--report", "--settings", settings,
                          "--input", script("level01_to_goal.input"), "--screenshot", shot});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
  host::Json saved = readSettings(settings);
  ASSERT_TRUE(saved.is_object()) << settings;
  // Reaching the goal of Level01 must store 2. A missing key reads as 0 and so fails here too.
  EXPECT_EQ(saved["values"].value("levelReached", 0), 2) << saved.dump();
  // The level-complete panel covers the middle of the screen with its cream card.
  auto c = colourAt(shot, 480, 100);
  // Lower bounds alone are enough for a pale cream, and the lowest one is for blue. The -1 of an
  // unreadable picture fails all three.
  EXPECT_GT(c[0], 230);
  EXPECT_GT(c[1], 220);
  EXPECT_GT(c[2], 190);
}

}  // namespace

namespace {

// The program's standard error and exit status (the scenario runner drops what it says there).
std::pair<int, std::string> runForMessage(const std::vector<std::string>& args) {
  std::string cmd = scenario::quote(SKOKAN_BINARY);
  for (const auto& a : args) cmd += " " + scenario::quote(a);
  // The order of the redirections matters: standard error is first pointed at the pipe, then
  // standard output alone is thrown away. Swapped, both would end in /dev/null and the message
  // would be lost.
  cmd += " 2>&1 >/dev/null";
  std::string err;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {-1, ""};
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) err.append(buf.data(), n);
  // The pipe is read to its end before this call, so the child can't be stuck writing to a full
  // pipe while pclose waits for it.
  const int st = pclose(p);
  // Only a normal exit carries a status. Anything else gives -1, as a failed popen does, and can't
  // be mistaken for the expected 2.
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, err};
}

}  // namespace

// The first run leaves a ghost and a replay in folders beside the settings file, and the later
// steps build on them: the replay is played back, then its header is altered and it is offered
// again in two ways. The settings path must therefore stay the same throughout.
TEST(Program, ReplayPlaysTheBestRunToTheGoalAtItsFrameAndRefusesAnotherVersions) {
  auto settings = scenario::tempPath("settings.json");
  auto first = scenario::run({"--headless", "--scene", "Level01", "--frames", "1100", "--report", "--settings",
                              settings, "--input", script("level01_to_goal.input")});
  ASSERT_EQ(first.status, 0) << first.out;
  // This has to hold before going on, since the goal frame read next is the yardstick for the
  // replay.
  ASSERT_TRUE(first.report["run"]["finished"].get<bool>()) << first.report.dump(2);
  const auto goal = first.report["run"]["goalFrame"].get<std::uint64_t>();
  const auto folder = std::filesystem::path(settings).parent_path();
  EXPECT_LT(std::filesystem::file_size(folder / "ghosts" / "Level01.ghost"), 20u * 1024);

  // Headless without --frames, the replay ends a second after its goal.
  auto replay = scenario::run({"--headless", "--replay", "Level01", "--report", "--settings", settings});
  ASSERT_EQ(replay.status, 0) << replay.out;
  EXPECT_TRUE(replay.report["run"]["replay"].get<bool>());
  EXPECT_TRUE(replay.report["run"]["finished"].get<bool>());
  EXPECT_EQ(replay.report["run"]["goalFrame"].get<std::uint64_t>(), goal);
  EXPECT_EQ(replay.report["run"]["recordedGoalFrame"].get<std::uint64_t>(), goal);
  // A second is 60 frames, so a goal at frame 900 would end the replay at frame 960.
  EXPECT_EQ(replay.report["frame"].get<std::uint64_t>(), goal + 60);
  EXPECT_EQ(replay.report["faults"], 0);

  // The same file with another version in its header: refused, whether as a replay or a script.
  std::ifstream in(folder / "replays" / "Level01.replay");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string mark = "#@ skokan ";
  const auto at = text.find(mark);
  ASSERT_NE(at, std::string::npos) << text;
  // Replaces from the mark up to, but not including, the line break, so just this header line
  // changes and the recorded input stays as it was.
  text.replace(at, text.find('\n', at) - at, mark + "0.0.1-other");
  {
    // The inner block closes the stream, which flushes the altered text to disk before the next
    // process opens it.
    std::ofstream out(folder / "replays" / "Level01.replay", std::ios::trunc);
    out << text;
  }
  auto [status, said] = runForMessage({"--headless", "--replay", "Level01", "--settings", settings});
  EXPECT_EQ(status, 2);
  EXPECT_NE(said.find("recorded by skokan 0.0.1-other"), std::string::npos) << said;
  EXPECT_NE(said.find("Level01.replay"), std::string::npos) << said;
  // Given as a plain input script, the file is named by its full path and no settings are passed,
  // so the refusal must come from its header.
  auto [status2, said2] =
      runForMessage({"--headless", "--scene", "Level01", "--input", (folder / "replays" / "Level01.replay").string()});
  EXPECT_EQ(status2, 2);
  EXPECT_NE(said2.find("recorded by skokan 0.0.1-other"), std::string::npos) << said2;

  // A level with no run kept, and a recording that names the version and its first scene.
  auto [status3, said3] = runForMessage({"--headless", "--replay", "Level04", "--settings", settings});
  EXPECT_EQ(status3, 2);
  EXPECT_NE(said3.find("no best run kept"), std::string::npos) << said3;
  auto recording = scenario::tempPath("session.input");
  auto rec = scenario::run({"--headless", "--scene", "Level02", "--frames", "5", "--record", recording});
  ASSERT_EQ(rec.status, 0);
  auto recorded = host::InputScript::load(recording);
  // Only presence is checked, so the test needs no change when the program's version does.
  EXPECT_FALSE(recorded.headerValue("skokan").empty());
  EXPECT_EQ(recorded.headerValue("level"), "Level02");
}
