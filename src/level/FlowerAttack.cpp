/*
 * Switches col on and off in turns by two counters; each runs only while above 5 and, on falling
 * below, reloads the other with Daley.
 */
#include "level/FlowerAttack.h"

#include "host/core/Entity.h"
#include "host/core/Time.h"

void FlowerAttack::describe(host::TypeBuilder<FlowerAttack>& t) {
  t.field("Daley", &FlowerAttack::Daley).field("col", &FlowerAttack::col);
}

void FlowerAttack::onStart() { Rtime = Daley; }

void FlowerAttack::frameTick() {
  const float dt = time().deltaTime;
  // With Daley 7 the counter runs from 7 to just under 5, about two seconds.
  if (Rtime > 5) {
    attack = true;
    Rtime -= dt;
    if (Rtime < 5) restartDelay = Daley;
  }
  if (restartDelay > 5) {
    attack = false;
    restartDelay -= dt;
    if (restartDelay < 5) Rtime = Daley;
  }
  col->setActive(attack);
}

HOST_COMPONENT(FlowerAttack);
