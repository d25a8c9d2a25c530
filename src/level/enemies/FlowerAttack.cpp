/*
 * Runs two countdowns in turn, Rtime for the attack and restartDelay for the rest, and sets col to
 * match at the end of each frame.
 */
#include "level/enemies/FlowerAttack.h"

#include "host/core/Entity.h"
#include "host/core/Time.h"

void FlowerAttack::describe(host::TypeBuilder<FlowerAttack>& t) {
  t.field("Daley", &FlowerAttack::Daley, "each phase lasts Daley - 5 seconds; 5 or less attacks for good")
      .field("col", &FlowerAttack::col, "the attack entity, active in the attack phase");
}

void FlowerAttack::onStart() { Rtime = Daley; }

void FlowerAttack::frameTick() {
  const float dt = time().deltaTime;
  if (Rtime > 5) {
    attack = true;
    Rtime -= dt;
    if (Rtime < 5) restartDelay = Daley;
  }
  // Tested after the attack counter, so an attack that ends above turns into rest within the same
  // frame.
  if (restartDelay > 5) {
    attack = false;
    restartDelay -= dt;
    // The way back takes a frame longer: attack becomes true only at the next tick.
    if (restartDelay < 5) Rtime = Daley;
  }
  col->setActive(attack);
}

HOST_COMPONENT(FlowerAttack);
