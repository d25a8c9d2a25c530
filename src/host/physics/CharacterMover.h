#pragma once
// Moves its entity by a displacement with collision: the mover's volume (the CapsuleVolume or
// BoxVolume on the same entity; a capsule of radius 0.5 and height 2 when there is none) is
// moved one axis at a time (y, then x, then z) and stopped at solid volumes (not triggers,
// not those of its own entity or its children), so it slides along walls and floors. A solid
// volume it already overlaps does not hold it. Units: world units.

#include "host/core/Component.h"
#include "host/core/Math.h"

namespace host {

template <class T>
class TypeBuilder;

class CharacterMover : public Component {
 public:
  /// Moves by displacement (world units), sliding along solid volumes.
  void move(Vec3 displacement);
  /// True when the last move was stopped from below (the mover stands on something).
  bool grounded() const { return grounded_; }
  /// True when the last move was stopped sideways or from above.
  bool hitSides() const { return sides_; }
  bool hitAbove() const { return above_; }

  static void describe(TypeBuilder<CharacterMover>& t);

 private:
  bool grounded_ = false;
  bool sides_ = false;
  bool above_ = false;
};

}  // namespace host
