// Whole runs that turn the screen and toggle the frame-rate window, as a player would.

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "Scenario.h"

namespace {

std::string script(const std::string& text) {
  std::string path = scenario::tempPath("play.input");
  std::ofstream(path) << text;
  return path;
}

/// Width and height from a PNG's header (big-endian, after the signature and the chunk head).
std::pair<int, int> pictureSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return {0, 0};
  auto be = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
  return {be(16), be(20)};
}

TEST(ScreenRun, AScriptedSizeTurnsTheScreenMidRun) {
  // Upright at frame 30, sideways again at 60, square at 90: the report and the picture follow.
  const std::string input = script("30 size 540x960\n60 size 960x540\n90 size 700x700\n");
  struct Case {
    int frames, w, h;
  } cases[] = {{29, 960, 540}, {30, 540, 960}, {75, 960, 540}, {100, 700, 700}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    const std::string shot = scenario::tempPath("shot.png");
    auto r = scenario::run({"--headless", "--scene", "CameraLab", "--frames", std::to_string(c.frames), "--input",
                            input, "--report", "--screenshot", shot});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.report["screen"]["width"], c.w);
    EXPECT_EQ(r.report["screen"]["height"], c.h);
    EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
    EXPECT_EQ(pictureSize(shot), std::make_pair(c.w, c.h));
  }
}

TEST(ScreenRun, AWindowTakesAScriptedResizeBeforeThatFrame) {
  // A real window (on SDL's dummy video device in tests): the frame that asks for the size
  // already runs at it, and a windowed run reports the frame rate it reached.
  const std::string input = script("20 size 540x960\n");
  for (auto [frames, w, h] : {std::tuple{19, 960, 540}, std::tuple{20, 540, 960}}) {
    SCOPED_TRACE(frames);
    auto r = scenario::run({"--scene", "CameraLab", "--frames", std::to_string(frames), "--input", input, "--report"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.report["screen"]["width"], w);
    EXPECT_EQ(r.report["screen"]["height"], h);
    EXPECT_TRUE(r.report["measuredFrameRate"].is_number());
    EXPECT_EQ(r.report["faults"], 0);
  }
}

TEST(ScreenRun, TheTargetFrameRateIsReported) {
  // The camera room asks for 500 frames a second; the first scene keeps the project's 60.
  auto lab = scenario::run({"--headless", "--scene", "CameraLab", "--frames", "2", "--report"});
  EXPECT_EQ(lab.report["targetFrameRate"], 500);
  auto start = scenario::run({"--headless", "--frames", "2", "--report", "--settings", scenario::tempPath("s.json")});
  EXPECT_EQ(start.report["targetFrameRate"], 60);
}

TEST(ScreenRun, F2ShowsAndHidesTheFrameRateWindowInAnyScene) {
  struct Case {
    const char* scene;
    const char* keys;
    bool shown;
  } cases[] = {
      {"CameraLab", "", false},  // off by default
      {"CameraLab", "5 +F2\n6 -F2\n", true},
      {"CameraLab", "5 +F2\n6 -F2\n10 +F2\n11 -F2\n", false},
      {"Level01", "5 +F2\n6 -F2\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.keys);
    auto r = scenario::run({"--headless", "--scene", c.scene, "--frames", "20", "--input", script(c.keys), "--report",
                            "--settings", scenario::tempPath("s.json")});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.report["frameRateWindow"], c.shown);
    EXPECT_EQ(r.report["faults"], 0);
  }
}

}  // namespace
