// What the main menu shows a player beyond its buttons: the difficulty chosen, padlocks on the
// levels not open yet, and a question before the progress is wiped. Both layouts.
#include <gtest/gtest.h>

#include "Session.h"
#include "flow/SavedProgress.h"

namespace {

void click(menu_test::Session& s, const std::string& name) {
  s.renderer->queueClick(name);
  s.run(1);
}

bool shown(menu_test::Session& s, const std::string& name) { return s.entity(name).activeInHierarchy(); }

class MenuMarks : public ::testing::TestWithParam<bool> {};  // portrait?

TEST_P(MenuMarks, TheChosenDifficultyHasAStar) {
  const bool tall = GetParam();
  const std::string b = tall ? "B" : "", sb = tall ? " B" : "";
  menu_test::Session s(tall ? 540 : 960, tall ? 960 : 540);
  s.start("MainMenu");
  s.run(5);
  click(s, "Options Button" + sb);
  for (const char* d : {"Easy", "Normal", "Hard"}) EXPECT_FALSE(shown(s, std::string("Chosen ") + d + b)) << d;
  for (const char* pick : {"Hard", "Easy"}) {
    SCOPED_TRACE(pick);
    click(s, pick + b);
    click(s, "Options Button" + sb);
    s.run(1);
    for (const char* d : {"Easy", "Normal", "Hard"})
      EXPECT_EQ(shown(s, std::string("Chosen ") + d + b), std::string(d) == pick) << d;
  }
}

TEST_P(MenuMarks, LockedLevelsShowAPadlock) {
  const bool tall = GetParam();
  const std::string b = tall ? "B" : "";
  menu_test::Session s(tall ? 540 : 960, tall ? 960 : 540);
  s.store->setInt(progress::kLevelReached, 2);
  s.start("MainMenu");
  s.run(5);
  click(s, tall ? "Play Button B" : "Play Button");
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(shown(s, "Lock " + std::to_string(n) + b), n > 2) << "level " << n;
}

TEST_P(MenuMarks, ResetProgressAsksFirst) {
  const bool tall = GetParam();
  const std::string b = tall ? "B" : "", sb = tall ? " B" : "";
  menu_test::Session s(tall ? 540 : 960, tall ? 960 : 540);
  s.store->setInt(progress::kLevelReached, 4);
  s.store->setInt(progress::kHighScore, 120);
  s.start("MainMenu");
  s.run(5);
  click(s, "Reset Button" + sb);
  EXPECT_TRUE(shown(s, "Reset Confirm" + b));
  EXPECT_EQ(s.store->getInt(progress::kLevelReached, 0), 4) << "wiped before the player said yes";
  click(s, "Reset No" + b);
  EXPECT_FALSE(shown(s, "Reset Confirm" + b));
  s.run(5);
  EXPECT_EQ(s.store->getInt(progress::kLevelReached, 0), 4);
  EXPECT_EQ(s.store->getInt(progress::kHighScore, 0), 120);
  click(s, "Reset Button" + sb);
  click(s, "Reset Yes" + b);
  EXPECT_FALSE(shown(s, "Reset Confirm" + b));
  EXPECT_EQ(s.store->getInt(progress::kLevelReached, 0), progress::kResetLevelReached);
  EXPECT_EQ(s.store->getInt(progress::kHighScore, -1), progress::kResetHighScore);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MenuMarks, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Portrait" : "Landscape"; });

}  // namespace
