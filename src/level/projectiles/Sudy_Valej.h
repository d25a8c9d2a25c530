#pragma once
// A barrel spawner: while the player is inside its trigger volume it counts down, and each
// time the countdown runs out it spawns a copy of `Sud` at the world position and rotation of
// `place` and starts again from targetTimes. The countdown pauses, without resetting, while the
// player is away; at most one copy comes per frame. Any template can be spawned this way (the
// lab also launches bombs and missiles with it).
//
// The player counts as inside while any of its colliders is, so a player made of several
// colliders neither doubles nor cuts short its presence.

#include <vector>

#include "host/core/Codec.h"
#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "level/PlayerPresence.h"

namespace host {
class Entity;
}

class Sudy_Valej : public host::Component {
 public:
  host::TemplateRef Sud;          // the template spawned
  host::Ref<host::Entity> place;  // spawn point: copies take its world position and rotation
  float targetTimes = 3.0f;       // seconds of presence between spawns
  float targetTime = 0;           // countdown to the next spawn; on-start sets it to targetTimes

 public:
  static void describe(host::TypeBuilder<Sudy_Valej>& t);
  void onStart() override;
  void frameTick() override;
  void onTriggerEnter(host::Collider& other) override;
  void onTriggerExit(host::Collider& other) override;

  bool playerInside() const { return presence_.inside(); }

 private:
  level::PlayerPresence presence_;  // the player inside the trigger volume (the playerIn flag)
};
