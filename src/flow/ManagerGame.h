#pragma once
// The level manager: one per level scene. It runs the start sequence (start panels for 3 s,
// the player character frozen and the music off), shows the lives, restarts the level after a
// lost life, ends the run on game over, shows the level-complete panels, opens the next level
// and leaves for a menu. It works by switching authored entities on and off, by delayed calls
// and by loading scenes. Every panel and label has a twin (name ending in B) for the other
// screen layout, and both are always switched together.

#include "host/core/Component.h"
#include "host/core/Registry.h"

namespace host {
class TextLabel;
}

class ManagerGame : public host::Component {
 public:
  int Live = 0;      // the lives shown, copied from the run counters at on-create
  int LivePlus = 0;  // a second copy taken at on-create
  float loadDelay = 2.0f;
  float restartDelay = 1.0f;  // seconds from Restarting to Restart and from NextLevelButton to Loads
  host::Ref<host::Entity> completedLevelUI;
  host::Ref<host::Entity> completedLevelUIB;
  host::Ref<host::TextLabel> LiveText;
  host::Ref<host::TextLabel> LiveTextB;
  host::Ref<host::Entity> Death;
  host::Ref<host::Entity> DeathB;
  host::Ref<host::Entity> Reset;
  host::Ref<host::Entity> ResetB;
  bool BeckToMenu = false;                // set when the player leaves through Escape or EscapeOne
  host::NamedRef<"Player"> playerscript;  // the player component; only its enabled flag is switched
  host::Ref<host::Entity> StartGameUI;
  host::Ref<host::Entity> StartGameUIB;
  host::Ref<host::Entity> audioManager;  // the sound bank's entity; off means no music
  host::Ref<host::Entity> LoadingScene;
  host::Ref<host::Entity> LoadingSceneB;
  host::Ref<host::Entity> PlayerOld;  // the player character's entity
  host::Ref<host::Entity> Game;       // switched on when the start sequence ends
  host::Ref<host::Entity> G_UI;
  host::Ref<host::Entity> G_UIB;

  static constexpr float kStartSequenceSeconds = 3.0f;
  static constexpr float kGameOverSeconds = 4.0f;

  static void describe(host::TypeBuilder<ManagerGame>& t);

  void onCreate() override;     // the start sequence
  void physicsTick() override;  // the lives labels

  /// Game over: music off, death panels on, "MainMenu" 4 s later with the counters reset.
  /// Only the first call in a scene schedules the return to the menu.
  void EndGame();
  /// The player character lost a life: reset panels on, Restart after restartDelay. One death
  /// costs one life: only the first request in a scene schedules Restart, and none is taken
  /// once the game is over.
  void Restarting();
  /// Level done: music, in-play display and player character off, level-complete panels on.
  void CompletedLevel();
  /// Opens the next scene of the build order after restartDelay.
  void NextLevelButton();
  /// Back to "MainMenu" / "MainMenu1" without resetting the counters.
  void Escape();
  void EscapeOne();

  bool restartPending() const { return restartPending_; }
  bool gameOver() const { return gameOver_; }

 private:
  void DisablePlayer();     // end of the start sequence
  void Restart();           // takes a life and reloads the scene
  void BackMenuDeath();     // counter reset, music off, "MainMenu"
  void Loads();             // the next build index
  void BackMenu();          // counter reset, music off, loading panel, "MainMenu"
  void BackMenuDeathOne();  // counter reset, music off, "MainMenu1"
  void BackMenuOne();       // counter reset, music off, loading panel, "MainMenu1"
  void leaveForMenu(const char* scene, bool showLoading);
  void escapeTo(const char* scene);

  bool restartPending_ = false;
  bool gameOver_ = false;
};
