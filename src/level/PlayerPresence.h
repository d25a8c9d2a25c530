#pragma once
// Whether the player is inside a trigger volume, for zones that work while it is there. The
// player counts as inside while any of its colliders is: entering with a second collider
// changes nothing, and leaving with one of two does not end the stay. A collider that vanished
// without an exit (switched off, destroyed) no longer counts.

#include <algorithm>
#include <vector>

#include "host/core/Entity.h"
#include "host/core/Ref.h"
#include "host/physics/Collider.h"

namespace level {

inline bool isPlayer(host::Collider& c) { return c.entity().compareTag("Player"); }

class PlayerPresence {
 public:
  /// A collider came in (only the player's count); returns whether the player is inside now.
  bool enter(host::Collider& other) {
    if (!isPlayer(other)) return inside();
    forget(other);
    colliders_.emplace_back(&other);
    return true;
  }
  /// A collider went out; returns whether the player is still inside.
  bool leave(host::Collider& other) {
    if (isPlayer(other)) forget(other);
    return inside();
  }
  /// Inside with at least one collider still in the physics world; once none is, the stay is
  /// over until the next entry.
  bool stillInside() {
    if (!std::any_of(colliders_.begin(), colliders_.end(), [](const auto& r) { return r && r->inWorld(); }))
      colliders_.clear();
    return inside();
  }
  bool inside() const { return !colliders_.empty(); }
  void clear() { colliders_.clear(); }

 private:
  void forget(host::Collider& other) {
    std::erase_if(colliders_, [&](const host::Ref<host::Collider>& r) { return r.empty() || r.get() == &other; });
  }
  std::vector<host::Ref<host::Collider>> colliders_;  // the player's colliders inside
};

}  // namespace level
