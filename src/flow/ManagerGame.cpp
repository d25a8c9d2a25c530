#include "flow/ManagerGame.h"

#include <string>

#include "flow/ManagerNummers.h"
#include "host/core/Game.h"
#include "host/render/TextLabel.h"
#include "movement/Player.h"

void ManagerGame::describe(host::TypeBuilder<ManagerGame>& t) {
  t.field("Live", &ManagerGame::Live)
      .field("LivePlus", &ManagerGame::LivePlus)
      .field("loadDelay", &ManagerGame::loadDelay)
      .field("restartDelay", &ManagerGame::restartDelay)
      .field("completedLevelUI", &ManagerGame::completedLevelUI)
      .field("completedLevelUIB", &ManagerGame::completedLevelUIB)
      .field("LiveText", &ManagerGame::LiveText)
      .field("LiveTextB", &ManagerGame::LiveTextB)
      .field("Death", &ManagerGame::Death)
      .field("DeathB", &ManagerGame::DeathB)
      .field("Reset", &ManagerGame::Reset)
      .field("ResetB", &ManagerGame::ResetB)
      .field("BeckToMenu", &ManagerGame::BeckToMenu)
      .field("playerscript", &ManagerGame::playerscript)
      .field("StartGameUI", &ManagerGame::StartGameUI)
      .field("StartGameUIB", &ManagerGame::StartGameUIB)
      .field("audioManager", &ManagerGame::audioManager)
      .field("LoadingScene", &ManagerGame::LoadingScene)
      .field("LoadingSceneB", &ManagerGame::LoadingSceneB)
      .field("PlayerOld", &ManagerGame::PlayerOld)
      .field("Game", &ManagerGame::Game)
      .field("G_UI", &ManagerGame::G_UI)
      .field("G_UIB", &ManagerGame::G_UIB);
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
  StartGameUI->setActive(true);
  StartGameUIB->setActive(true);
  G_UI->setActive(true);
  G_UIB->setActive(true);
  audioManager->setActive(false);
  playerscript->setEnabled(false);
  invoke("DisablePlayer", kStartSequenceSeconds);
}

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
  audioManager->setActive(false);
  G_UI->setActive(false);
  G_UIB->setActive(false);
  completedLevelUI->setActive(true);
  completedLevelUIB->setActive(true);
  PlayerOld->setActive(false);
}

void ManagerGame::NextLevelButton() { invoke("Loads", restartDelay); }

void ManagerGame::Loads() { game().loadScene(game().activeSceneBuildIndex() + 1); }

void ManagerGame::leaveForMenu(const char* scene, bool showLoading) {
  game().require<ManagerNummers>().resetCounters();
  audioManager->setActive(false);
  if (showLoading) LoadingScene->setActive(true);
  game().loadScene(scene);
}

void ManagerGame::BackMenuDeath() { leaveForMenu("MainMenu", false); }
void ManagerGame::BackMenu() { leaveForMenu("MainMenu", true); }
void ManagerGame::BackMenuDeathOne() { leaveForMenu("MainMenu1", false); }
void ManagerGame::BackMenuOne() { leaveForMenu("MainMenu1", true); }

void ManagerGame::escapeTo(const char* scene) {
  BeckToMenu = true;
  LoadingScene->setActive(true);
  LoadingSceneB->setActive(true);
  game().loadScene(scene);
}

void ManagerGame::Escape() { escapeTo("MainMenu"); }
void ManagerGame::EscapeOne() { escapeTo("MainMenu1"); }

HOST_COMPONENT(ManagerGame);
