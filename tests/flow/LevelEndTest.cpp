// The death zone and the level end, driven by real trigger contacts: a kinematic
// "Player"-tagged body moved into the trigger volumes of a level.

#include "FlowGame.h"
#include "flow/EndLevelTrigger.h"
#include "flow/ManagerGame.h"
#include "flow/SavedProgress.h"
#include "movement/Player.h"

namespace {

class LevelEnd : public FlowGame {
 protected:
  void SetUp() override {
    startLevel(4);
    runFor(game(), 3.1f);
    // The level's player is not what these tests are about: freeze it where it is.
    entity("Player").findComponent<Player>()->setEnabled(false);
    faultsBefore = game().faultCount();
    counters().score = 45;
    counters().xPos = 12.2f;
    counters().yPos = 3;
  }
  int newFaults() { return game().faultCount() - faultsBefore; }
  int faultsBefore = 0;
};

TEST_F(LevelEnd, DeathZoneEndsTheRunWhateverTheLives) {
  moveTo("Runner", 50, 30);
  EXPECT_TRUE(active("Death"));
  EXPECT_TRUE(active("DeathB"));
  EXPECT_FALSE(active("Bank"));
  runFor(game(), 3.9f);
  EXPECT_EQ(game().activeSceneName(), "Level");
  runFor(game(), 0.2f);
  EXPECT_EQ(game().activeSceneName(), "MainMenu");
  EXPECT_EQ(counters().live, 5);
  EXPECT_EQ(counters().score, 0);
}

TEST_F(LevelEnd, SavesTheProgressAndShowsTheCompletePanels) {
  store().setString(progress::kScoreName, "old");
  counters().CheckPointScore = 30;  // a checkpoint of this level, passed earlier
  moveTo("Runner", 80, 30);
  EXPECT_EQ(counters().CheckPointScore, 0) << "the next level starts at its start with the whole score";
  EXPECT_EQ(store().getInt(progress::kLevelReached, 0), 4);
  EXPECT_EQ(store().getInt(progress::kPlayerScore, 0), 45);
  EXPECT_EQ(store().getString(progress::kScoreName, ""), "RunCounters");
  EXPECT_FLOAT_EQ(counters().xPos, -5.0f);
  EXPECT_FLOAT_EQ(counters().yPos, 3.0f);  // only x goes back to the level start
  EXPECT_FALSE(active("Bank"));
  EXPECT_TRUE(active("Winner"));
  EXPECT_TRUE(active("Complete"));
  EXPECT_TRUE(active("CompleteB"));
  EXPECT_FALSE(active("GUI"));
  EXPECT_FALSE(active("Player"));
  EXPECT_EQ(counters().live, 4);  // the run carries on into the next level
  EXPECT_EQ(newFaults(), 0);
}

TEST_F(LevelEnd, LevelReachedNeverGoesDown) {
  struct Case {
    int stored;  // 0: never written
    int expected;
  };
  for (Case c : {Case{0, 4}, Case{1, 4}, Case{4, 4}, Case{6, 6}}) {
    SCOPED_TRACE(c.stored);
    if (c.stored)
      store().setInt(progress::kLevelReached, c.stored);
    else
      store().remove(progress::kLevelReached);
    entity("Player").setActive(true);
    moveTo("Runner", 80, 30);
    EXPECT_EQ(store().getInt(progress::kLevelReached, 0), c.expected);
    moveTo("Runner", -30, 30);
  }
}

// A missing reference stops the level end at its step: what came before is done, what
// comes after is not. This pins the order of the writes.
struct MissingCase {
  const char* field;
  bool xReset, musicOff, winnerOn, completed, scoreSaved;
};
class LevelEndOrder : public LevelEnd, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(LevelEndOrder, StopsAtTheMissingReference) {
  const MissingCase c = GetParam();
  auto* end = entity("End").findComponent<EndLevelTrigger>();
  if (std::string(c.field) == "AudioManager") end->AudioManager.reset();
  if (std::string(c.field) == "AudioWinner") end->AudioWinner.reset();
  if (std::string(c.field) == "gameManager") end->gameManager.reset();
  moveTo("Runner", 80, 30);
  EXPECT_EQ(newFaults(), 1);
  EXPECT_EQ(store().getInt(progress::kLevelReached, 0), 4);  // always first
  EXPECT_EQ(counters().xPos == -5.0f, c.xReset);
  EXPECT_EQ(!active("Bank"), c.musicOff);
  EXPECT_EQ(active("Winner"), c.winnerOn);
  EXPECT_EQ(active("Complete"), c.completed);
  EXPECT_EQ(store().has(progress::kPlayerScore), c.scoreSaved);
  EXPECT_EQ(store().has(progress::kScoreName), c.scoreSaved);
}

INSTANTIATE_TEST_SUITE_P(Order, LevelEndOrder,
                         ::testing::Values(MissingCase{"AudioManager", true, false, false, false, false},
                                           MissingCase{"AudioWinner", true, true, false, false, false},
                                           MissingCase{"gameManager", true, true, true, false, false}),
                         [](const auto& p) { return std::string(p.param.field); });

}  // namespace
