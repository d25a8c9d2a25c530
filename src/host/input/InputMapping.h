#pragma once
// What the keys, buttons and axes are called, and how the axes and buttons game code reads are
// fed: the "input" section of assets/project.json (docs/input.md), read through described
// records like any authored value.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct Project;
template <class T>
class TypeBuilder;

/// Key codes as the game uses them (the same values as SDL key codes): printable keys are their
/// lower-case character.
struct Key {
  static constexpr int Return = '\r';
  static constexpr int Escape = 27;
  static constexpr int Space = ' ';
  static constexpr int Tab = '\t', Backspace = '\b';
  static constexpr int A = 'a', D = 'd', E = 'e', P = 'p', S = 's', W = 'w';
  static constexpr int Right = 0x4000004F, Left = 0x40000050, Down = 0x40000051, Up = 0x40000052;
  static constexpr int KeypadEnter = 0x40000058, LeftShift = 0x400000E1, RightShift = 0x400000E5;

  /// The code for a key name as scripts and project.json write it ("Space", "Left", "E"), or
  /// nullopt for a name no key has.
  static std::optional<int> fromName(std::string_view name);
  /// The name of a key code, as scripts write it.
  static std::string name(int code);
  /// Gamepad buttons travel through scripts as codes of their own ("Pad:a", "Pad:dpleft").
  static constexpr int kPadBase = 0x20000000;
  static constexpr int padButton(int sdlButton) { return kPadBase + sdlButton; }
  static constexpr bool isPadButton(int code) { return code >= kPadBase && code < kPadBase + 64; }
  /// The gamepad's start button ("Pad:start") and the back key of phones and browsers
  /// ("AC Back").
  static constexpr int PadStart = kPadBase + 6;
  static constexpr int Back = 0x4000010E;
  /// The face buttons by place (south, east, west, north), the back button and the d-pad.
  static constexpr int PadSouth = kPadBase + 0, PadEast = kPadBase + 1, PadWest = kPadBase + 2;
  static constexpr int PadNorth = kPadBase + 3, PadBack = kPadBase + 4;
  static constexpr int PadUp = kPadBase + 11, PadDown = kPadBase + 12, PadLeft = kPadBase + 13,
                       PadRight = kPadBase + 14;
};

/// How one axis is fed. Keys give -1, 0 or +1; the stick gives its analog value.
struct AxisMapping {
  std::string name;
  std::vector<int> negativeKeys, positiveKeys;
  std::vector<int> negativePadButtons, positivePadButtons;  // SDL game controller buttons
  int padAxis = -1;                                         // SDL game controller axis, -1 for none
  bool invertPadAxis = false;                               // sticks report up as negative; "Vertical" flips it
  float deadZone = 0.2f;                                    // stick values below this read as 0
  float sensitivity = 3;  // units per second the smoothed value moves toward the raw one
  float gravity = 3;      // units per second it falls back to 0 when nothing is pressed
  bool snap = true;       // a reversal jumps to 0 first
  /// As project.json's "input.axes" writes it (key and gamepad names).
  static void describe(TypeBuilder<AxisMapping>& t);
};

struct ButtonMapping {
  std::string name;
  std::vector<int> keys;
  std::vector<int> padButtons;
  /// As project.json's "input.buttons" writes it.
  static void describe(TypeBuilder<ButtonMapping>& t);
};

/// The whole mapping, as project.json's "input" section writes it; a list it gives replaces
/// the standard one whole.
struct InputMapping {
  std::vector<AxisMapping> axes = standardAxes();
  std::vector<ButtonMapping> buttons = standardButtons();

  /// "Horizontal" (arrows, A/D, the d-pad, the left stick) and "Vertical" (arrows, W/S, ...).
  static std::vector<AxisMapping> standardAxes();
  /// "Jump" (Space, the south button), "Grab" (E, the west button) and "Pause" (Escape, P,
  /// the back key of phones and browsers, the start button).
  static std::vector<ButtonMapping> standardButtons();
  /// Reads the "input" section; LoadError names the file and the place of a bad entry (a
  /// name missing or mapped twice among them).
  static InputMapping read(const Project& project);
  static void describe(TypeBuilder<InputMapping>& t);
};

}  // namespace host
