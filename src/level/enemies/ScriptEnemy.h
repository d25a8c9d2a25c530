#pragma once
// The patrolling enemy of the levels: EnemyTest's patrol, sped up by the run's difficulty.
// On-start reads `difficult` of the run counters once and walks at (speed + difficult) / 20
// world units a frame.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/Routine.h"

namespace host {
class Entity;
}

class ScriptEnemy : public host::Component {
 public:
  std::vector<host::Ref<host::Entity>> patrolpoints;  // visited in order, then from the first again

 private:
  int currentPoint = 0;  // index of the point being walked to

 public:
  float timestill = 2.0f;  // seconds standing at each reached point
  float speed = 1.0f;      // the authored speed, before the difficulty
  float SSpeed = 0;        // the speed used: on-start sets it to speed + difficulty

 private:
  float startmoveSpeedUp = 0;  // on-start copies speed here; nothing reads it

 public:
  static void describe(host::TypeBuilder<ScriptEnemy>& t);
  void onStart() override;
  /// The stepped routine "Patrol", started once at on-start.
  host::Routine Patrol();

  int point() const { return currentPoint; }
};
