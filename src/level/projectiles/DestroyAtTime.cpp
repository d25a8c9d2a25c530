/*
 * Asks the game once, at start, for a delayed removal, so it needs no tick or countdown.
 */
#include "level/projectiles/DestroyAtTime.h"

#include "host/core/Game.h"

void DestroyAtTime::describe(host::TypeBuilder<DestroyAtTime>& t) {
  t.field("time", &DestroyAtTime::time, "seconds from its start to the removal of its entity");
}

void DestroyAtTime::onStart() { game().destroy(entity(), time); }

HOST_COMPONENT(DestroyAtTime);
