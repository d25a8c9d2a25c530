#pragma once
// The small 3D physics: box and capsule volumes treated as axis-aligned boxes, 3D trigger
// and contact hooks, and the character mover (host/physics/CharacterMover.h).
//
// Units: world units, y up. Each physics tick the volumes' world boxes are computed from
// their entities' transforms and compared pairwise. A volume counts as moving once its entity
// has moved since the volume was enabled, or when its entity has a CharacterMover; pairs of
// two volumes that never moved (level geometry) are not looked at.
//  - trigger pair: two volumes of different entities overlap, at least one a trigger and at
//    least one moving ->
//    onTriggerEnter3D / Stay3D / Exit3D;
//  - contact pair: two solid volumes of different entities overlap or touch (within
//    kTouch3D), at least one moving -> onContactEnter3D / onContactExit3D.
// Hooks go to every component (enabled or not) of both entities, never to inactive ones;
// once per pair and tick; in the order trigger enters, stays, exits, contact enters, exits,
// pairs by the order their volumes were enabled. A volume that is disabled or whose entity
// goes inactive or is destroyed ends its pairs without a further hook.

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/Math.h"
#include "host/core/System.h"

namespace host {

class Collider3D;

/// Gap under which two solid volumes count as touching.
inline constexpr float kTouch3D = 0.01f;

/// An axis-aligned world box: centre and half-extents.
struct Box3 {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0};
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
};

class World3D : public System {
 public:
  World3D();
  ~World3D() override;

  /// Enabled volumes, in the order they were enabled.
  const std::vector<Collider3D*>& volumes() const;

  void physicsStep(Game& game, float step) override;
  /// Records the volumes' boxes for debug drawing (when it is on).
  void endGui(Game& game) override;

  struct Impl;

 private:
  friend class Collider3D;
  void add(Collider3D& c);
  void remove(Collider3D& c);
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
