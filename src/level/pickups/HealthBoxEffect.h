#pragma once
// The looks of taking a health box: the box's picture goes, an effect is left, and the pickup
// removes itself. The healing is the player's (by the "HealthBox" tag).

#include "host/core/Codec.h"
#include "host/core/Component.h"
#include "host/core/Registry.h"

class HealthBoxEffect : public host::Component {
 public:
  host::Ref<host::Entity> Box;          // the visible part, destroyed on pickup
  float targetTimes = 0.1f;             // kept for the level data; unused
  host::TemplateRef BoxEffect;          // spawned on pickup
  host::Ref<host::Entity> PlaceEffect;  // where the effect appears

  static void describe(host::TypeBuilder<HealthBoxEffect>& t);
  void onTriggerEnter(host::Collider& other) override;

 private:
  float targetTime = 0;
  bool taken_ = false;  // picked up: further entries before the removal change nothing
};
