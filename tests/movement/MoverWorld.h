#pragma once
// A small world for the movement tests: a game with real 2D physics, static boxes and wedges
// on the "Ground" layer, one-way platforms, and a box-shaped mover driven by a Controller2D.

#include <string>

#include "host/core/Game.h"
#include "host/physics/World2D.h"
#include "movement/Controller2D.h"

namespace movetest {

inline constexpr int kGround = 8;
inline constexpr int kThrough = 9;
inline constexpr int kPlayer = 10;
inline constexpr float kStep = 1.0f / 60.0f;

/// Drives a Controller2D the way a character does: constant horizontal speed, gravity,
/// vertical speed zeroed on floors and ceilings, one Move per physics tick.
class TestWalker : public host::Component {
 public:
  host::Vec2 velocity{0, 0};
  float gravity = -50;
  host::Vec2 input{0, 0};
  int moves = 0;
  /// Every move's collisions, in order.
  std::vector<Controller2D::CollisionInfo> history;

  void physicsTick() override;
  static void describe(host::TypeBuilder<TestWalker>& t) {}
};

class MoverWorld {
 public:
  /// A game on the default project, or on `project` (named layers, for tile maps).
  explicit MoverWorld(host::Project project = host::Project::defaults());

  host::Game game;
  host::World2D& physics;

  /// A static box centred at `center`, optionally rotated by `degrees` about z.
  host::Entity& box(host::Vec2 center, host::Vec2 size, float degrees = 0, int layer = kGround);
  /// A one-way platform (tag "Through") whose top face is at `top`.
  host::Entity& oneWay(float centerX, float top, float width, float thickness = 0.25f);
  /// A wedge whose foot is at (footX, floorY), rising at `degrees` towards +x (or -x when
  /// `towardsLeft`) to `height`, with a vertical back face.
  host::Entity& wedge(float footX, float floorY, float degrees, float height, bool towardsLeft = false);

  /// A box mover whose bottom-centre is at `feet`, started (counts worked out, facing +x).
  Controller2D& mover(host::Vec2 feet, host::Vec2 size = {1, 2});
  /// The same with a TestWalker to drive it.
  TestWalker& walker(host::Vec2 feet, host::Vec2 size = {1, 2});

  /// Runs frames of kStep: one physics tick each.
  void run(int frames);
};

/// Bottom-centre of the mover's collider box.
host::Vec2 feetOf(const Controller2D& c);

}  // namespace movetest
