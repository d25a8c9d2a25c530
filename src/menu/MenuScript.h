#pragma once
// The main menu ("MainMenu" and "MainMenu1"). It switches the authored panels on and off in
// answer to the menu's buttons: level selection (buttons past the saved level reached are
// locked), options with the three difficulties, the high score, six name-entry and six start
// panels, and the loading panel shown while a level loads. Every panel has a twin for the
// other screen layout (field name ending in B) and both are always switched together.
//
// Each physics tick it fits the camera and the layout to the screen's orientation, keeps the
// high score and its holder's name in the settings store, and resets the run counters, so
// every level that the menu starts begins a new run.

#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Registry.h"

namespace host {
class Button;
class TextField;
class TextLabel;
}  // namespace host

class ManagerNummers;

class MenuScript : public host::Component {
 public:
  host::Ref<host::Entity> PortraitObject;   // shown only in portrait
  host::Ref<host::Entity> LandscapeObject;  // shown only in landscape
  host::Ref<host::Entity> cam;              // camera entity, moved in depth by orientation

  host::Ref<host::Entity> AcLevelsB;
  host::Ref<host::Entity> LoadingSceneB;
  host::Ref<host::Entity> OptionsSceneB;
  host::Ref<host::Entity> HightScoreSceneB;
  host::Ref<host::Entity> NameScene11B, NameScene22B, NameScene33B, NameScene44B, NameScene55B, NameScene66B;
  host::Ref<host::TextField> Name1B, Name2B, Name3B, Name4B, Name5B, Name6B;  // read by KeepName
  host::Ref<host::Entity> StartScene11B, StartScene22B, StartScene33B, StartScene44B, StartScene55B, StartScene66B;
  std::vector<host::Ref<host::Button>> levelButtonsB;  // first level first

  host::Ref<host::Entity> AcLevels;      // level selection
  host::Ref<host::Entity> LoadingScene;  // carries the loading bar
  host::Ref<host::Entity> AudioManager;  // the menu's music
  host::Ref<host::Entity> AudioLevels;   // the level-selection music
  host::Ref<host::Entity> OptionsScene;
  host::Ref<host::Entity> HightScoreScene;
  host::Ref<host::Entity> NameScene11, NameScene22, NameScene33, NameScene44, NameScene55, NameScene66;

  float difficult = 0;  // the menu's own copy of the chosen difficulty value
  int dificults = 0;    // difficulty choice 1, 2 or 3 (easyNext, normalNext, hardNext)

  // The name fields; the tick keeps the high score and resets the counters only while all
  // six exist.
  host::Ref<host::TextField> Name1, Name2, Name3, Name4, Name5, Name6;
  host::Ref<host::Entity> StartScene11, StartScene22, StartScene33, StartScene44, StartScene55, StartScene66;

  host::Ref<host::TextLabel> Hscore;       // shows the stored high score
  host::Ref<host::TextLabel> HplayerName;  // shows the stored high score's holder
  std::string h;                           // the name written with a new high score, shown when none is stored

  std::vector<host::Ref<host::Button>> levelButtons;  // first level first
  int levelReached = 0;                               // as read by the last Levels

  // What a player is shown beyond the buttons: a padlock on each level button that is locked,
  // a star beside the difficulty chosen now (easy, normal, hard), and a question before the
  // progress is wiped. Each has its twin for the portrait layout.
  std::vector<host::Ref<host::Entity>> levelLocks, levelLocksB;  // first level first
  std::vector<host::Ref<host::Entity>> difficultyMarks, difficultyMarksB;
  host::Ref<host::Entity> resetConfirm, resetConfirmB;

  // Best runs: the best time under each level button, and on each level's start panel a
  // button that plays its best run back (shown while one is kept).
  std::vector<host::Ref<host::TextLabel>> bestTimes, bestTimesB;         // first level first
  std::vector<host::Ref<host::Entity>> bestRunButtons, bestRunButtonsB;  // first level first

  // Camera depths for the two screen layouts.
  static constexpr float kPortraitDepth = -15.0f;
  static constexpr float kLandscapeDepth = -11.0f;

  static void describe(host::TypeBuilder<MenuScript>& t);

  void onCreate() override;
  void physicsTick() override;

  void Levels();
  void Backs();
  void LoadOptions();
  void HightScore();
  void easy();
  void normal();
  void hard();
  void easyNext();
  void normalNext();
  void hardNext();
  void NameScene1();
  void NameScene2();
  void NameScene3();
  void NameScene4();
  void NameScene5();
  void NameScene6();
  void SStart1();
  void SStart2();
  void SStart3();
  void SStart4();
  void SStart5();
  void SStart66();
  void PlayGameNextDemo();
  void PlayGameNextL1();
  void PlayGameNextL2();
  void PlayGameNextL3();
  void PlayGameNextL4();
  void PlayGameNextL5();
  void PlayGameNextL6();
  void resetUdaje();
  /// Keeps the name typed on the name-entry panel that is open (landscape or portrait): it
  /// becomes `h`, the name written with a new high score, and is stored for later menus.
  void KeepName();
  void AskReset();
  void ConfirmReset();
  void CancelReset();
  void ExitGame();
  /// Plays back the best run of the level whose start panel is open.
  void WatchBest();

  bool portrait() const { return port; }
  int savedScore() const { return score; }
  int highScoreSeen() const { return highScore; }

 private:
  void Res();  // orientation
  void setDifficulty(float value);
  void closePanels();
  void openNameScene(host::Ref<host::Entity>& panel, host::Ref<host::Entity>& twin);
  void openStartScene(host::Ref<host::Entity>& panel, host::Ref<host::Entity>& twin);
  void playLevel(const char* scene);
  void markDifficulty();
  void showLocks();
  void showBestTimes();
  void startPanel(int level, host::Ref<host::Entity>& panel, host::Ref<host::Entity>& twin);

  bool port = false;
  int score = 0;      // the last saved run score ("PlayerScore")
  int highScore = 0;  // the best score known to this menu, from the store at on-create
  float difficultEasy = 1.5f;
  float difficultNormal = 3.0f;
  float difficultHard = 4.5f;
  int startLevel_ = 0;  // the level whose start panel was opened last
};
