// The focus-area camera: the area only moves when the character's box crosses an edge, the
// camera leads in the direction of the push, holds its lead when the push stops, and always
// sits at z = -10.

#include <gtest/gtest.h>

#include "camera/CameraFollow.h"
#include "host/core/DebugDraw.h"
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/physics/Collider.h"
#include "movement/Controller2D.h"

namespace {

using host::Bounds;
using host::Vec2;
using Area = CameraFollow::FocusArea;

Bounds box(Vec2 centre, Vec2 half) { return Bounds{centre, half}; }

// --- the focus area on its own -----------------------------------------------------------------

TEST(FocusArea, IsBuiltAroundTheBoxFromItsFeetUp) {
  Area a(box({1, 3}, {0.5f, 1}), {4, 6});
  EXPECT_FLOAT_EQ(a.Left(), -1);
  EXPECT_FLOAT_EQ(a.Right(), 3);
  EXPECT_FLOAT_EQ(a.Bottom(), 2);
  EXPECT_FLOAT_EQ(a.Top(), 8);
  EXPECT_EQ(a.centre, Vec2(1, 5));
  EXPECT_EQ(a.velocity, Vec2(0, 0));
}

TEST(FocusArea, ShiftsByExactlyTheOverlap) {
  // Area 4 x 6 built on a 1 x 2 box at (0, 1): x -2..2, y 0..6.
  struct Case {
    const char* what;
    Bounds b;
    Vec2 shift;
  } cases[] = {
      {"inside", box({0.5f, 2}, {0.5f, 1}), {0, 0}},
      {"touching the right edge", box({1.5f, 1}, {0.5f, 1}), {0, 0}},
      {"past the right edge", box({2, 1}, {0.5f, 1}), {0.5f, 0}},
      {"past the left edge", box({-2.5f, 1}, {0.5f, 1}), {-1, 0}},
      {"above the top", box({0, 5.5f}, {0.5f, 1}), {0, 0.5f}},
      {"below the bottom", box({0, 0.5f}, {0.5f, 1}), {0, -0.5f}},
      {"out at a corner", box({2.25f, 6}, {0.5f, 1}), {0.75f, 1}},
      // Wider than the area: both edges overflow, the left one wins.
      {"wider than the area", box({0.5f, 1}, {3, 1}), {-0.5f, 0}},
      // Taller than the area: the bottom wins.
      {"taller than the area", box({0, 3}, {0.5f, 4}), {0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Area a(box({0, 1}, {0.5f, 1}), {4, 6});
    a.Update(c.b);
    EXPECT_FLOAT_EQ(a.velocity.x, c.shift.x);
    EXPECT_FLOAT_EQ(a.velocity.y, c.shift.y);
    EXPECT_FLOAT_EQ(a.Left(), -2 + c.shift.x);
    EXPECT_FLOAT_EQ(a.Right() - a.Left(), 4);
    EXPECT_FLOAT_EQ(a.Top() - a.Bottom(), 6);
    EXPECT_FLOAT_EQ(a.centre.x, c.shift.x);
    EXPECT_FLOAT_EQ(a.centre.y, 3 + c.shift.y);
  }
}

// --- the camera following a collision controller ----------------------------------------------

constexpr float kDt = 1.0f / 60.0f;

class Follow : public ::testing::Test {
 protected:
  host::Game game{host::Project::defaults()};
  host::Entity* hero = nullptr;
  Controller2D* controller = nullptr;
  host::Entity* eye = nullptr;
  CameraFollow* cam = nullptr;

  void SetUp() override {
    hero = &game.createEntity("Hero");
    hero->setPosition({0, 1, 0});
    controller = &hero->addComponent<Controller2D>();
    hero->findComponent<host::BoxCollider>()->size = {1, 2};

    eye = &game.createEntity("Camera");
    eye->setPosition({0, 3, 5});
    cam = &eye->addComponent<CameraFollow>();
    cam->target = controller;
    cam->focusAreaSize = {4, 6};
    cam->lookAheadDstX = 4;
    cam->lookSmoothTimeX = 0.1f;
    cam->verticalSmoothTime = 0.1f;
    cam->verticalOffset = 1;
  }

  // One frame in which the character moved by dx with this horizontal input.
  void step(float dx, float inputX, float dy = 0) {
    hero->setPosition(hero->position() + host::Vec3(dx, dy, 0));
    controller->playerInput = {inputX, 0};
    game.frame(kDt);
  }
};

TEST_F(Follow, StandingStillSettlesOnTheAreaCentreAtDepthMinusTen) {
  for (int i = 0; i < 120; ++i) step(0, 0);
  EXPECT_EQ(cam->area().velocity, Vec2(0, 0));
  EXPECT_FLOAT_EQ(cam->lookAheadTarget(), 0);
  EXPECT_NEAR(eye->position().x, 0, 1e-4f);
  EXPECT_NEAR(eye->position().y, 3 + 1, 1e-3f);
  EXPECT_FLOAT_EQ(eye->position().z, -10);
}

TEST_F(Follow, PushingRightLeadsByTheFullLookAhead) {
  for (int i = 0; i < 180; ++i) step(0.1f, 1);
  EXPECT_GT(cam->area().velocity.x, 0);
  EXPECT_FLOAT_EQ(cam->lookAheadTarget(), 4);
  EXPECT_NEAR(cam->lookAhead(), 4, 1e-3f);
  EXPECT_NEAR(eye->position().x, cam->area().centre.x + 4, 1e-3f);
  // The box rides on the area's right edge.
  EXPECT_NEAR(cam->area().Right(), hero->position().x + 0.5f, 1e-4f);
}

TEST_F(Follow, ReleasingWhilePushingGoesAQuarterOfTheWayThenHolds) {
  for (int i = 0; i < 30; ++i) step(0.1f, 1);  // the box reaches the edge and pushes
  ASSERT_GT(cam->area().velocity.x, 0);
  const float before = cam->lookAhead();
  ASSERT_GT(before, 0);
  ASSERT_LT(before, 3.9f);

  step(0.1f, 0);  // still carried right, no input
  const float held = before + (4 - before) / 4;
  EXPECT_FLOAT_EQ(cam->lookAheadTarget(), held);

  for (int i = 0; i < 60; ++i) step(0.1f, 0);
  EXPECT_FLOAT_EQ(cam->lookAheadTarget(), held);

  step(0.1f, 1);  // pushing again restores the full lead
  EXPECT_FLOAT_EQ(cam->lookAheadTarget(), 4);
}

TEST_F(Follow, TurningBackInsideTheAreaHoldsTheLeadUntilTheOtherEdge) {
  for (int i = 0; i < 60; ++i) step(0.1f, 1);
  ASSERT_FLOAT_EQ(cam->lookAheadTarget(), 4);
  const float centre = cam->area().centre.x;

  for (int i = 0; i < 20; ++i) step(-0.1f, -1);  // 2 units back: still inside the 4-wide area
  EXPECT_FLOAT_EQ(cam->area().velocity.x, 0);
  EXPECT_FLOAT_EQ(cam->area().centre.x, centre);
  EXPECT_FLOAT_EQ(cam->lookAheadTarget(), 4);

  for (int i = 0; i < 20; ++i) step(-0.1f, -1);  // now over the left edge
  EXPECT_LT(cam->area().velocity.x, 0);
  EXPECT_FLOAT_EQ(cam->lookAheadTarget(), -4);
}

TEST_F(Follow, JumpingInsideTheAreaLeavesTheCameraAndRisingAboveMovesIt) {
  for (int i = 0; i < 120; ++i) step(0, 0);
  const float settled = eye->position().y;
  for (int i = 0; i < 20; ++i) step(0, 0, 0.1f);  // box top from 2 to 4: inside
  for (int i = 0; i < 20; ++i) step(0, 0, -0.1f);
  EXPECT_NEAR(eye->position().y, settled, 1e-4f);

  for (int i = 0; i < 60; ++i) step(0, 0, 0.1f);  // box top to 8: area up by 2
  EXPECT_NEAR(cam->area().Top(), 8, 1e-4f);
  for (int i = 0; i < 120; ++i) step(0, 0);
  EXPECT_NEAR(eye->position().y, settled + 2, 1e-3f);
}

TEST_F(Follow, DebugDrawingShowsTheAreaAsAHalfRedBox) {
  host::DebugDraw::setEnabled(true);
  host::DebugDraw::clear();
  step(3, 1);  // the box jumps past the right edge: the area moves right by 1.5
  bool found = false;
  for (const host::DebugShape& d : host::DebugDraw::shapes()) {
    if (d.kind != host::DebugShape::Kind::FilledBox) continue;
    found = true;
    EXPECT_EQ(d.a, host::Vec3(cam->area().centre.x, cam->area().centre.y, 0));
    EXPECT_EQ(d.b, host::Vec3(4, 6, 0));
    EXPECT_EQ(d.color, (host::Color{1, 0, 0, 0.5f}));
  }
  EXPECT_TRUE(found);
  host::DebugDraw::setEnabled(false);
}

TEST_F(Follow, AMissingTargetIsReportedEveryFrameAndNothingMoves) {
  host::Entity& other = game.createEntity("Stray camera");
  other.setPosition({7, 7, 7});
  auto& stray = other.addComponent<CameraFollow>();
  stray.focusAreaSize = {4, 6};
  const int before = game.faultCount();
  game.frame(kDt);
  game.frame(kDt);
  EXPECT_GE(game.faultCount(), before + 2);
  EXPECT_EQ(other.position(), host::Vec3(7, 7, 7));
}

}  // namespace
