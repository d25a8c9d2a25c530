/*
 * Fixes the walking pace once at start, from the authored speed and the run's difficulty, then
 * leaves all movement to the shared patrol.
 */
#include "level/enemies/ScriptEnemy.h"

#include "flow/ManagerNummers.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "level/enemies/PatrolRoutine.h"

void ScriptEnemy::describe(host::TypeBuilder<ScriptEnemy>& t) {
  t.field("patrolpoints", &ScriptEnemy::patrolpoints,
          "points walked to in order, then from the first again; alternate left and right")
      .field("timestill", &ScriptEnemy::timestill, "seconds standing at each reached point before turning")
      .field("speed", &ScriptEnemy::speed,
             "patrol speed before the difficulty; a frame's step is (speed + difficulty) / 20 units")
      .field("SSpeed", &ScriptEnemy::SSpeed, "the speed used; on-start sets it to speed + the run's difficulty");
  t.routine("Patrol", &ScriptEnemy::Patrol);
}

void ScriptEnemy::onStart() {
  startmoveSpeedUp = speed;
  // Must precede startRoutine, so that the first step already has the full pace. With speed 1 and
  // difficult 2, SSpeed is 3 and a step 0.15 units.
  SSpeed = speed + game().require<ManagerNummers>().difficult;
  startRoutine("Patrol");
}

host::Routine ScriptEnemy::Patrol() {
  // The patrol follows SSpeed, so changing speed after on-start has no effect.
  return level::patrol(*this, {&patrolpoints, &currentPoint, &timestill, &SSpeed});
}

HOST_COMPONENT(ScriptEnemy);
