/*
 * Trigger callbacks only update presence_; frameTick asks it whether the player is still inside,
 * and counts down and spawns only then.
 */
#include "level/pickups/enemyRunEffect.h"

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Time.h"
#include "level/PlayerPresence.h"

void enemyRunEffect::describe(host::TypeBuilder<enemyRunEffect>& t) {
  t.field("targetTimes", &enemyRunEffect::targetTimes, "seconds of the player's presence between effects")
      .field("RunEffect", &enemyRunEffect::RunEffect, "the effect template spawned")
      .field("PlaceEffect", &enemyRunEffect::PlaceEffect, "spawn point: world position and rotation of each copy");
}

void enemyRunEffect::onStart() { presence_.clear(); }

void enemyRunEffect::onTriggerEnter(host::Collider& other) { presence_.enter(other); }

void enemyRunEffect::onTriggerExit(host::Collider& other) { presence_.leave(other); }

void enemyRunEffect::frameTick() {
  if (!presence_.stillInside()) return;
  if (targetTime >= 0) targetTime -= time().deltaTime;
  if (targetTime <= 0) {
    host::Entity& at = *PlaceEffect;
    game().spawn(RunEffect, at.position(), at.rotation());
    // Restarts from the full interval, dropping any overshoot: with 0.2 and frames of 0.06 s, the
    // next copy comes on the fourth frame, after 0.24 s.
    targetTime = targetTimes;
  }
}

HOST_COMPONENT(enemyRunEffect);
