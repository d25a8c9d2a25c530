// The platform test room run by the real program with platformlab.input: the hopper rides,
// falls with and breaks every platform and ends the run alive, with no fault logged.

#include <gtest/gtest.h>

#include "../scenarios/Scenario.h"

namespace {

const std::string kScript = std::string(SKOKAN_TEST_DATA_DIR) + "/platformlab.input";

scenario::Run runLab(int frames) {
  // A small picture: the run plays the same at any size, and draws faster.
  return scenario::run({"--headless", "--scene", "PlatformLab", "--frames", std::to_string(frames), "--input", kScript,
                        "--report", "--window", "320x180", "--settings", scenario::tempPath("settings.json")});
}

TEST(PlatformLab, TheWholeRunEndsCleanWithTheHopperAliveAcrossThePit) {
  auto r = runLab(3600);
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(r.report.is_object()) << r.out;
  EXPECT_EQ(r.report["scene"], "PlatformLab");
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
  const auto& player = r.report["player"];
  EXPECT_EQ(player["healthB"], 100);
  EXPECT_EQ(r.report["counters"]["live"], 5);
  // Past the bridge over the pit, standing on the floor beyond it.
  EXPECT_GT(player["position"][0].get<double>(), 49.0);
  EXPECT_NEAR(player["position"][1].get<double>(), 0.4, 1e-3);
}

TEST(PlatformLab, TheLiftCarriesTheHopperWhileItGivesNoInput) {
  // The script holds no key from frame 370 to 540; the hopper stands on the waypoint lift.
  auto before = runLab(380);
  auto after = runLab(530);
  ASSERT_EQ(before.status, 0) << before.out;
  ASSERT_EQ(after.status, 0) << after.out;
  EXPECT_EQ(after.report["faults"], 0);
  const auto& a = before.report["player"]["position"];
  const auto& b = after.report["player"]["position"];
  // The lift rises 2 and goes 4 to the right (eased, with a wait at the bottom).
  EXPECT_GT(b[0].get<double>() - a[0].get<double>(), 3.5);
  EXPECT_GT(b[1].get<double>() - a[1].get<double>(), 1.8);
}

}  // namespace
