#pragma once
// A hint that names the controls of the device in use: the label on its entity shows the text
// for the keyboard, the gamepad, the mouse or a touch screen, whichever the player used last
// ("press any key to start", "tap to start"), and changes when the player takes up another.
// A text left empty falls back to the keyboard's.

#include <string>

#include "host/core/Component.h"
#include "host/core/Registry.h"

class DeviceHint : public host::Component {
 public:
  std::string keys;     // with the keyboard (and before anything was used on a desktop)
  std::string gamepad;  // with a gamepad
  std::string mouse;    // with the mouse
  std::string touch;    // on a touch screen

  static void describe(host::TypeBuilder<DeviceHint>& t);

  void onStart() override { show(); }
  void frameTick() override { show(); }

 private:
  void show();
};
