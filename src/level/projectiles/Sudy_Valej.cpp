/*
 * Trigger hooks record the player's presence, and frameTick runs the countdown and spawns only
 * while that presence holds. The spawn needs place to be set, as it is read without a test.
 */
#include "level/projectiles/Sudy_Valej.h"

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Time.h"
#include "host/physics/Collider.h"
#include "level/PlayerPresence.h"

void Sudy_Valej::describe(host::TypeBuilder<Sudy_Valej>& t) {
  t.field("Sud", &Sudy_Valej::Sud, "the template spawned (a barrel, bomb, missile...)")
      .field("place", &Sudy_Valej::place, "spawn point: copies take its world position and rotation")
      .field("targetTimes", &Sudy_Valej::targetTimes, "seconds of the player's presence between spawns")
      .field("targetTime", &Sudy_Valej::targetTime, "countdown to the next spawn; on-start sets it to targetTimes");
}

void Sudy_Valej::onStart() {
  presence_.clear();
  targetTime = targetTimes;
}

void Sudy_Valej::onTriggerEnter(host::Collider& other) { presence_.enter(other); }

void Sudy_Valej::onTriggerExit(host::Collider& other) { presence_.leave(other); }

void Sudy_Valej::frameTick() {
  if (!presence_.stillInside()) return;
  if (targetTime >= 0) targetTime -= time().deltaTime;
  if (targetTime <= 0) {
    host::Entity& at = *place;
    game().spawn(Sud, at.position(), at.rotation());
    // Time overshot is dropped, not carried over: with 0.02 left, a frame of 0.05 seconds reaches
    // -0.03, spawns one copy and restarts at the full targetTimes.
    targetTime = targetTimes;
  }
}

HOST_COMPONENT(Sudy_Valej);
