// The trap room played by the real program with its script: the crate is pulled out of its
// corner (E), pushed to the ledge and carried up onto it (the on-screen grab button), the heavy
// crate is pulled with the gamepad's grab button, and the hopper passes both swinging arms, the
// swing, the circling saw and the spinning saw without a scratch.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../scenarios/Scenario.h"
#include "host/core/Json.h"

namespace {

const std::string kScript = std::string(SKOKAN_TEST_DATA_DIR) + "/traplab.input";

const host::Json* boxNamed(const host::Json& report, const std::string& name) {
  if (!report.contains("boxes")) return nullptr;
  for (const host::Json& b : report["boxes"])
    if (b["name"] == name) return &b;
  return nullptr;
}

TEST(TrapLab, TheScriptMovesTheCratesAndPassesEveryTrap) {
  const std::string shot = scenario::tempPath("traplab.png");
  auto r = scenario::run({"--headless", "--scene", "TrapLab", "--frames", "3600", "--input", kScript, "--report",
                          "--settings", scenario::tempPath("settings.json"), "--screenshot", shot});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(r.report.is_object()) << r.out;
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
  EXPECT_EQ(r.report["scene"], "TrapLab");

  // The crate went from its corner on the floor up onto the ledge (top at y = 1.6, x 2 to 12).
  const host::Json* crate = boxNamed(r.report, "Crate");
  ASSERT_NE(crate, nullptr) << r.report.dump(2);
  EXPECT_NEAR((*crate)["start"][0].get<double>(), -11.5, 1e-3);
  EXPECT_GT((*crate)["position"][0].get<double>(), 2.5);
  EXPECT_LT((*crate)["position"][0].get<double>(), 11.5);
  EXPECT_NEAR((*crate)["position"][1].get<double>(), 2.1, 0.05);
  EXPECT_FALSE((*crate)["beingPushed"].get<bool>());
  // The heavy crate was pulled away from the ledge's foot.
  const host::Json* heavy = boxNamed(r.report, "Heavy Crate");
  ASSERT_NE(heavy, nullptr);
  EXPECT_GT((*heavy)["position"][0].get<double>() - (*heavy)["start"][0].get<double>(), 1.5);

  // Past the last trap, unhurt, with every life.
  const auto& player = r.report["player"];
  EXPECT_GT(player["position"][0].get<double>(), 51.0);
  EXPECT_EQ(player["healthB"], 100);
  EXPECT_EQ(r.report["counters"]["live"], 5);
  ASSERT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
