/*
 * Turns trigger entries and exits into the enabled state of the spawner beside it, which must
 * exist on the same entity.
 */
#include "level/projectiles/ActivZoneSudy.h"

#include "level/PlayerPresence.h"
#include "level/projectiles/Sudy_Valej.h"

void ActivZoneSudy::describe(host::TypeBuilder<ActivZoneSudy>&) {}

void ActivZoneSudy::onStart() { requireComponent<Sudy_Valej>().setEnabled(false); }

void ActivZoneSudy::onTriggerEnter(host::Collider& other) {
  if (!level::isPlayer(other)) return;
  presence_.enter(other);
  requireComponent<Sudy_Valej>().setEnabled(true);
}

void ActivZoneSudy::onTriggerExit(host::Collider& other) {
  if (!level::isPlayer(other)) return;
  // One collider leaving is not enough: the spawner stays on while presence_ still reports the
  // player inside.
  if (!presence_.leave(other)) requireComponent<Sudy_Valej>().setEnabled(false);
}

HOST_COMPONENT(ActivZoneSudy);
