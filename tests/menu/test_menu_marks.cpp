// What the main menu shows a player beyond its buttons: the difficulty chosen, padlocks on the
// levels not open yet, and a question before the progress is wiped. Both layouts.
#include <gtest/gtest.h>

#include "Session.h"
#include "flow/ManagerNummers.h"
#include "flow/SavedProgress.h"
#include "support/TempDir.h"

namespace {

// Asks for the whole chain of parents to be active, so a mark inside a closed panel counts as not
// shown. A test has to open the panel before it looks.
bool shown(menu_test::Session& s, const std::string& name) { return s.entity(name).activeInHierarchy(); }

class MenuMarks : public ::testing::TestWithParam<bool> {};  // portrait?

TEST_P(MenuMarks, TheDifficultyInForceHasAStarFromAFreshGameOnAndKeepsItAcrossRestarts) {
  const bool tall = GetParam();
  // The scene names its portrait twins in two ways: marks and choices end in "B" ("Chosen EasyB"),
  // the larger buttons in " B" ("Options Button B").
  const std::string b = tall ? "B" : "", sb = tall ? " B" : "";
  testsupport::TempDir dir("marks");
  const std::filesystem::path settings = dir.dir() / "settings.json";
  // Joins the names of all stars on screen: two at once give "Easy+Normal" and none gives an empty
  // text, so either fails against the single name expected.
  auto marked = [&](menu_test::Session& s) {
    std::string star;
    for (const char* d : {"Easy", "Normal", "Hard"})
      if (shown(s, std::string("Chosen ") + d + b)) star += star.empty() ? d : std::string("+") + d;
    return star;
  };
  // One run of the program: the session ends with the call, and only the settings file carries
  // anything to the next one. Without a pick it just checks what was kept.
  auto launch = [&](const char* expected, const char* pick) {
    SCOPED_TRACE(std::string("a launch expecting ") + expected);
    menu_test::Session s(tall ? 540 : 960, tall ? 960 : 540, false, settings);
    s.start("Start");
    ASSERT_TRUE(s.runUntilScene("MainMenu", 400));
    s.run(5);
    s.click("Options Button" + sb);
    EXPECT_EQ(marked(s), expected);
    EXPECT_FLOAT_EQ(s.game->require<ManagerNummers>().difficult,
                    progress::difficultyValue(std::string(expected) == "Easy"   ? progress::kDifficultyEasy
                                              : std::string(expected) == "Hard" ? progress::kDifficultyHard
                                                                                : progress::kDifficultyNormal));
    if (!pick) return;
    s.click(pick + b);
    // The options are asked for again after the pick, because a star is seen only while its panel
    // is on screen.
    s.click("Options Button" + sb);
    s.run(1);
    EXPECT_EQ(marked(s), pick);
    // The next launch starts from the settings file, so the choice is written out before this
    // session ends.
    s.store->flush();
  };
  launch("Normal", "Hard");  // a fresh game plays at Normal, one of the menu's values
  launch("Hard", "Easy");    // the choice outlives the program
  launch("Easy", nullptr);
}

// The saved level is set before the scene starts, so the menu finds it there. With 2 reached,
// levels 1 and 2 are free of a padlock and 3 to 6 carry one.
TEST_P(MenuMarks, LockedLevelsShowAPadlock) {
  const bool tall = GetParam();
  const std::string b = tall ? "B" : "";
  menu_test::Session s(tall ? 540 : 960, tall ? 960 : 540);
  s.store->setInt(progress::kLevelReached, 2);
  s.start("MainMenu");
  s.run(5);
  s.click(tall ? "Play Button B" : "Play Button");
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(shown(s, "Lock " + std::to_string(n) + b), n > 2) << "level " << n;
}

// Goes through both answers in turn: No must leave level 4 and the score of 120 alone, and only
// Yes may write the reset values.
TEST_P(MenuMarks, ResetProgressAsksFirst) {
  const bool tall = GetParam();
  const std::string b = tall ? "B" : "", sb = tall ? " B" : "";
  menu_test::Session s(tall ? 540 : 960, tall ? 960 : 540);
  s.store->setInt(progress::kLevelReached, 4);
  s.store->setInt(progress::kHighScore, 120);
  s.start("MainMenu");
  s.run(5);
  s.click("Reset Button" + sb);
  EXPECT_TRUE(shown(s, "Reset Confirm" + b));
  EXPECT_EQ(s.store->getInt(progress::kLevelReached, 0), 4) << "wiped before the player said yes";
  s.click("Reset No" + b);
  EXPECT_FALSE(shown(s, "Reset Confirm" + b));
  // A few more frames, so that a wipe coming late after No would still be caught.
  s.run(5);
  EXPECT_EQ(s.store->getInt(progress::kLevelReached, 0), 4);
  EXPECT_EQ(s.store->getInt(progress::kHighScore, 0), 120);
  s.click("Reset Button" + sb);
  s.click("Reset Yes" + b);
  EXPECT_FALSE(shown(s, "Reset Confirm" + b));
  EXPECT_EQ(s.store->getInt(progress::kLevelReached, 0), progress::kResetLevelReached);
  // The fallback of -1 tells a missing high score from a stored 0.
  EXPECT_EQ(s.store->getInt(progress::kHighScore, -1), progress::kResetHighScore);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MenuMarks, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Portrait" : "Landscape"; });

}  // namespace
