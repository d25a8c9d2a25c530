#pragma once
// Carries the player by making it a child of this entity while they touch: every move of the
// platform then moves the player too. Parenting and unparenting keep the player's world
// position, rotation and scale.

#include "host/core/Component.h"

namespace host {
template <class T>
class TypeBuilder;
}

class PlayerMoveWithPlayer : public host::Component {
 public:
  static void describe(host::TypeBuilder<PlayerMoveWithPlayer>& t);
  void onContactEnter(const host::Contact2D& contact) override;
  void onContactExit(const host::Contact2D& contact) override;
};
