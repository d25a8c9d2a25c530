#pragma once
// Spins its entity about its own z axis: rotationSpeed degrees a second, the other way round
// when reverse is set.

#include "host/core/Component.h"
#include "host/core/Registry.h"

class PowerUpRotation : public host::Component {
 public:
  float rotationSpeed = 99.0f;
  bool reverse = false;

  void SetRotationSpeed(float speed) { rotationSpeed = speed; }
  void SetReverse(bool r) { reverse = r; }

  static void describe(host::TypeBuilder<PowerUpRotation>& t);
  void frameTick() override;
};
