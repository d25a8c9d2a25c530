#pragma once
// The pause panel of a level. Escape, the gamepad's start button, the back key of a phone or
// browser, the on-screen pause button and the window losing focus all open it. While it is
// open game time stands still: physics ticks, delayed calls and stepped routines wait, the
// player is fed nothing, and every sound that was playing is held (and picks up where it was
// on Resume). "Quit to menu" asks first; leaving goes the way the level's own Menu button went.

#include "host/core/Component.h"
#include "host/core/Registry.h"

class OptionsPanel;

class PauseMenu : public host::Component {
 public:
  host::Ref<host::Entity> panel;    // the pause panel (Resume, Options, Quit to menu)
  host::Ref<host::Entity> confirm;  // "Leave the level?" with Yes and No
  host::Ref<OptionsPanel> options;  // the options panel opened from the pause panel, if any
  bool pauseOnFocusLoss = true;

  static void describe(host::TypeBuilder<PauseMenu>& t);

  void onCreate() override;
  void onDestroy() override;
  void frameTick() override;

  void Pause();
  void Resume();
  void Toggle();
  void OpenOptions();
  void CloseOptions();
  /// The options panel closed (its onClosed runs this): back to the pause panel.
  void OptionsClosed();
  void AskQuit();
  void CancelQuit();
  /// Resumes time and leaves for the main menu as the level's Menu button does.
  void ConfirmQuit();

  bool paused() const { return paused_; }

 private:
  void show(host::Entity* e, bool on);
  bool paused_ = false;
  float savedScale_ = 1;
};
