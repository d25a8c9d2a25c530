#pragma once
// Spins its entity about the world z axis by `velocity` degrees once every frame: a fixed
// amount per frame, not per second (5 at 60 frames a second is 300 degrees a second).

#include "host/core/Component.h"

namespace host {
template <class T>
class TypeBuilder;
}

class RotationLetter : public host::Component {
 public:
  float velocity = 5.0f;  // degrees per frame

  static void describe(host::TypeBuilder<RotationLetter>& t);
  void onStart() override {}
  void frameTick() override;
};
