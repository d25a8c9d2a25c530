// Each late level played by the real program from its start, as a new run, with its own script
// to the goal; and the last level on through the winner screen back to the main menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../scenarios/Scenario.h"

namespace {

std::string script(const std::string& name) { return std::string(SKOKAN_TEST_DATA_DIR) + "/" + name; }

host::Json readStore(const std::string& path) {
  std::ifstream in(path);
  host::Json j = host::Json::parse(in, nullptr, false);
  return j.is_object() && j.contains("values") ? j["values"] : host::Json::object();
}

struct LevelCase {
  const char* scene;
  int levelToUnlock;
};

class LateLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LateLevel, ItsScriptReachesTheGoalWithEveryLife) {
  const LevelCase& c = GetParam();
  const std::string store = scenario::tempPath("settings.json");
  auto r = scenario::run({"--headless", "--scene", c.scene, "--frames", "1100", "--window", "320x180", "--input",
                          script(std::string(c.scene) + ".input"), "--settings", store, "--report"});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(r.report.is_object()) << r.out;
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
  EXPECT_EQ(r.report["scene"], c.scene);
  EXPECT_EQ(r.report["counters"]["live"], 5) << "a life was lost on the way";
  EXPECT_GT(r.report["counters"]["score"].get<int>(), 0) << "no cherry picked on the way";

  // The goal was reached: the level-complete panel is up and the progress is stored.
  const host::Json values = readStore(store);
  ASSERT_TRUE(values.contains("levelReached")) << values.dump(2);
  EXPECT_EQ(values["levelReached"], c.levelToUnlock);
  EXPECT_EQ(values["PlayerScore"], r.report["counters"]["score"]);
}

INSTANTIATE_TEST_SUITE_P(Levels, LateLevel,
                         ::testing::Values(LevelCase{"Level05", 6}, LevelCase{"Level06", 7}, LevelCase{"Level07", 7}),
                         [](const auto& levelCase) { return std::string(levelCase.param.scene); });

TEST(WinnerScreen, FollowsTheLastLevelAndLeadsBackToTheMenuWithTheHighScore) {
  // Stop on the winner screen first: the run's counters came through, play is switched off.
  {
    const std::string store = scenario::tempPath("settings.json");
    auto r = scenario::run({"--headless", "--scene", "Level07", "--frames", "1180", "--window", "320x180", "--input",
                            script("winner.input"), "--settings", store, "--report"});
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(r.report.is_object()) << r.out;
    EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
    EXPECT_EQ(r.report["scene"], "Winner");
    EXPECT_EQ(r.report["counters"]["live"], 5);
    EXPECT_EQ(r.report["counters"]["score"], 55);
  }
  // Then its Menu button: the counters are reset, the main menu opens and takes the run's score
  // as the high score under the menu's name.
  const std::string store = scenario::tempPath("settings.json");
  auto r = scenario::run({"--headless", "--scene", "Level07", "--frames", "1280", "--window", "320x180", "--input",
                          script("winner.input"), "--settings", store, "--report"});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(r.report.is_object()) << r.out;
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
  EXPECT_EQ(r.report["scene"], "MainMenu");
  EXPECT_EQ(r.report["counters"]["live"], 5);
  EXPECT_EQ(r.report["counters"]["score"], 0);
  const host::Json values = readStore(store);
  EXPECT_EQ(values["levelReached"], 7);
  EXPECT_EQ(values["PlayerScore"], 55);
  EXPECT_EQ(values["HighScore"], 55);
  EXPECT_EQ(values["HightScoreName"], "Hopper");
  EXPECT_EQ(values["ScoreName"], "Run Counters");
}

}  // namespace

namespace {

// The whole game as one run from the first scene. Stopping the same script at a later frame
// each time shows where the run stands: each level still running just before its Next click
// (its goal reached, lives and score carried), then the winner screen, then the main menu.
// tools/make_campaign.py writes those frames into the script as '#@ FRAME SCENE' lines.
struct CampaignStop {
  int frames;
  std::string scene;
};

std::vector<CampaignStop> campaignStops() {
  std::vector<CampaignStop> stops;
  std::ifstream in(script("campaign.input"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("#@ ", 0) != 0) continue;
    std::istringstream fields(line.substr(3));
    CampaignStop s;
    if (fields >> s.frames >> s.scene) stops.push_back(s);
  }
  return stops;
}

TEST(Campaign, PlaysEveryLevelInOrderThroughTheWinnerScreenBackToTheMenu) {
  const std::vector<CampaignStop> stops = campaignStops();
  // Seven levels, the winner screen and the main menu.
  ASSERT_EQ(stops.size(), 9u) << "campaign.input lost its '#@' stops: run tools/make_campaign.py";
  int lastScore = 0;
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
    const CampaignStop& s = stops[i];
    SCOPED_TRACE(s.scene);
    const std::string store = scenario::tempPath("settings.json");
    auto r = scenario::run({"--headless", "--frames", std::to_string(s.frames), "--window", "320x180", "--input",
                            script("campaign.input"), "--settings", store, "--report"});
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

  const CampaignStop& end = stops.back();
  ASSERT_EQ(end.scene, "MainMenu");
  const std::string store = scenario::tempPath("settings.json");
  auto r = scenario::run({"--headless", "--frames", std::to_string(end.frames), "--window", "320x180", "--input",
                          script("campaign.input"), "--settings", store, "--report"});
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
