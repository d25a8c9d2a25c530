// The walker's test room, run by the real program with scripted input: the walker collects
// the power-ups on its way (one of them by a jump), splashes through the pond, meets the spikes
// and stops at the wall; the report holds the pickups, the screenshot the log.

#include <gtest/gtest.h>

#include <filesystem>

#include "../scenarios/Scenario.h"
#include "host/core/Json.h"

namespace {

TEST(WalkerLab, TheWalkerCollectsThePowerUpsAndTheLogShowsTheLastThree) {
  const std::string shot = scenario::tempPath("walkerlab.png");
  auto r = scenario::run({"--headless", "--scene", "WalkerLab", "--frames", "3600", "--input",
                          std::string(SKOKAN_TEST_DATA_DIR) + "/WalkerLab.input", "--report", "--settings",
                          scenario::tempPath("settings.json"), "--screenshot", shot});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(r.report.is_object()) << r.out;
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
  EXPECT_EQ(r.report["scene"], "WalkerLab");
  ASSERT_TRUE(r.report.contains("powerUps")) << r.report.dump(2);
  const auto& p = r.report["powerUps"];
  EXPECT_EQ(p["count"], 4) << p.dump();
  EXPECT_EQ(p["log"], (nlohmann::json{"Star Power", "Health Cross", "Magnet Orb"})) << p.dump();
  ASSERT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
