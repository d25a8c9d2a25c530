#include "host/render/Button.h"

#include "host/core/Registry.h"
#include "host/render/LayoutRect.h"

namespace host {

HOST_COMPONENT_NAMED(host::Button, "Button");

void Button::describe(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable)
      .field("onPress", &Button::onPress)
      .field("onRelease", &Button::onRelease)
      .field("onClick", &Button::onClick)
      .field("normalColor", &Button::normalColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor);
  t.companion<LayoutRect>();
}

bool Button::press() {
  if (!interactable || !activeAndEnabled() || pressed_) return false;
  pressed_ = true;
  onPress();
  return true;
}

bool Button::release(bool inside) {
  if (!pressed_) return false;
  pressed_ = false;
  // A button switched off while held lets go without events.
  if (!interactable || !activeAndEnabled()) return false;
  onRelease();
  if (inside && interactable && activeAndEnabled()) onClick();
  return true;
}

bool Button::click() {
  if (!press()) return false;
  return release(true);
}

Color Button::stateColor() const {
  if (!interactable) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

}  // namespace host
