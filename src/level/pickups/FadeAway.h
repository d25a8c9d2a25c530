#pragma once
// A short-lived effect: it drifts upward, its sprite fades out, and after `lifetime` seconds
// its entity is destroyed. Used by the pickup, hit and splash effects.

#include "host/core/Component.h"
#include "host/core/Registry.h"

class FadeAway : public host::Component {
 public:
  float lifetime = 0.6f;  // seconds until the entity goes
  float rise = 1.0f;      // world units per second upward
  float grow = 0.8f;      // added to the scale per second

  static void describe(host::TypeBuilder<FadeAway>& t);
  void onStart() override;
  void frameTick() override;

 private:
  float age_ = 0;
  float startAlpha_ = 1;
};
