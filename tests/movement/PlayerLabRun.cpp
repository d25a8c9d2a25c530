// The whole chain in the player's test level, run by the real program with scripted input:
// the character runs, jumps for a cherry, takes a second one and the checkpoint, falls into
// the water, and the level comes back at the checkpoint with one life fewer; there a tap on
// the on-screen jump button makes a short hop.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../scenarios/Scenario.h"

namespace {

const std::string kScript = std::string(SKOKAN_TEST_DATA_DIR) + "/data/PlayerLab.input";

scenario::Run runLab(int frames, const std::vector<std::string>& more = {}) {
  std::vector<std::string> args = {
      "--headless", "--scene", "PlayerLab", "--frames",   std::to_string(frames),
      "--input",    kScript,   "--report",  "--settings", scenario::tempPath("settings.json")};
  args.insert(args.end(), more.begin(), more.end());
  return scenario::run(args);
}

TEST(PlayerLab, CherriesAndTheCheckpointReachTheRunCounters) {
  auto r = runLab(320);  // past the checkpoint, short of the water
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(r.report.is_object()) << r.out;
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
  const auto& counters = r.report["counters"];
  const auto& player = r.report["player"];
  EXPECT_EQ(player["score"], 10);
  EXPECT_EQ(counters["score"], 10);
  EXPECT_EQ(counters["CheckPointScore"], 10);  // the checkpoint took the score
  // The checkpoint stands at x = 5; its flag may hand a restart point a little past it.
  EXPECT_NEAR(counters["xPos"].get<double>(), 5.1, 0.11);
  EXPECT_EQ(counters["live"], 5);
  EXPECT_GT(player["position"][0].get<double>(), 5.0);
}

TEST(PlayerLab, DrowningRestartsAtTheCheckpointWithOneLifeLess) {
  const std::string shot = scenario::tempPath("lab.png");
  auto r = runLab(900, {"--screenshot", shot});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(r.report.is_object()) << r.out;
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
  EXPECT_EQ(r.report["scene"], "PlayerLab");
  const auto& counters = r.report["counters"];
  const auto& player = r.report["player"];
  EXPECT_EQ(counters["live"], 4);
  // Back at the checkpoint, half a unit on, standing on the floor, with the checkpoint's score.
  EXPECT_NEAR(player["position"][0].get<double>(), counters["xPos"].get<double>() + 0.5, 1e-3);
  EXPECT_NEAR(counters["xPos"].get<double>(), 5.1, 0.11);
  EXPECT_NEAR(player["position"][1].get<double>(), 0.5, 0.05);
  EXPECT_EQ(player["score"], 10);
  EXPECT_EQ(player["healthB"], 100);
  ASSERT_TRUE(std::filesystem::exists(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

TEST(PlayerLab, ATapOnTheOnScreenJumpButtonIsAShortHop) {
  auto r = runLab(812);  // the tap comes at frame 800; the hop tops out about 0.2 s later
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(r.report.is_object()) << r.out;
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
  const double rise = r.report["player"]["position"][1].get<double>() - 0.5;
  EXPECT_GT(rise, 0.8);   // it left the floor
  EXPECT_LT(rise, 1.05);  // and rose the minimum jump height, not a full jump
}

}  // namespace
