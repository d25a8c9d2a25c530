#pragma once
// On a power-up's outer hull: when the player's volume enters the hull's trigger volume, the
// power-up is recorded by the game's PowerUpManager, its pickup sound plays where it was, and
// the whole power-up goes.

#include "host/core/Component.h"
#include "host/core/Registry.h"

class CustomizablePowerUp;

class TakeablePowerUp : public host::Component {
 public:
  static void describe(host::TypeBuilder<TakeablePowerUp>& t);
  void onStart() override;
  void onTriggerEnter3D(host::Collider3D& other) override;

  /// True once taken (the power-up goes at the end of the frame).
  bool taken() const { return taken_; }

 private:
  host::Ref<CustomizablePowerUp> customPowerUp;
  bool taken_ = false;
};
