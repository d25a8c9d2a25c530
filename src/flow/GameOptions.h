#pragma once
// The player's options: volumes, key and gamepad bindings, the look of the on-screen
// controls, the frame-rate display and two jump assists (both off unless the player turns
// them on). They live in the settings store under keys of their own ("options.*"), apart from
// the saved progress; a missing, damaged or unknown value reads as its default.
//
// This is the plain record; the running game holds one in its OptionsService
// (flow/OptionsService.h), which every reader pulls from.

#include <map>
#include <string>
#include <vector>

namespace host {
class Game;
class Input;
class SettingsStore;
}  // namespace host

struct GameOptions {
  int musicVolume = 100;     // percent, 0..100
  int effectsVolume = 100;   // percent, 0..100
  int controlSize = 100;     // the on-screen controls, percent of their authored size, 50..150
  int controlOpacity = 100;  // percent, 20..100
  int touchControls = 0;     // the on-screen controls show: 0 Auto (once a screen is touched), 1 Always, 2 Never
  bool showFrameRate = false;
  // The jump assists, on unless the player turns them off (the levels are made to be finished
  // without them too).
  bool coyoteGrace = true;  // a jump a few frames after walking off a ledge still counts
  bool jumpBuffer = true;   // a jump pressed a few frames before landing happens on landing
  bool hideGhost = false;   // the best run's translucent hopper is not drawn
  bool runTimer = false;    // the HUD shows the run's time

  /// What each action is bound to, key names as scripts write them ("Space", "Pad:a"); an
  /// action missing here keeps the project's own binding.
  std::map<std::string, std::vector<std::string>> bindings;

  /// Seconds the assists give when they are on (about six frames at 60 a second).
  static constexpr float kCoyoteSeconds = 0.1f;
  static constexpr float kJumpBufferSeconds = 0.1f;

  /// The actions a player can bind: "Jump", "Left", "Right", "Up", "Down", "Grab", "Pause".
  static const std::vector<std::string>& actions();

  static GameOptions load(const host::SettingsStore& store);
  void save(host::SettingsStore& store) const;
  /// Back to the defaults (and the project's bindings), in the store too.
  static void reset(host::SettingsStore& store);

  /// The volumes to the sound service and the bindings to the input service (the host's
  /// services, which know nothing of this record); either may be missing.
  void applyToHost(host::Game& game) const;

  /// The keys an action is bound to now in the input service, as names.
  static std::vector<std::string> boundKeys(const host::Input& input, const std::string& action);
};
