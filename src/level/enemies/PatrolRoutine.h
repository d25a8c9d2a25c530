#pragma once
// The patrol shared by EnemyTest and ScriptEnemy: walk along world x towards the point at
// currentPoint, at most `step` world units a frame (not scaled by the frame time); on arriving
// exactly at its x, stand `timestill` seconds, turn around (180 degrees about the own y axis)
// and head for the next point, starting again from the first after the last. y and z never
// change.
//
// The owner's fields are read afresh at every resumption, so the level data or a test may
// change them while the patrol runs. An empty point list, or an empty point, is a fault the
// host reports; the patrol then ends.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/core/Routine.h"

namespace host {
class Entity;
}

namespace level {

struct PatrolState {
  const std::vector<host::Ref<host::Entity>>* points;
  int* currentPoint;
  const float* timestill;
  const float* step;  // the speed; a frame's step is step / 20
};

host::Routine patrol(host::Component& owner, PatrolState s);

}  // namespace level
