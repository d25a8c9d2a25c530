/*
 * Keeps one rig of a list active and steps through the list in a circle. Start-up, the C key and
 * Next() all end in show(), the one place that turns rigs on and off, so `current` is just a
 * number until show() wraps and applies it.
 */
#include "camera/CameraLabSwitch.h"

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/input/Input.h"
#include "host/render/TextLabel.h"

HOST_COMPONENT(CameraLabSwitch);

void CameraLabSwitch::describe(host::TypeBuilder<CameraLabSwitch>& t) {
  t.field("rigs", &CameraLabSwitch::rigs, "the camera set-ups, in switching order; one is active at a time")
      .field("label", &CameraLabSwitch::label, "label that names the active set-up (may be left empty)")
      .field("current", &CameraLabSwitch::current, "index of the set-up that is on");
  t.method("Next", &CameraLabSwitch::Next);
}

void CameraLabSwitch::onStart() { show(); }

void CameraLabSwitch::frameTick() {
  if (auto* input = game().findSystem<host::Input>(); input && input->keyDown('c')) Next();
}

void CameraLabSwitch::Next() {
  if (rigs.empty()) return;
  // With three rigs, index 2 gives (2 + 1) % 3 = 0.
  current = (current + 1) % static_cast<int>(rigs.size());
  show();
}

void CameraLabSwitch::show() {
  if (rigs.empty()) return;
  const int n = static_cast<int>(rigs.size());
  // A C++ remainder keeps the sign of its left side, hence the second step: with n = 3, -1 stays
  // -1, then (-1 + 3) % 3 gives 2.
  current = ((current % n) + n) % n;  // an authored index out of range wraps into the list
  // Off first, so two rigs never listen or draw together.
  for (int i = 0; i < n; ++i)
    if (i != current) rigs[i]->setActive(false);
  rigs[current]->setActive(true);
  if (label) label->text = "Camera: " + rigs[current]->name();
}
