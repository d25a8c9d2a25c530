#pragma once
// The options panel, opened from the main menu and from a level's pause panel: music and
// effects volume, the size and opacity of the on-screen controls and when they show (Auto,
// Always, Never), the frame-rate display, the two jump assists, and the keys and gamepad
// buttons of the seven actions (with a reset to the game's own bindings). Every change is saved in the settings store
// at once and takes effect at once. It has a layout for each screen shape and shows the one that fits.
//
// A key row asks for the next key pressed (the gamepad row for the next gamepad button);
// Escape, the gamepad's back button, or a tap on the same row again, leaves the row as it was.
// The hint names the way out of the device in use. A key taken from another
// action is handed over: that action gets this one's old key in its place.
//
// The panel edits the game's OptionsService, which saves each change and lets the readers
// know. Whoever opened the panel learns of its closing through onClosed.

#include <cstdint>
#include <string>
#include <vector>

#include "flow/GameOptions.h"
#include "host/core/Component.h"
#include "host/core/Registry.h"

namespace host {
class TextLabel;
}

class OptionsPanel : public host::Component {
 public:
  host::Ref<host::Entity> landscape;  // the panel laid out for a wide screen
  host::Ref<host::Entity> portrait;   // and for a tall one
  /// The value labels of each layout, in row order: music, effects, control size, control
  /// opacity, when the controls show, frame rate, ledge grace, jump buffer, ghost, run timer, then the keys of
  /// Jump, Left, Right, Up, Down, Grab, Pause, then their gamepad buttons in the same order.
  std::vector<host::Ref<host::TextLabel>> values;
  std::vector<host::Ref<host::TextLabel>> valuesB;
  host::Ref<host::TextLabel> hint;  // says what the panel waits for
  host::Ref<host::TextLabel> hintB;
  /// Runs when the panel closes (Done, or Escape while it waits for nothing).
  host::Action onClosed;
  /// Escape and the gamepad's back button close the panel. Off where the one who opened it
  /// steps back itself (the pause panel goes back one step at a time).
  bool closeOnBack = true;

  static constexpr int kVolumeStep = 10;
  static constexpr int kSizeStep = 10;
  static constexpr int kOpacityStep = 10;

  static void describe(host::TypeBuilder<OptionsPanel>& t);

  void onCreate() override;
  void frameTick() override;

  void Open();
  void Close();
  /// Hides the panel without running onClosed (its owner is closing it).
  void hide();
  bool isOpen() const { return open_; }
  /// True while a row waits for a key, and in the frame the wait ended: that key press was
  /// the panel's.
  bool capturing() const;

  void MusicDown();
  void MusicUp();
  void EffectsDown();
  void EffectsUp();
  void SizeDown();
  void SizeUp();
  void OpacityDown();
  void OpacityUp();
  /// Auto, Always, Never, Auto...
  void CycleTouchControls();
  void ToggleFrameRate();
  void ToggleLedgeGrace();
  void ToggleJumpBuffer();
  void ToggleGhost();     // the best run's ghost shown or hidden
  void ToggleRunTimer();  // the HUD's run timer
  void BindJump();
  void BindLeft();
  void BindRight();
  void BindUp();
  void BindDown();
  void BindGrab();
  void BindPause();
  void BindPadJump();
  void BindPadLeft();
  void BindPadRight();
  void BindPadUp();
  void BindPadDown();
  void BindPadGrab();
  void BindPadPause();
  void ResetKeys();

  const GameOptions& options() const { return options_; }

 private:
  void changed();  // hands the options to the game's service and shows them
  void refresh();
  void listen(const std::string& action, bool pad);
  void stopListening();
  void take(int code);
  std::vector<std::string> keysOf(const std::string& action, bool pad) const;
  void showLayout();

  GameOptions options_;
  bool open_ = false;
  std::string listenAction_;  // empty: not waiting
  bool listenPad_ = false;
  std::uint64_t listenEndedFrame_ = ~std::uint64_t{0};
  std::uint64_t listenStartedFrame_ = ~std::uint64_t{0};
};
