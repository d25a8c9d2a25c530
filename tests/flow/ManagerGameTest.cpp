// The level manager's timeline: start sequence, lives labels, restart after a lost life, game
// over, level complete, next level and the returns to a menu, stepped at 1/60 s.

#include "FlowGame.h"
#include "audio/AudioManager.h"
#include "flow/Checkpoint.h"
#include "flow/ManagerGame.h"
#include "host/audio/SoundSource.h"
#include "host/render/TextLabel.h"
#include "movement/Player.h"

namespace {

class LevelManager : public FlowGame {
 protected:
  ManagerGame& manager() { return *entity("Manager").findComponent<ManagerGame>(); }
  Player& player() { return *entity("Player").findComponent<Player>(); }
  void call(const char* method) { host::Registry::of<ManagerGame>().findMethod(method)->call(manager()); }
  /// Runs until the start sequence is over.
  void play() { runFor(game(), 3.1f); }
};

TEST_F(LevelManager, StartSequenceFreezesThePlayerAndSilencesTheMusicForThreeSeconds) {
  startLevel(3);
  game().runFrames(1, kDt);
  for (const char* panel : {"Start", "StartB", "GUI", "GUIB"}) EXPECT_TRUE(active(panel)) << panel;
  EXPECT_FALSE(active("Bank"));
  EXPECT_FALSE(active("Play"));
  EXPECT_FALSE(player().enabled());
  const host::Vec3 frozenAt = entity("Player").position();

  // Step until the player component is on again: the music's entity comes on in the same
  // step, 3 s after the load, and nothing moved the frozen player before.
  int frame = 1;
  while (!player().enabled() && frame < 400) {
    EXPECT_FALSE(active("Bank")) << "frame " << frame;
    EXPECT_EQ(entity("Player").position(), frozenAt) << "frame " << frame;
    game().runFrames(1, kDt);
    ++frame;
  }
  EXPECT_NEAR(game().time().time, 3.0, kDt * 1.5);
  EXPECT_TRUE(active("Bank"));
  EXPECT_TRUE(active("Play"));
  EXPECT_FALSE(active("Start"));
  EXPECT_FALSE(active("StartB"));
  EXPECT_TRUE(active("GUI"));
  // The bank built its sources on that activation and started the music.
  ASSERT_NE(entity("Bank").findChild("Sound0_Theme"), nullptr);
  EXPECT_TRUE(entity("Bank").findChild("Sound0_Theme")->findComponent<host::SoundSource>()->isPlaying());
  EXPECT_EQ(game().faultCount(), 0);
}

TEST_F(LevelManager, LivesLabelsShowTheLivesTheSceneWasLoadedWith) {
  startLevel(3);
  game().runFrames(1, kDt);
  EXPECT_EQ(manager().Live, 3);
  EXPECT_EQ(manager().LivePlus, 3);
  EXPECT_EQ(entity("Lives").findComponent<host::TextLabel>()->text, "3");
  EXPECT_EQ(entity("LivesB").findComponent<host::TextLabel>()->text, "3");
  manager().Restarting();
  counters().live = 9;  // the label keeps the copy taken at load
  runFor(game(), 0.5f);
  EXPECT_EQ(entity("Lives").findComponent<host::TextLabel>()->text, "3");
}

TEST_F(LevelManager, ALostLifeReloadsTheLevelOneSecondLaterWithOneLifeLess) {
  startLevel(3);
  play();
  ManagerGame* before = &manager();
  manager().Restarting();
  EXPECT_TRUE(active("Reset"));
  EXPECT_TRUE(active("ResetB"));
  runFor(game(), 0.95f);
  EXPECT_EQ(counters().live, 3);
  EXPECT_EQ(&manager(), before);
  runFor(game(), 0.1f);
  EXPECT_EQ(counters().live, 2);
  EXPECT_EQ(game().activeSceneName(), "Level");
  EXPECT_NE(&manager(), before);  // a fresh scene, back in its start sequence
  EXPECT_EQ(manager().Live, 2);
  EXPECT_TRUE(active("Start"));
  EXPECT_FALSE(active("Reset"));
}

TEST_F(LevelManager, OneDeathCostsOneLifeHoweverManyRestartRequests) {
  startLevel(3);
  play();
  // Many requests in one step (they would all come due in the same frame) and one on every
  // tick after that until the reload.
  for (int i = 0; i < 10; ++i) manager().Restarting();
  for (int i = 0; i < 70 && game().activeSceneName() == "Level" && counters().live == 3; ++i) {
    manager().Restarting();
    game().runFrames(1, kDt);
  }
  EXPECT_EQ(counters().live, 2);
  runFor(game(), 2.0f);
  EXPECT_EQ(counters().live, 2);
}

TEST_F(LevelManager, NoRestartOnceTheGameIsOver) {
  struct Case {
    const char* what;
    bool endFirst;
  };
  for (Case c : {Case{"restart asked after game over", true}, Case{"game over while a restart is pending", false}}) {
    SCOPED_TRACE(c.what);
    startLevel(2);
    play();
    if (c.endFirst) manager().EndGame();
    manager().Restarting();
    if (!c.endFirst) manager().EndGame();
    runFor(game(), 1.5f);
    EXPECT_EQ(counters().live, 2);
    EXPECT_EQ(game().activeSceneName(), "Level");
    runFor(game(), 2.6f);
    EXPECT_EQ(game().activeSceneName(), "MainMenu");
    EXPECT_EQ(counters().live, 5);
  }
}

TEST_F(LevelManager, ADeathWithNoLifeLeftIsGameOverNotNegativeLives) {
  startLevel(0);
  game().runFrames(1, kDt);
  manager().Restarting();  // water during the start sequence of the last life
  runFor(game(), 1.1f);
  EXPECT_EQ(counters().live, 0);
  EXPECT_TRUE(active("Death"));
  runFor(game(), 4.0f);
  EXPECT_EQ(game().activeSceneName(), "MainMenu");
  EXPECT_EQ(counters().live, 5);
}

TEST_F(LevelManager, LosingTheLastLifeGoesStraightToGameOverAndTheMenuFourSecondsLater) {
  // The last life lost: no reload with "Get ready" and a moment of play at 0 lives, but the
  // game-over panels over the level, the hopper still, and the menu 4 s after them.
  startLevel(1);
  counters().score = 40;
  counters().CheckPointScore = 30;
  counters().xPos = 12.2f;
  play();
  manager().Restarting();
  EXPECT_TRUE(active("Reset"));
  while (!manager().gameOver() && game().time().time < 6) {
    EXPECT_FALSE(active("Start")) << game().time().time;
    game().runFrames(1, kDt);
  }
  ASSERT_TRUE(manager().gameOver());
  const double firstCall = game().time().time;
  EXPECT_NEAR(firstCall, 3.1 + manager().restartDelay, 3 * kDt);
  EXPECT_EQ(counters().live, 0);
  EXPECT_EQ(manager().Live, 0);
  EXPECT_TRUE(active("Death"));
  EXPECT_TRUE(active("DeathB"));
  EXPECT_FALSE(active("Start"));
  EXPECT_FALSE(active("StartB"));
  EXPECT_FALSE(active("Bank"));
  EXPECT_FALSE(player().enabled());

  runFor(game(), 2.0f);
  EXPECT_EQ(game().activeSceneName(), "Level");  // no reload on the way
  EXPECT_FALSE(active("Start"));
  EXPECT_EQ(game().pendingCalls(), 1u);  // one return to the menu, not one per call
  while (game().activeSceneName() == "Level" && game().time().time < 12) game().runFrames(1, kDt);
  EXPECT_EQ(game().activeSceneName(), "MainMenu");
  EXPECT_NEAR(game().time().time - firstCall, 4.0, 2 * kDt);
  ManagerNummers& n = counters();
  EXPECT_EQ(n.live, 5);
  EXPECT_EQ(n.score, 0);
  EXPECT_EQ(n.CheckPointScore, 0);
  EXPECT_FLOAT_EQ(n.xPos, -5.0f);
  EXPECT_FLOAT_EQ(n.yPos, 0.7f);
}

TEST_F(LevelManager, ALevelOpenedWithNoLifeLeftShowsGameOverAtOnce) {
  startLevel(0);
  game().runFrames(1, kDt);
  EXPECT_TRUE(manager().gameOver());
  EXPECT_TRUE(active("Death"));
  EXPECT_TRUE(active("DeathB"));
  EXPECT_FALSE(active("Start"));
  EXPECT_FALSE(active("StartB"));
  runFor(game(), 3.5f);
  EXPECT_FALSE(player().enabled());  // never handed to the player
  EXPECT_EQ(game().activeSceneName(), "Level");
  runFor(game(), 0.6f);
  EXPECT_EQ(game().activeSceneName(), "MainMenu");
}

TEST_F(LevelManager, ARestartAfterACheckpointBeginsThereWithTheCheckpointScore) {
  startLevel(3);
  play();
  counters().score = 15;
  moveTo("Runner", 10, 30);  // the checkpoint
  counters().score = 20;     // cherries after the checkpoint
  manager().Restarting();
  runFor(game(), 1.1f);
  ASSERT_EQ(counters().live, 2);
  // The reloaded player starts half a unit right of the stored point, with the score it
  // had at the checkpoint.
  EXPECT_NEAR(entity("Player").position().x, 10.7f, 1e-4);
  EXPECT_NEAR(entity("Player").position().y, 30.0f, 1e-4);
  EXPECT_EQ(player().score, 15);
  EXPECT_EQ(counters().score, 20);
  // The checkpoint of the reloaded scene can be taken again.
  EXPECT_FALSE(entity("Checkpoint").findComponent<Checkpoint>()->taken());
}

TEST_F(LevelManager, CompletedLevelShowsThePanelsAndStopsThePlay) {
  startLevel(3);
  play();
  manager().CompletedLevel();
  EXPECT_FALSE(active("Bank"));
  EXPECT_FALSE(active("GUI"));
  EXPECT_FALSE(active("GUIB"));
  EXPECT_TRUE(active("Complete"));
  EXPECT_TRUE(active("CompleteB"));
  EXPECT_FALSE(active("Player"));
}

TEST_F(LevelManager, NextLevelButtonOpensTheNextBuildIndexAfterTheDelay) {
  startLevel(3);
  play();
  ASSERT_EQ(game().activeSceneBuildIndex(), 3);
  counters().score = 55;
  manager().restartDelay = 0.5f;
  manager().NextLevelButton();
  runFor(game(), 0.45f);
  EXPECT_EQ(game().activeSceneName(), "Level");
  runFor(game(), 0.1f);
  EXPECT_EQ(game().activeSceneName(), "Next");
  EXPECT_EQ(game().activeSceneBuildIndex(), 4);
  EXPECT_EQ(counters().score, 55);  // the run goes on
  EXPECT_EQ(counters().live, 3);
}

// The ways back to a menu: which scene, whether the counters are reset, what is switched.
struct MenuCase {
  const char* method;
  const char* scene;
  bool reset;
  bool loadingShown;
  bool musicOff;
};

class LevelManagerMenus : public LevelManager, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(LevelManagerMenus, LeavesForTheMenu) {
  const MenuCase c = GetParam();
  startLevel(2);
  play();
  counters().score = 70;
  counters().xPos = 12.2f;
  call(c.method);
  EXPECT_EQ(active("Loading"), c.loadingShown);
  EXPECT_EQ(active("Bank"), !c.musicOff);
  EXPECT_EQ(manager().BeckToMenu, !c.reset);
  EXPECT_EQ(counters().live, c.reset ? 5 : 2);
  EXPECT_EQ(counters().score, c.reset ? 0 : 70);
  EXPECT_FLOAT_EQ(counters().xPos, c.reset ? -5.0f : 12.2f);
  game().runFrames(1, kDt);
  EXPECT_EQ(game().activeSceneName(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(Menus, LevelManagerMenus,
                         ::testing::Values(MenuCase{"Escape", "MainMenu", false, true, false},
                                           MenuCase{"EscapeOne", "MainMenu1", false, true, false},
                                           MenuCase{"BackMenuDeath", "MainMenu", true, false, true},
                                           MenuCase{"BackMenu", "MainMenu", true, true, true},
                                           MenuCase{"BackMenuDeathOne", "MainMenu1", true, false, true},
                                           MenuCase{"BackMenuOne", "MainMenu1", true, true, true}),
                         [](const auto& p) { return std::string(p.param.method); });

TEST_F(LevelManager, MissingPanelIsReportedAndTheRestOfTheStepIsSkipped) {
  assets.write("scenes/Level.json", R"({"format":1,"entities":[
    {"name":"Manager","components":[{"type":"ManagerGame"}]}]})");
  startLevel(3);
  game().runFrames(1, kDt);
  EXPECT_EQ(manager().Live, 3);  // step 1 ran
  EXPECT_GE(game().faultCount(), 1);
  EXPECT_FALSE(manager().isInvoking("DisablePlayer"));
}

}  // namespace
