#pragma once
// Whether the player is inside a trigger volume, for zones that work while it is there. The
// player counts as inside while any of its colliders is: entering with a second collider
// changes nothing, and leaving with one of two does not end the stay. A collider that vanished
// without an exit (switched off, destroyed) no longer counts at the next entry or exit.

#include <algorithm>
#include <vector>

#include "host/core/Entity.h"
#include "host/core/Ref.h"
#include "host/physics/Collider.h"

namespace level {

inline bool isPlayer(host::Collider& c) { return c.entity().compareTag("Player"); }

/// Records a player collider's entry; returns the new "player inside" state.
inline bool playerEntered(std::vector<host::Ref<host::Collider>>& inside, host::Collider& other, bool wasIn) {
  if (!isPlayer(other)) return wasIn;
  std::erase_if(inside, [&](const host::Ref<host::Collider>& r) { return r.empty() || r.get() == &other; });
  inside.emplace_back(&other);
  return true;
}

/// Records a player collider's exit; returns the new "player inside" state.
inline bool playerLeft(std::vector<host::Ref<host::Collider>>& inside, host::Collider& other, bool wasIn) {
  if (!isPlayer(other)) return wasIn;
  std::erase_if(inside, [&](const host::Ref<host::Collider>& r) { return r.empty() || r.get() == &other; });
  return !inside.empty();
}

/// False once none of the recorded colliders is still in the physics world (the player was
/// removed or switched off without an exit).
inline bool stillInside(const std::vector<host::Ref<host::Collider>>& inside) {
  return std::any_of(inside.begin(), inside.end(), [](const host::Ref<host::Collider>& r) {
    return r && r->inWorld();
  });
}

}  // namespace level
