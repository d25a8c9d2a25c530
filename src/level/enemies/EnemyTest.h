#pragma once
// A patrolling enemy: it walks along world x from point to point of patrolpoints (in list
// order, then from the first again), at speed / 20 world units a frame, standing timestill
// seconds at each point and turning around there. Author the points alternating left and
// right, with the enemy facing its first point. Hurting the player is the player's own contact
// logic, by the tag the level data gives the enemy.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/Routine.h"

namespace host {
class Entity;
}

class EnemyTest : public host::Component {
 public:
  std::vector<host::Ref<host::Entity>> patrolpoints;  // visited in order, then from the first again

 private:
  int currentPoint = 0;  // index of the point being walked to

 public:
  float timestill = 2.0f;  // seconds standing at each reached point
  float speed = 1.0f;      // a frame's step is speed / 20 world units

  static void describe(host::TypeBuilder<EnemyTest>& t);
  void onStart() override;
  /// The stepped routine "Patrol", started once at on-start.
  host::Routine Patrol();

  int point() const { return currentPoint; }
};
