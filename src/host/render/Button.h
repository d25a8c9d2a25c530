#pragma once
// A pressable widget on the entity's LayoutRect. Pressing it (pointer down inside) runs
// onPress, letting go runs onRelease, and letting go still inside runs onClick. Each event is
// a list of method calls bound in the data:
//   "onClick": [{"target": "menu", "component": "MenuScript", "method": "PlayGame"}]
// A button that is not interactable (or disabled, or on an inactive entity) ignores the
// pointer and draws in disabledColor. It tints the Image on its entity by its state colour, or
// draws a plain rectangle in that colour when there is none.
//
// Keys and gamepads reach buttons too (the renderer's focus, docs/input.md): the arrows, the
// d-pad and the left stick move a focus among the focusable buttons (bound to a click) of the
// panel in front,
// Return, Space and the south button click the focused one, Escape and the east button click
// the panel's cancel button.

#include "host/core/Codec.h"
#include "host/core/Component.h"

namespace host {

template <class T>
class TypeBuilder;

class Button : public Component {
 public:
  bool interactable = true;
  Action onPress;
  Action onRelease;
  Action onClick;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// Keys and gamepads can move the focus to it. Controls held while playing (the on-screen
  /// arrows, the pause button) are not: a jump key must never press them.
  bool focusable = true;
  /// Escape and the gamepad's east button click it while its panel is in front ("Back", "No").
  bool cancel = false;
  /// Takes presses from fingers (and scripted clicks) only, never from the mouse: an on-screen
  /// control not drawn yet on a desktop, which the first finger on it still presses.
  bool touchOnly = false;

  /// True between a press and its release.
  bool pressed() const { return pressed_; }
  /// What the pointer does; each checks interactable first and returns whether it acted.
  bool press();
  bool release(bool inside);
  /// A press and a release inside (a tap, or a scripted click).
  bool click();
  /// The colour the button shows now.
  Color stateColor() const;

  /// A button switched off while held (its layout swapped on a turned phone, its panel
  /// closed) lets go: onRelease runs, onClick does not, so a held arrow never stays held.
  void onDisable() override;
  static void describe(TypeBuilder<Button>& t);

 private:
  bool pressed_ = false;
};

}  // namespace host
