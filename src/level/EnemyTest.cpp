/*
 * Starts a patrol once at on-start and hands it this component's points, index, waiting time and
 * speed to work on.
 */
#include "level/EnemyTest.h"

#include "host/core/Entity.h"
#include "level/PatrolRoutine.h"

void EnemyTest::describe(host::TypeBuilder<EnemyTest>& t) {
  t.field("patrolpoints", &EnemyTest::patrolpoints)
      .field("timestill", &EnemyTest::timestill)
      .field("speed", &EnemyTest::speed);
  t.routine("Patrol", &EnemyTest::Patrol);
}

void EnemyTest::onStart() { startRoutine("Patrol"); }

// The routine gets the fields by address, so they must stay in place while it runs.
host::Routine EnemyTest::Patrol() { return level::patrol(*this, {&patrolpoints, &currentPoint, &timestill, &speed}); }

HOST_COMPONENT(EnemyTest);
