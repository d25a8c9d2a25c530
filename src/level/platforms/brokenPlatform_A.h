#pragma once
// A plank that breaks flipTime seconds after the player's latest touch: its broken-pieces
// entity (inactive until then) comes on and the plank is destroyed. Without a pieces entity
// it never breaks. A player riding it as a child is let go first.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace host {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace host

class brokenPlatform_A : public host::Component {
 private:
  friend class PlatformsProbe;
  bool destroying = false;  // the countdown runs
  float FlipChance = 0.0f;  // seconds left, rewritten every frame of the countdown

 public:
  float flipTime = 1.0f;                  // seconds from the touch to the break
  host::Ref<host::Entity> BroksPlatform;  // the broken pieces, inactive until the break

 private:
  double a = 0.0;  // game time of the break

 public:
  static void describe(host::TypeBuilder<brokenPlatform_A>& t);
  void frameTick() override;
  void onTriggerEnter(host::Collider& other) override;
};
