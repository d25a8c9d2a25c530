/*
 * Chooses one of four texts by the last used device and puts it on the entity's label, at start
 * and again each frame.
 */
#include "menu/DeviceHint.h"

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/input/Input.h"
#include "host/render/TextLabel.h"

HOST_COMPONENT(DeviceHint);

void DeviceHint::describe(host::TypeBuilder<DeviceHint>& t) {
  t.field("keys", &DeviceHint::keys, "the text with the keyboard")
      .field("gamepad", &DeviceHint::gamepad, "the text with a gamepad (empty: the keyboard's)")
      .field("mouse", &DeviceHint::mouse, "the text with the mouse (empty: the keyboard's)")
      .field("touch", &DeviceHint::touch, "the text on a touch screen (empty: the keyboard's)");
  t.companion<host::TextLabel>();
}

void DeviceHint::show() {
  const host::Input* in = game().findSystem<host::Input>();
  // With no input system the hint falls back to the keyboard.
  const auto device = in ? in->lastDevice() : host::Input::Device::Keyboard;
  const std::string* text = &keys;
  if (device == host::Input::Device::Gamepad) text = &gamepad;
  if (device == host::Input::Device::Mouse) text = &mouse;
  if (device == host::Input::Device::Touch) text = &touch;
  if (text->empty()) text = &keys;
  auto* label = entity().findComponent<host::TextLabel>();
  // This runs each frame, so the label is written only when the text differs; an entity with no
  // label is left alone.
  if (label && label->text != *text) label->text = *text;
}
