#include "flow/ManagerGame.h"

#include <string>

#include "flow/BestRuns.h"
#include "flow/ManagerNummers.h"
#include "host/core/Game.h"
#include "host/render/TextLabel.h"

void ManagerGame::describe(host::TypeBuilder<ManagerGame>& t) {
  t.field("Live", &ManagerGame::Live, "the lives shown, copied from the run counters at on-create")
      .field("LivePlus", &ManagerGame::LivePlus, "a second copy taken at on-create")
      .field("loadDelay", &ManagerGame::loadDelay, "seconds before the next scene loads")
      .field("restartDelay", &ManagerGame::restartDelay,
             "seconds from Restarting to Restart and from NextLevelButton to Loads")
      .field("completedLevelUI", &ManagerGame::completedLevelUI, "level-complete panel, landscape")
      .field("completedLevelUIB", &ManagerGame::completedLevelUIB, "level-complete panel, portrait")
      .field("LiveText", &ManagerGame::LiveText, "lives label, landscape")
      .field("LiveTextB", &ManagerGame::LiveTextB, "lives label, portrait")
      .field("Death", &ManagerGame::Death, "game-over panel, landscape")
      .field("DeathB", &ManagerGame::DeathB, "game-over panel, portrait")
      .field("Reset", &ManagerGame::Reset, "life-lost panel, landscape")
      .field("ResetB", &ManagerGame::ResetB, "life-lost panel, portrait")
      .field("BeckToMenu", &ManagerGame::BeckToMenu, "set when the player leaves through Escape or EscapeOne")
      .field("playerscript", &ManagerGame::playerscript, "the player component; only its enabled flag is switched")
      .field("StartGameUI", &ManagerGame::StartGameUI, "start panel, landscape")
      .field("StartGameUIB", &ManagerGame::StartGameUIB, "start panel, portrait")
      .field("audioManager", &ManagerGame::audioManager, "the sound bank's entity; off means no music")
      .field("LoadingScene", &ManagerGame::LoadingScene, "carries the loading bar")
      .field("LoadingSceneB", &ManagerGame::LoadingSceneB, "loading panel, portrait")
      .field("PlayerOld", &ManagerGame::PlayerOld, "the player character's entity")
      .field("Game", &ManagerGame::Game, "switched on when the start sequence ends")
      .field("G_UI", &ManagerGame::G_UI, "in-level HUD, landscape")
      .field("G_UIB", &ManagerGame::G_UIB, "in-level HUD, portrait");
  // The strings given to invoke below, such as "Restart" and "BackMenuDeath", are names registered
  // here, so the two places have to change together.
  t.method("EndGame", &ManagerGame::EndGame)
      .method("Restarting", &ManagerGame::Restarting)
      .method("CompletedLevel", &ManagerGame::CompletedLevel)
      .method("NextLevelButton", &ManagerGame::NextLevelButton)
      .method("Escape", &ManagerGame::Escape)
      .method("EscapeOne", &ManagerGame::EscapeOne)
      .method("DisablePlayer", &ManagerGame::DisablePlayer)
      .method("Restart", &ManagerGame::Restart)
      .method("BackMenuDeath", &ManagerGame::BackMenuDeath)
      .method("Loads", &ManagerGame::Loads)
      .method("BackMenu", &ManagerGame::BackMenu)
      .method("BackMenuDeathOne", &ManagerGame::BackMenuDeathOne)
      .method("BackMenuOne", &ManagerGame::BackMenuOne);
}

void ManagerGame::onCreate() {
  ManagerNummers& counters = game().require<ManagerNummers>();
  Live = counters.live;
  LivePlus = counters.live;
  if (counters.live <= 0) {
    // A level opened with no life left has no run to start: no "Get ready", no moment of
    // play, the game-over panels at once.
    G_UI->setActive(true);
    G_UIB->setActive(true);
    playerscript->setEnabled(false);
    EndGame();
    return;
  }
  StartGameUI->setActive(true);
  StartGameUIB->setActive(true);
  G_UI->setActive(true);
  G_UIB->setActive(true);
  audioManager->setActive(false);
  playerscript->setEnabled(false);
  invoke("DisablePlayer", kStartSequenceSeconds);
}

// Despite its name, this switches the player component on, undoing the setEnabled(false) of
// onCreate. It runs once the start sequence's delay is over.
void ManagerGame::DisablePlayer() {
  Game->setActive(true);
  StartGameUI->setActive(false);
  StartGameUIB->setActive(false);
  audioManager->setActive(true);  // the bank builds its sources now and starts "Theme"
  playerscript->setEnabled(true);
}

void ManagerGame::physicsTick() {
  const std::string lives = std::to_string(Live);
  LiveText->text = lives;
  LiveTextB->text = lives;
}

void ManagerGame::Restarting() {
  // The player character asks on every physics tick until the reload: the first request of a
  // scene schedules the one restart, and a game over already under way is not undone.
  if (restartPending_ || gameOver_) return;
  restartPending_ = true;
  Reset->setActive(true);
  ResetB->setActive(true);
  invoke("Restart", restartDelay);
}

void ManagerGame::Restart() {
  if (gameOver_) return;
  ManagerNummers& counters = game().require<ManagerNummers>();
  if (counters.live <= 0) {
    // No life left to take: a death now is a game over, never negative lives.
    EndGame();
    return;
  }
  counters.live -= 1;
  if (counters.live <= 0) {
    // That was the last life: the run ends here, over the level where it was lost, rather
    // than in a reloaded level that would first say "Get ready".
    Live = counters.live;
    Reset->setActive(false);
    ResetB->setActive(false);
    playerscript->setEnabled(false);  // the lost hopper is not steered under the panels
    EndGame();
    return;
  }
  // The level's run goes on through the reload: its time, its path and its input.
  if (auto* log = game().findService<RunLog>()) log->restartPending = true;
  LoadingScene->setActive(true);
  LoadingSceneB->setActive(true);
  game().loadScene(game().activeSceneName());
}

void ManagerGame::EndGame() {
  audioManager->setActive(false);
  Death->setActive(true);
  DeathB->setActive(true);
  if (gameOver_) return;  // the menu is already on its way
  gameOver_ = true;
  invoke("BackMenuDeath", kGameOverSeconds);
}

void ManagerGame::CompletedLevel() {
  if (auto* log = game().findService<RunLog>()) log->completed();
  audioManager->setActive(false);
  G_UI->setActive(false);
  G_UIB->setActive(false);
  completedLevelUI->setActive(true);
  completedLevelUIB->setActive(true);
  PlayerOld->setActive(false);
}

void ManagerGame::NextLevelButton() { invoke("Loads", restartDelay); }

// The order of scenes in the build is the order of levels: from index 2 this loads index 3.
void ManagerGame::Loads() { game().loadScene(game().activeSceneBuildIndex() + 1); }

void ManagerGame::leaveForMenu(const char* scene, bool showLoading) {
  // The counters outlive the scene, so without the reset the next run would begin with this run's
  // lives, score and restart position.
  game().require<ManagerNummers>().resetCounters();
  audioManager->setActive(false);
  if (showLoading) LoadingScene->setActive(true);
  game().loadScene(scene);
}

void ManagerGame::BackMenuDeath() { leaveForMenu("MainMenu", false); }
void ManagerGame::BackMenu() { leaveForMenu("MainMenu", true); }
void ManagerGame::BackMenuDeathOne() { leaveForMenu("MainMenu1", false); }
void ManagerGame::BackMenuOne() { leaveForMenu("MainMenu1", true); }

// Does not go through leaveForMenu, because that would reset the counters; here the run's lives,
// score and position are still in the record when the menu opens.
void ManagerGame::escapeTo(const char* scene) {
  BeckToMenu = true;
  LoadingScene->setActive(true);
  LoadingSceneB->setActive(true);
  game().loadScene(scene);
}

void ManagerGame::Escape() { escapeTo("MainMenu"); }
void ManagerGame::EscapeOne() { escapeTo("MainMenu1"); }

HOST_COMPONENT(ManagerGame);
