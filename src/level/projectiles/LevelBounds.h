#pragma once
// Where the level ends, for things that fly or roll on with nothing to stop them: bombs,
// missiles and barrels that miss every end zone are removed once they are `margin` world
// units beyond the level, so spawned copies never pile up.
//
// The level is the box around every solid collider that does not move (no body, or a static
// one), measured once per scene when first asked. A scene without such colliders counts as a
// box of kFallbackHalfSize around the origin. The measure lives on an entity of the active
// scene ("Level Bounds", made on first use), so each scene load measures afresh.

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Registry.h"

class LevelBounds : public host::Component {
 public:
  float margin = 30;  // world units beyond the level's box before a thing counts as lost

  static constexpr float kFallbackHalfSize = 500;

  static void describe(host::TypeBuilder<LevelBounds>& t);

  /// True when p lies more than `margin` beyond the level of asker's game (x or y; z is depth).
  static bool farOutside(const host::Component& asker, host::Vec3 p);
  /// The scene's measure, made when missing.
  static LevelBounds& of(host::Game& game);

  /// The level's box (without the margin), measuring it first when needed.
  host::Bounds level();

 private:
  void measure();
  bool measured_ = false;
  host::Bounds level_;
};
