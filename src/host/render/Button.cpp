/*
 * Keeps a button's held state and turns presses and releases into its bound actions. press sets
 * pressed_, and release or onDisable clears it, so each accepted press is let go at most once. The
 * flag changes before any action runs, because an action may call back into the button.
 */
#include "host/render/Button.h"

#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/render/LayoutRect.h"

namespace host {

HOST_COMPONENT_NAMED(host::Button, "Button");

void Button::describe(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable, "takes presses")
      .field("onPress", &Button::onPress, "called when pressed")
      .field("onRelease", &Button::onRelease, "called when released")
      .field("onClick", &Button::onClick, "called on a press and release over the button")
      .field("normalColor", &Button::normalColor, "tint when idle")
      .field("pressedColor", &Button::pressedColor, "tint while held")
      .field("disabledColor", &Button::disabledColor, "tint while not interactable")
      .field("focusable", &Button::focusable, "keys and gamepads can move the focus to it")
      .field("cancel", &Button::cancel, "Escape and the gamepad's east button click it while its panel is in front")
      .field("touchOnly", &Button::touchOnly, "takes presses from fingers and scripted clicks only, not the mouse");
  t.companion<LayoutRect>();
}

bool Button::press() {
  // A second press while held is refused, so two pointers cannot both run onPress.
  if (!interactable || !activeAndEnabled() || pressed_) return false;
  pressed_ = true;
  onPress();
  return true;
}

void Button::onDisable() {
  if (!pressed_) return;
  pressed_ = false;
  // Not while a scene ends: what it would call is going too.
  if (interactable && !game().unloadingScene()) onRelease();
}

bool Button::release(bool inside) {
  if (!pressed_) return false;
  pressed_ = false;
  // A button that stopped taking presses while held lets go without events.
  if (!interactable || !activeAndEnabled()) return false;
  onRelease();
  // Tested again because onRelease may have switched the button off.
  if (inside && interactable && activeAndEnabled()) onClick();
  return true;
}

bool Button::click() {
  if (!press()) return false;
  // Also false when onPress itself made the button stop taking presses.
  return release(true);
}

Color Button::stateColor() const {
  // Comes first, so a button that turns non-interactable while held shows disabledColor.
  if (!interactable) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

}  // namespace host
