#pragma once
// Dust at an enemy's feet while the player is near: while the player is inside the trigger
// volume, a copy of RunEffect appears at PlaceEffect (its world position and rotation) at once
// and then every targetTimes seconds of presence. Leaving pauses the countdown without
// resetting it. The dust removes itself (DestroyAtTime in its template).

#include <vector>

#include "host/core/Codec.h"
#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "level/PlayerPresence.h"

namespace host {
class Entity;
}

class enemyRunEffect : public host::Component {
 private:
  float targetTime = 0;  // countdown to the next effect, seconds

 public:
  float targetTimes = 0.2f;             // seconds of presence between effects
  host::TemplateRef RunEffect;          // the effect spawned
  host::Ref<host::Entity> PlaceEffect;  // spawn point: world position and rotation of each copy

 public:
  static void describe(host::TypeBuilder<enemyRunEffect>& t);
  void onStart() override;
  void frameTick() override;
  void onTriggerEnter(host::Collider& other) override;
  void onTriggerExit(host::Collider& other) override;

  bool playerInside() const { return presence_.inside(); }

 private:
  level::PlayerPresence presence_;  // the player inside the trigger volume (the playerIn flag)
};
