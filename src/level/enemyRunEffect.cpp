/*
 * Spawns copies of an effect at PlaceEffect, at intervals, while the player is in the trigger. The
 * trigger handlers keep playerIn; frameTick counts targetTime down and spawns when it runs out.
 * While the player is away the countdown pauses, and it goes on from there at the next entry.
 */
#include "level/enemyRunEffect.h"

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Time.h"
#include "level/PlayerPresence.h"

void enemyRunEffect::describe(host::TypeBuilder<enemyRunEffect>& t) {
  t.field("targetTimes", &enemyRunEffect::targetTimes, "seconds of the player's presence between effects")
      .field("RunEffect", &enemyRunEffect::RunEffect, "the effect template spawned")
      .field("PlaceEffect", &enemyRunEffect::PlaceEffect, "spawn point: world position and rotation of each copy");
}

void enemyRunEffect::onStart() {
  playerIn = false;
  inside_.clear();
}

void enemyRunEffect::onTriggerEnter(host::Collider& other) { playerIn = level::playerEntered(inside_, other, playerIn); }

void enemyRunEffect::onTriggerExit(host::Collider& other) { playerIn = level::playerLeft(inside_, other, playerIn); }

void enemyRunEffect::frameTick() {
  if (playerIn && !level::stillInside(inside_)) playerIn = false;
  if (!playerIn) return;
  if (targetTime >= 0) targetTime -= time().deltaTime;
  if (targetTime <= 0) {
    host::Entity& at = *PlaceEffect;
    game().spawn(RunEffect, at.position(), at.rotation());
    // The overshoot is dropped: with targetTimes 2, a countdown that ended at -0.01 is followed by
    // a full 2 seconds.
    targetTime = targetTimes;
  }
}

HOST_COMPONENT(enemyRunEffect);
