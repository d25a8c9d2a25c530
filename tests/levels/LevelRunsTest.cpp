// Every level after the first, played by the real program from its start as a new run with the
// script of this folder: it ends at the goal, nothing faults, and the next level opens.

#include <gtest/gtest.h>

#include <fstream>

#include "../scenarios/Scenario.h"
#include "host/core/Json.h"

namespace {

struct LevelCase {
  const char* scene;
  int buildIndex;  // its place in the build order (the next-level button goes one further)
  int frames;      // the script's quit line
  int unlocks;     // "levelReached" once it is done
};

const LevelCase kLevels[] = {
    {"Level02", 4, 3831, 3},
    {"Level03", 5, 2620, 4},
    {"Level04", 6, 3078, 5},
};

class LevelRun : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelRun, TheScriptReachesTheGoalAndOpensTheNextLevel) {
  const LevelCase& c = GetParam();
  const std::string script = std::string(SKOKAN_TEST_DATA_DIR) + "/" + c.scene + ".input";
  const std::string settings = scenario::tempPath("settings.json");
  // The script ends the run itself (its last line is a quit); --frames only keeps a broken
  // script from running on for ever.
  auto r = scenario::run({"--headless", "--scene", c.scene, "--input", script, "--report", "--window", "320x180",
                          "--settings", settings, "--frames", std::to_string(c.frames + 600)});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(r.report.is_object()) << r.out;
  EXPECT_EQ(r.report["frame"], c.frames) << "the script's last line should end the run";
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
  EXPECT_TRUE(r.report["errors"].empty()) << r.report.dump(2);
  EXPECT_EQ(r.report["scene"], c.scene);
  EXPECT_EQ(r.report["buildIndex"], c.buildIndex);
  // A run that fell or drowned on the way would have lost a life.
  EXPECT_EQ(r.report["counters"]["live"], 5) << r.report.dump(2);
  std::ifstream in(settings);
  host::Json saved = host::Json::parse(in, nullptr, false);
  ASSERT_TRUE(saved.is_object()) << settings;
  EXPECT_EQ(saved["values"].value("levelReached", 0), c.unlocks) << saved.dump();
}

std::string levelName(const ::testing::TestParamInfo<LevelCase>& c) { return c.param.scene; }

INSTANTIATE_TEST_SUITE_P(Levels, LevelRun, ::testing::ValuesIn(kLevels), levelName);

}  // namespace
