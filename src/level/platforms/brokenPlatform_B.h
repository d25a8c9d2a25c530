#pragma once
// A plank that disappears flipTime seconds after the player's latest touch. A player riding
// it as a child is let go first.

#include "host/core/Component.h"

namespace host {
template <class T>
class TypeBuilder;
}

class brokenPlatform_B : public host::Component {
 private:
  friend class PlatformsProbe;
  bool destroying = false;  // the countdown runs
  float FlipChance = 0.0f;  // seconds left, rewritten every frame of the countdown

 public:
  float flipTime = 1.0f;  // seconds from the touch to the disappearance

 private:
  double a = 0.0;  // game time of the disappearance

 public:
  static void describe(host::TypeBuilder<brokenPlatform_B>& t);
  void frameTick() override;
  void onTriggerEnter(host::Collider& other) override;
};
