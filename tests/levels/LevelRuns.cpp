// Each late level played by the real program from its start, as a new run, with its own script
// to the goal; and the last level on through the winner screen back to the main menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../scenarios/Scenario.h"
#include "host/core/Json.h"

namespace {

std::string script(const std::string& name) { return std::string(SKOKAN_TEST_DATA_DIR) + "/" + name; }

host::Json readStore(const std::string& path) {
  std::ifstream in(path);
  host::Json j = host::Json::parse(in, nullptr, false);
  return j.is_object() && j.contains("values") ? j["values"] : host::Json::object();
}

// tools/make_campaign.py writes '#@ FRAME SCENE' lines into the scripts it makes: a run stopped
// at FRAME shows SCENE. A level script's '#! done FRAME' says by which frame its goal is reached.
struct Stop {
  int frames;
  std::string scene;
};

std::vector<Stop> stopsIn(const std::string& name) {
  std::vector<Stop> stops;
  std::ifstream in(script(name));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("#@ ", 0) != 0) continue;
    std::istringstream fields(line.substr(3));
    Stop s;
    if (fields >> s.frames >> s.scene) stops.push_back(s);
  }
  return stops;
}

// The '#! done' frame of a level script, or 120 frames after its last line.
int doneFrame(const std::string& name) {
  std::ifstream in(script(name));
  std::string line;
  int last = 0;
  while (std::getline(in, line)) {
    if (line.rfind("#! done ", 0) == 0) return std::stoi(line.substr(8));
    if (!line.empty() && line[0] != '#') last = std::stoi(line);
  }
  return last + 120;
}

scenario::Run play(const std::string& name, int frames, const std::string& store, const char* scene = nullptr) {
  std::vector<std::string> args = {"--headless", "--frames",   std::to_string(frames), "--window", "320x180",
                                   "--input",    script(name), "--settings",           store,      "--report"};
  if (scene) args.insert(args.end(), {"--scene", scene});
  return scenario::run(args);
}

struct LevelCase {
  const char* scene;
  int levelToUnlock;
};

class LateLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LateLevel, ItsScriptReachesTheGoalWithEveryLife) {
  const LevelCase& c = GetParam();
  const std::string store = scenario::tempPath("settings.json");
  const std::string name = std::string(c.scene) + ".input";
  auto r = play(name, doneFrame(name), store, c.scene);
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(r.report.is_object()) << r.out;
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
  EXPECT_EQ(r.report["scene"], c.scene);
  EXPECT_EQ(r.report["counters"]["live"], 5) << "a life was lost on the way";
  EXPECT_GT(r.report["counters"]["score"].get<int>(), 0) << "no cherry picked on the way";

  // The goal was reached: the level-complete panel is up and the progress is stored.
  bool completePanel = false;
  for (const auto& panel : r.report["panels"])
    completePanel |= panel.get<std::string>().rfind("Level Complete", 0) == 0;
  EXPECT_TRUE(completePanel) << r.report["panels"].dump();
  const host::Json values = readStore(store);
  ASSERT_TRUE(values.contains("levelReached")) << values.dump(2);
  EXPECT_EQ(values["levelReached"], c.levelToUnlock);
  EXPECT_EQ(values["PlayerScore"], r.report["counters"]["score"]);
}

INSTANTIATE_TEST_SUITE_P(Levels, LateLevel,
                         ::testing::Values(LevelCase{"Level05", 6}, LevelCase{"Level06", 7}, LevelCase{"Level07", 7}),
                         [](const auto& levelCase) { return std::string(levelCase.param.scene); });

// A pit costs one life, not the run: a hopper that only runs right falls into the level's first
// pit, drowns in the water at its bottom and starts again where the run began (no flag on the
// way), with one life less, in the same level.
TEST(Pits, AFallIntoTheFirstPitCostsOneLifeAndRestartsTheLevel) {
  for (const char* level : {"Level03", "Level04", "Level05"}) {
    SCOPED_TRACE(level);
    const std::string store = scenario::tempPath("settings.json");
    auto r = play("run_into_first_pit.input", 600, store, level);
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(r.report.is_object()) << r.out;
    EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
    EXPECT_EQ(r.report["scene"], level) << "the run went on in the level";
    EXPECT_EQ(r.report["counters"]["live"], 4);
    const host::Json at = r.report["player"]["position"];
    EXPECT_NEAR(at[0].get<float>(), -5.0f, 0.01f) << at.dump();
    EXPECT_NEAR(at[1].get<float>(), 0.7f, 0.01f) << at.dump();
  }
}

// The demo level shows test-room texts (the frame-rate label, the power-up log and count) over
// its play. Once the level-complete panel is up, in either layout, nothing of the HUD or of
// the GUI may be drawn over the panel: everything drawn after the first panel box is part of
// a panel, and nothing outside the panels that overlaps one comes after it.
TEST(PanelLayers, NoHudOrTestTextLiesOverTheLevelCompletePanelInEitherLayout) {
  for (const char* window : {"960x540", "540x960"}) {
    SCOPED_TRACE(window);
    const std::string store = scenario::tempPath("settings.json");
    const std::string name = "Level07.input";
    auto r = scenario::run({"--headless", "--frames", std::to_string(doneFrame(name) + 30), "--window", window,
                            "--input", script(name), "--settings", store, "--scene", "Level07", "--report",
                            "--screenshot", scenario::tempPath("complete.png")});
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(r.report.is_object()) << r.out;
    const host::Json& drawn = r.report["drawn"];
    ASSERT_TRUE(drawn.is_array()) << r.report.dump(2);
    auto overlap = [](const host::Json& a, const host::Json& b) {
      const float ax = a[0], ay = a[1], aw = a[2], ah = a[3], bx = b[0], by = b[1], bw = b[2], bh = b[3];
      return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
    };
    bool complete = false, hudText = false;
    std::vector<const host::Json*> panels;
    for (const host::Json& box : drawn) {
      const std::string who = box["name"];
      if (box["layer"] == "panel") {
        complete |= who.rfind("Level Complete", 0) == 0;
        panels.push_back(&box);
        continue;
      }
      hudText |= who == "Frame Rate" || who == "(gui)";
      for (const host::Json* p : panels)
        EXPECT_FALSE(overlap(box["rect"], (*p)["rect"])) << who << " is drawn over " << (*p)["name"];
    }
    EXPECT_TRUE(complete) << "the level-complete panel is not up: " << drawn.dump();
    EXPECT_TRUE(hudText) << "the test texts were not drawn at all: " << drawn.dump();
  }
}

TEST(WinnerScreen, FollowsTheLastLevelAndLeadsBackToTheMenuWithTheHighScore) {
  const std::vector<Stop> stops = stopsIn("winner.input");
  ASSERT_EQ(stops.size(), 3u) << "winner.input lost its '#@' stops: run tools/make_campaign.py";
  // The level's end, the winner screen with the run's counters carried and play switched off,
  // then its Menu button: the counters reset, the main menu takes the run's score as the high
  // score under the menu's name.
  int score = -1;
  for (const Stop& s : stops) {
    SCOPED_TRACE(s.scene);
    const std::string store = scenario::tempPath("settings.json");
    auto r = play("winner.input", s.frames, store, "Level07");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(r.report.is_object()) << r.out;
    EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
    EXPECT_EQ(r.report["scene"], s.scene);
    EXPECT_EQ(r.report["counters"]["live"], 5);
    const host::Json values = readStore(store);
    if (s.scene == "Level07") {
      score = r.report["counters"]["score"].get<int>();
      EXPECT_GT(score, 0);
    } else if (s.scene == "Winner") {
      EXPECT_EQ(r.report["counters"]["score"], score);
    } else {
      EXPECT_EQ(r.report["counters"]["score"], 0);
      EXPECT_EQ(values["levelReached"], 7);
      EXPECT_EQ(values["PlayerScore"], score);
      EXPECT_EQ(values["HighScore"], score);
      EXPECT_EQ(values["HightScoreName"], "Hopper");
      EXPECT_EQ(values["ScoreName"], "Run Counters");
    }
  }
}

// The whole game as one run from the first scene. Stopping the same script at a later frame
// each time shows where the run stands: each level still running just before its Next click
// (its goal reached, lives and score carried), then the winner screen, then the main menu.
TEST(Campaign, PlaysEveryLevelInOrderThroughTheWinnerScreenBackToTheMenu) {
  const std::vector<Stop> stops = stopsIn("campaign.input");
  // Seven levels, the winner screen and the main menu.
  ASSERT_EQ(stops.size(), 9u) << "campaign.input lost its '#@' stops: run tools/make_campaign.py";
  int lastScore = 0;
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
    const Stop& s = stops[i];
    SCOPED_TRACE(s.scene);
    const std::string store = scenario::tempPath("settings.json");
    auto r = play("campaign.input", s.frames, store);
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(r.report.is_object()) << r.out;
    EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
    EXPECT_EQ(r.report["scene"], s.scene);
    EXPECT_EQ(r.report["counters"]["live"], 5);
    const int score = r.report["counters"]["score"].get<int>();
    if (s.scene == "Winner") {
      EXPECT_EQ(score, lastScore) << "the winner screen shows the run's score";
    } else {
      EXPECT_GT(score, lastScore) << "no cherry on the way, or the score was not carried";
      // The goal stored the progress: the level after it is open, the run's score kept.
      const host::Json values = readStore(store);
      EXPECT_EQ(values["levelReached"], std::min<int>(static_cast<int>(i) + 2, 7));
      EXPECT_EQ(values["PlayerScore"], score);
    }
    lastScore = score;
  }

  const Stop& end = stops.back();
  ASSERT_EQ(end.scene, "MainMenu");
  const std::string store = scenario::tempPath("settings.json");
  auto r = play("campaign.input", end.frames, store);
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(r.report.is_object()) << r.out;
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
  EXPECT_EQ(r.report["scene"], "MainMenu");
  EXPECT_EQ(r.report["counters"]["live"], 5);
  EXPECT_EQ(r.report["counters"]["score"], 0);
  const host::Json values = readStore(store);
  EXPECT_EQ(values["levelReached"], 7);
  EXPECT_EQ(values["PlayerScore"], lastScore);
  EXPECT_EQ(values["HighScore"], lastScore);
}

}  // namespace
