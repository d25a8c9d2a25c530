// The enemies' test room, run by the real program with the scripted walk through it: every
// enemy and projectile meets the hopper, nothing faults, and the hopper comes out hurt.

#include <gtest/gtest.h>

#include <filesystem>

#include "../scenarios/Scenario.h"

namespace {

const std::string kScript = std::string(SKOKAN_TEST_DATA_DIR) + "/enemylab.input";

TEST(EnemyLab, TheWalkThroughEveryEnemyHurtsAndNeverFaults) {
  const std::string shot = scenario::tempPath("enemylab.png");
  // A small off-screen surface keeps the run quick; play does not depend on the window size.
  auto r =
      scenario::run({"--headless", "--scene", "EnemyLab", "--frames", "3600", "--input", kScript, "--report",
                     "--window", "160x96", "--settings", scenario::tempPath("settings.json"), "--screenshot", shot});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(r.report.is_object()) << r.out;
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
  EXPECT_TRUE(r.report["errors"].empty()) << r.report.dump(2);
  EXPECT_EQ(r.report["scene"], "EnemyLab");
  const auto& player = r.report["player"];
  const auto& counters = r.report["counters"];
  const bool hurt = player["healthB"].get<double>() < 100 || counters["live"].get<int>() < 5;
  EXPECT_TRUE(hurt) << r.report.dump(2);
  // The walk ends on the hill past the barrel chute: every section was crossed.
  EXPECT_GT(player["position"][0].get<double>(), 90.0) << r.report.dump(2);
  EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
