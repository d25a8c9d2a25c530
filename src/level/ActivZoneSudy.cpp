/*
 * Lets the player's presence in a trigger switch a Sudy_Valej component: off at start, on at
 * entry, off again once the stay has ended. inside_ and playerIn_ carry the stay from one trigger
 * event to the next.
 */
#include "level/ActivZoneSudy.h"

#include "level/PlayerPresence.h"
#include "level/Sudy_Valej.h"

void ActivZoneSudy::describe(host::TypeBuilder<ActivZoneSudy>&) {}

void ActivZoneSudy::onStart() { requireComponent<Sudy_Valej>().setEnabled(false); }

void ActivZoneSudy::onTriggerEnter(host::Collider& other) {
  if (!level::isPlayer(other)) return;
  playerIn_ = level::playerEntered(inside_, other, playerIn_);
  requireComponent<Sudy_Valej>().setEnabled(true);
}

void ActivZoneSudy::onTriggerExit(host::Collider& other) {
  if (!level::isPlayer(other)) return;
  playerIn_ = level::playerLeft(inside_, other, playerIn_);
  // An exit need not end the stay: playerLeft may still report the player inside, and then the
  // component stays on.
  if (!playerIn_) requireComponent<Sudy_Valej>().setEnabled(false);
}

HOST_COMPONENT(ActivZoneSudy);
