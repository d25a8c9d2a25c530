// The built program, headless, on a small assets folder (tests/flow/run): buttons bound in the
// data reach the flow components, and the report shows where the run went.

#include <gtest/gtest.h>

#include <fstream>

#include "../scenarios/Scenario.h"
#include "host/core/Json.h"

namespace {

// Starts the built program once per check, feeds it a script of timed clicks and judges the run
// only by its exit status and JSON report. Nothing is shared between checks except the assets
// folder, so what a check needs to happen must fit into its frame count.
const std::string kAssets = std::string(SKOKAN_TEST_DATA_DIR) + "/run";

scenario::Run play(const std::string& scene, int frames, const std::string& script) {
  const std::string input = scenario::tempPath("input.txt");
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the program starts.
  std::ofstream(input) << script;
  return scenario::run({"--assets", kAssets, "--headless", "--scene", scene, "--frames", std::to_string(frames),
                        "--input", input, "--settings", scenario::tempPath("settings.json"), "--report"});
}

struct RunCase {
  const char* what;
  const char* scene;
  int frames;
  const char* script;
  // Scene active when the frames run out, so a case can also prove that a load has not happened
  // yet.
  const char* endScene;
};

class FlowRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(FlowRun, EndsInTheExpectedScene) {
  const RunCase c = GetParam();
  scenario::Run r = play(c.scene, c.frames, c.script);
  ASSERT_EQ(r.status, 0) << r.out;
  // Stops here because the lines below index into the report.
  ASSERT_TRUE(r.report.is_object()) << r.out;
  EXPECT_EQ(r.report.value("scene", host::Json()).get<std::string>(), c.endScene) << r.out;
  EXPECT_EQ(r.report["faults"], 0) << r.out;
}

// At 60 frames a second, a press at frame 200 loads near frame 260: 300 frames see it, 250 do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowRun,
    ::testing::Values(RunCase{"the first scene's button opens the menu", "First", 10, "3 click Continue\n", "MainMenu"},
                      RunCase{"nothing pressed: the first scene stays", "First", 10, "", "First"},
                      // 200 frames: past the start sequence; the next level loads 1 s after the press.
                      RunCase{"next-level button", "Level", 300, "200 click NextButton\n", "Next"},
                      RunCase{"next-level button, not yet", "Level", 250, "200 click NextButton\n", "Level"},
                      RunCase{"menu button", "Level", 210, "200 click MenuButton\n", "MainMenu"}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

TEST(FlowRunLevel, EscapeKeepsTheRunCounters) {
  scenario::Run r = play("Level", 210, "200 click MenuButton\n");
  ASSERT_TRUE(r.report.is_object()) << r.out;
  // A counter reset would put live at 5, so 3 shows the run was kept.
  EXPECT_EQ(r.report["counters"]["live"], 3) << r.out;
}

TEST(FlowRunLevel, ThePlayerStartsThreeSecondsIntoTheLevel) {
  // Three seconds are 180 frames, bracketed by ten on either side.
  for (auto [frames, enabled] : {std::pair{170, false}, std::pair{190, true}}) {
    scenario::Run r = play("Level", frames, "");
    ASSERT_TRUE(r.report.is_object()) << r.out;
    EXPECT_EQ(r.report["player"]["enabled"], enabled) << frames << " frames\n" << r.out;
  }
}

}  // namespace
