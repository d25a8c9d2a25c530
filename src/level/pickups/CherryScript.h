#pragma once
// What the player sees when taking a cherry: its picture goes, a pop effect is left where it
// was, and the pickup removes itself. Scoring is the player's own business (by the "cherry"
// tag); this only handles the looks.

#include "host/core/Codec.h"
#include "host/core/Component.h"
#include "host/core/Registry.h"

class CherryScript : public host::Component {
 public:
  host::Ref<host::Entity> Cherry;       // the visible part, destroyed on pickup
  float targetTimes = 0.1f;             // kept for the level data; unused
  host::TemplateRef CherryEffect;       // spawned on pickup
  host::Ref<host::Entity> PlaceEffect;  // where the effect appears (position and rotation)

  static void describe(host::TypeBuilder<CherryScript>& t);
  void onTriggerEnter(host::Collider& other) override;

 private:
  float targetTime = 0;  // removal countdown; starts at 0, so the first pickup removes the entity
  bool taken_ = false;   // picked up: further entries before the removal change nothing
};
