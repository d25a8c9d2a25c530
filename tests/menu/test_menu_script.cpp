// The main menu: orientation, level locking, difficulty, level starts, the high score and the
// progress reset, each against a real settings store on disk.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "flow/SavedProgress.h"
#include "host/core/Log.h"

using menu_test::Menu;

namespace {

// One screen size with what the menu should make of it: depth is the camera's expected z and
// portrait says which of the two layouts should be showing.
struct ScreenCase {
  int width, height;
  float depth;
  bool portrait;
};

class MenuOrientation : public testing::TestWithParam<ScreenCase> {};

TEST_P(MenuOrientation, MovesTheCameraAndShowsOneLayout) {
  const ScreenCase c = GetParam();
  Menu m(c.width, c.height);
  // The camera starts at z 0, which no case expects, and at an x and y of its own. The check
  // therefore shows that the tick sets the depth and leaves 3 and 4 alone.
  m.menu->cam->setPosition({3, 4, 0});
  m.tick();
  EXPECT_EQ(m.menu->cam->position(), host::Vec3(3, 4, c.depth));
  EXPECT_EQ(m.menu->PortraitObject->activeSelf(), c.portrait);
  EXPECT_EQ(m.menu->LandscapeObject->activeSelf(), !c.portrait);
  EXPECT_EQ(m.menu->portrait(), c.portrait);
}

// The 1000x1000 case pins the boundary: a square screen counts as portrait and gets -15, so
// landscape needs a width greater than the height.
INSTANTIATE_TEST_SUITE_P(Screens, MenuOrientation,
                         testing::Values(ScreenCase{1080, 1920, -15, true}, ScreenCase{1920, 1080, -11, false},
                                         ScreenCase{1000, 1000, -15, true}),
                         [](const auto& p) {
                           return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

// Collects the flags in button order, so one comparison covers the whole row and a failure prints
// all of it.
std::vector<bool> interactable(const std::vector<host::Ref<host::Button>>& buttons) {
  std::vector<bool> out;
  for (const auto& b : buttons) out.push_back(b->interactable);
  return out;
}

// Since 0 stands for "nothing stored" here, a case cannot express a stored level of 0.
struct LockCase {
  const char* name;
  int stored;  // "levelReached", or 0 for none stored
  std::vector<bool> expected;
};

class MenuLevels : public testing::TestWithParam<LockCase> {};

TEST_P(MenuLevels, LocksTheButtonsPastTheLevelReachedInBothLayouts) {
  const LockCase c = GetParam();
  Menu m(1920, 1080, [&](host::SettingsStore& s) {
    if (c.stored) s.setInt("levelReached", c.stored);
  });
  m.menu->Levels();
  EXPECT_EQ(interactable(m.menu->levelButtons), c.expected);
  EXPECT_EQ(interactable(m.menu->levelButtonsB), c.expected);
  // The field keeps the stored number as it is: 9 stays 9 although there are only six buttons.
  // With nothing stored it reads 1, which leaves the first level open.
  EXPECT_EQ(m.menu->levelReached, c.stored ? c.stored : 1);
  EXPECT_TRUE(m.menu->AcLevels->activeSelf());
  EXPECT_TRUE(m.menu->AcLevelsB->activeSelf());
  EXPECT_TRUE(m.menu->AudioLevels->activeSelf());
  EXPECT_FALSE(m.menu->AudioManager->activeSelf());
}

// The button at index i stays open while i is below the level reached: with 3 stored, indexes 0 to
// 2 are open and 3 to 5 locked. A level beyond the last button leaves the whole row open.
INSTANTIATE_TEST_SUITE_P(Stored, MenuLevels,
                         testing::Values(LockCase{"none", 0, {true, false, false, false, false, false}},
                                         LockCase{"three", 3, {true, true, true, false, false, false}},
                                         LockCase{"beyond", 9, {true, true, true, true, true, true}}),
                         [](const auto& p) { return std::string(p.param.name); });

// Levels() only ever takes interactable away. A button that was off before the call stays off,
// however far the stored level has moved on.
TEST(MenuLevels, NeverUnlocksAButton) {
  Menu m(1920, 1080, [](host::SettingsStore& s) { s.setInt("levelReached", 2); });
  // Index 1 lies within the stored level 2, so Levels() has no reason to lock it; if it is still
  // off later, that is the authored state being kept.
  m.menu->levelButtons[1]->interactable = false;  // authored as locked
  m.menu->Levels();
  // Raised behind the same menu object: the 6 expected at the end shows that the second visit
  // reads the store again.
  m.game->system<host::SettingsStore>().setInt("levelReached", 6);
  m.menu->Levels();
  EXPECT_FALSE(m.menu->levelButtons[1]->interactable);
  EXPECT_FALSE(m.menu->levelButtons[2]->interactable);  // locked by the first visit
  EXPECT_EQ(m.menu->levelReached, 6);
}

TEST(MenuDifficulty, HardSurvivesTheLevelStart) {
  Menu m(1920, 1080);
  m.tick();
  // Set after the tick, because a tick itself puts these counters back to 5 and 0. No further tick
  // runs before the checks, so the menu calls below must have done the reset.
  m.counters->score = 40;
  m.counters->live = 2;
  m.menu->hard();
  EXPECT_FALSE(m.menu->OptionsScene->activeSelf());
  m.menu->PlayGameNextL2();
  EXPECT_FLOAT_EQ(m.counters->difficult, 4.5f);
  EXPECT_EQ(m.counters->live, 5);
  EXPECT_EQ(m.counters->score, 0);
  EXPECT_FLOAT_EQ(m.counters->xPos, -5.0f);
  EXPECT_FLOAT_EQ(m.counters->yPos, 0.7f);
  EXPECT_TRUE(m.menu->LoadingScene->activeSelf());
  EXPECT_TRUE(m.menu->LoadingSceneB->activeSelf());
  EXPECT_FALSE(m.menu->AudioManager->activeSelf());
  m.tick();  // the load takes effect after the frame
  EXPECT_EQ(m.game->activeSceneName(), "Level02");
  // Looked up through the game again now that Level02 is active, to show that the chosen
  // difficulty outlived the scene change.
  EXPECT_FLOAT_EQ(m.game->require<ManagerNummers>().difficult, 4.5f);  // the kept record
}

TEST(MenuDifficulty, TheNextButtonsSetOnlyTheMenusOwnCopy) {
  Menu m(1920, 1080);
  // 3.0 is neither the hard 4.5 nor the easy 1.5, so a write from either button, or from the ticks
  // after them, would show in the last check.
  m.counters->difficult = 3.0f;
  m.menu->hardNext();
  m.tick();
  EXPECT_FLOAT_EQ(m.menu->difficult, 4.5f);
  m.menu->easyNext();
  m.tick();
  EXPECT_FLOAT_EQ(m.menu->difficult, 1.5f);
  EXPECT_FLOAT_EQ(m.counters->difficult, 3.0f);
}

TEST(MenuTick, ResetsTheRunCountersButNotTheDifficulty) {
  Menu m(1920, 1080);
  m.counters->live = 1;
  m.counters->score = 55;
  m.counters->CheckPointScore = 30;
  m.counters->xPos = 12;
  m.counters->difficult = 1.5f;
  m.tick();
  EXPECT_EQ(m.counters->live, 5);
  EXPECT_EQ(m.counters->score, 0);
  EXPECT_EQ(m.counters->CheckPointScore, 0);
  EXPECT_FLOAT_EQ(m.counters->xPos, -5.0f);
  EXPECT_FLOAT_EQ(m.counters->difficult, 1.5f);
}

TEST(MenuTick, WithoutTheNameFieldsOnlyTheOrientationRuns) {
  // The final false builds the menu without its name fields. The stored score of 70 would become
  // the high score in a full tick, so the absent "HighScore" key shows that this step was not
  // reached.
  Menu m(
      1080, 1920, [](host::SettingsStore& s) { s.setInt("PlayerScore", 70); }, false);
  m.counters->live = 2;
  m.tick();
  EXPECT_EQ(m.menu->cam->position().z, -15.0f);
  // Still 2 and not 5: the counter reset is skipped along with the high score.
  EXPECT_EQ(m.counters->live, 2);
  EXPECT_FALSE(m.store->has("HighScore"));
  EXPECT_EQ(m.menu->Hscore->text, "");
  EXPECT_EQ(m.game->faultCount(), 0);
}

// The scores use -1 for "not stored" because a stored 0 is a case of its own.
struct HighScoreCase {
  const char* name;
  int playerScore;         // -1: none stored
  int highScore;           // -1: none stored
  const char* storedName;  // nullptr: none stored
  int expectedScore;
  const char* expectedName;
  bool written;  // whether the store gets "HighScore" at all
};

class MenuHighScore : public testing::TestWithParam<HighScoreCase> {};

TEST_P(MenuHighScore, KeepsTheBestScoreAndItsHolder) {
  const HighScoreCase c = GetParam();
  Menu m(1920, 1080, [&](host::SettingsStore& s) {
    if (c.playerScore >= 0) s.setInt("PlayerScore", c.playerScore);
    if (c.highScore >= 0) s.setInt("HighScore", c.highScore);
    if (c.storedName) s.setString("HightScoreName", c.storedName);
  });
  m.tick();
  // After the first tick a new record equals the player's score, for example 120 against 120. An
  // equal score must not count as a new record.
  m.tick();  // a second tick changes nothing
  EXPECT_EQ(m.store->has("HighScore"), c.written);
  EXPECT_EQ(m.menu->Hscore->text, std::to_string(c.expectedScore));
  EXPECT_EQ(m.menu->HplayerName->text, c.expectedName);
}

// Only a strictly higher score takes the record: 150 against 90 changes the holder, 90 against 90
// does not. A missing high score counts as 0, so a score of 0 does not beat it and no key is
// written. No case stores a player name, so a new record goes to "Hopper".
INSTANTIATE_TEST_SUITE_P(
    Saved, MenuHighScore,
    testing::Values(HighScoreCase{"FirstScoreBecomesTheHighScore", 120, -1, nullptr, 120, "Hopper", true},
                    HighScoreCase{"LowerScoreKeepsTheRecord", 40, 90, "Ada", 90, "Ada", true},
                    HighScoreCase{"HigherScoreTakesTheRecord", 150, 90, "Ada", 150, "Hopper", true},
                    HighScoreCase{"EqualScoreKeepsTheHolder", 90, 90, "Ada", 90, "Ada", true},
                    HighScoreCase{"NothingSavedShowsTheDefaults", -1, -1, nullptr, 0, "Hopper", false},
                    HighScoreCase{"ZeroScoreWritesNothing", 0, -1, nullptr, 0, "Hopper", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MenuHighScore, WithNoSavedScoreTheRunScoreIsTheCandidate) {
  // "PlayerScore" was never written: the menu takes the run counters' score, which the level
  // data of the record may carry.
  Menu m(1920, 1080);
  EXPECT_EQ(m.menu->savedScore(), 0);
}

TEST(MenuReset, EraseTheProgressAndShowTheDefaults) {
  Menu m(1920, 1080, [](host::SettingsStore& s) {
    s.setInt("levelReached", 4);
    s.setInt("PlayerScore", 80);
    s.setInt("HighScore", 200);
    s.setString("HightScoreName", "Ada");
    s.setString("ScoreName", "Counters");
  });
  m.tick();
  // The player's score has to be cleared together with the record: if 80 stayed stored, the next
  // tick would find it above 0 and make it the high score again.
  m.menu->resetUdaje();
  m.tick();
  // The fallback of -1 tells a value that was written from a key that was removed; the reset
  // writes its defaults.
  EXPECT_EQ(m.store->getInt("levelReached", -1), 1);
  EXPECT_EQ(m.store->getInt("PlayerScore", -1), 0);
  EXPECT_EQ(m.store->getInt("HighScore", -1), 0);
  EXPECT_EQ(m.store->getString("HightScoreName", ""), "tuvo");
  // The player's own name is not part of the progress and survives the reset.
  EXPECT_EQ(m.store->getString("ScoreName", ""), "Counters");
  EXPECT_EQ(m.menu->h, "tuvo");
  EXPECT_EQ(m.menu->Hscore->text, "0");
  // The stored name stays what the reset writes; the panel shows that nobody holds the record.
  EXPECT_EQ(m.menu->HplayerName->text, progress::kNoHolderShown);
  EXPECT_NE(m.menu->HplayerName->text, "tuvo");
  m.menu->Levels();
  EXPECT_EQ(interactable(m.menu->levelButtons), (std::vector<bool>{true, false, false, false, false, false}));
}

// The operations run in sequence on one menu, so each step also checks that the panel opened by
// the step before has closed in the B layout.
TEST(MenuPanels, EachOperationSwitchesBothTwins) {
  Menu m(1920, 1080);
  m.menu->LoadOptions();
  EXPECT_TRUE(m.menu->OptionsScene->activeSelf());
  EXPECT_TRUE(m.menu->OptionsSceneB->activeSelf());
  EXPECT_FALSE(m.menu->AudioManager->activeSelf());
  m.menu->HightScore();
  EXPECT_TRUE(m.menu->HightScoreScene->activeSelf());
  EXPECT_TRUE(m.menu->HightScoreSceneB->activeSelf());
  EXPECT_FALSE(m.menu->OptionsSceneB->activeSelf());
  m.menu->NameScene3();
  EXPECT_TRUE(m.menu->NameScene33->activeSelf());
  EXPECT_TRUE(m.menu->NameScene33B->activeSelf());
  EXPECT_FALSE(m.menu->HightScoreSceneB->activeSelf());
  EXPECT_FALSE(m.menu->LoadingSceneB->activeSelf());
  m.menu->SStart66();
  EXPECT_TRUE(m.menu->StartScene66->activeSelf());
  EXPECT_TRUE(m.menu->StartScene66B->activeSelf());
  m.menu->Backs();
  EXPECT_TRUE(m.menu->AudioManager->activeSelf());
  EXPECT_FALSE(m.menu->AcLevelsB->activeSelf());
  EXPECT_TRUE(m.menu->NameScene33->activeSelf());  // the menu never closes a name-entry panel
  EXPECT_TRUE(m.menu->StartScene66B->activeSelf());
}

TEST(MenuPanels, AMissingPanelIsReportedAndTheGameGoesOn) {
  Menu m(1920, 1080);
  m.menu->OptionsSceneB = nullptr;
  host::Entity& button = m.game->createEntity("OptionsButton");
  auto& b = button.addComponent<host::Button>();
  // The call names its target by entity, type and method, and goes through the button so that the
  // failure ends up in the game's fault count and the test can carry on.
  b.onClick.calls.push_back({&m.menu->entity(), "MenuScript", "LoadOptions"});
  b.onClick();
  EXPECT_TRUE(m.menu->OptionsScene->activeSelf());  // the steps before the missing one ran
  EXPECT_EQ(m.game->faultCount(), 1);
  // Replaces the list instead of adding to it, so this click runs Backs alone and raises the count
  // by exactly one, from 1 to 2.
  b.onClick.calls = {{&m.menu->entity(), "MenuScript", "Backs"}};
  b.onClick();  // the next operation runs up to the same missing twin
  EXPECT_FALSE(m.menu->OptionsScene->activeSelf());
  EXPECT_EQ(m.game->faultCount(), 2);
}

TEST(MenuExit, AsksTheGameToQuit) {
  Menu m(1920, 1080);
  m.menu->ExitGame();
  EXPECT_TRUE(m.game->quitRequested());
}

}  // namespace
