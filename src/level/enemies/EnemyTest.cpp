/*
 * Starts the shared patrol once and leaves it the walking, waiting and turning; the patrol also
 * advances currentPoint, so no frame handler is needed here.
 */
#include "level/enemies/EnemyTest.h"

#include "host/core/Entity.h"
#include "level/enemies/PatrolRoutine.h"

void EnemyTest::describe(host::TypeBuilder<EnemyTest>& t) {
  t.field("patrolpoints", &EnemyTest::patrolpoints,
          "points walked to in order, then from the first again; alternate left and right")
      .field("timestill", &EnemyTest::timestill, "seconds standing at each reached point before turning")
      .field("speed", &EnemyTest::speed, "a frame's step is speed / 20 world units (not scaled by frame time)");
  t.routine("Patrol", &EnemyTest::Patrol);
}

void EnemyTest::onStart() { startRoutine("Patrol"); }

// At speed 1 a step is 0.05 units, so two points 10 units apart take about 200 frames.
host::Routine EnemyTest::Patrol() { return level::patrol(*this, {&patrolpoints, &currentPoint, &timestill, &speed}); }

HOST_COMPONENT(EnemyTest);
