/*
 * Runs the shared patrol at a pace raised by the run's difficulty, which is read once at start.
 */
#include "level/ScriptEnemy.h"

#include "flow/ManagerNummers.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "level/PatrolRoutine.h"

void ScriptEnemy::describe(host::TypeBuilder<ScriptEnemy>& t) {
  t.field("patrolpoints", &ScriptEnemy::patrolpoints)
      .field("timestill", &ScriptEnemy::timestill)
      .field("speed", &ScriptEnemy::speed)
      .field("SSpeed", &ScriptEnemy::SSpeed);
  t.routine("Patrol", &ScriptEnemy::Patrol);
}

void ScriptEnemy::onStart() {
  startmoveSpeedUp = speed;
  // Replaces any authored SSpeed, and comes before the routine starts because the patrol takes its
  // pace from this field.
  SSpeed = speed + game().require<ManagerNummers>().difficult;
  startRoutine("Patrol");
}

host::Routine ScriptEnemy::Patrol() { return level::patrol(*this, {&patrolpoints, &currentPoint, &timestill, &SSpeed}); }

HOST_COMPONENT(ScriptEnemy);
