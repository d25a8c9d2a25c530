// The simple followers: the springs converge as a critically damped spring does, the limits
// and bounds hold the camera, the slow chaser steps a quarter of 12 units a second, and the
// restart camera opens above the restart x.

#include <gtest/gtest.h>

#include <cmath>

#include "camera/Camera_25D.h"
#include "camera/Camera_2D.h"
#include "camera/KestiCamPosition.h"
#include "camera/SmoothedCamerafollow.h"
#include "flow/ManagerNummers.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/core/Project.h"

namespace {

using host::Vec3;

// This is both the project's physics step and the length of every frame the fixture runs, so one
// frame gives exactly one tick. The expected distances and times below are built on 0.02 s;
// changing it changes them all.
constexpr float kStep = 0.02f;

/// The exact critically damped spring from rest at `from` toward `to` with this smooth time,
/// after t seconds: the curve the host's smooth-damp follows step by step.
float spring(float from, float to, float smoothTime, float t) {
  // A shorter smooth time makes a stiffer spring. With 0.15 s omega is 13.33, so going from 0 to
  // 10 the curve stands at about 7.45 after 0.2 s: 10 - 10 x (1 + 2.667) x e^-2.667.
  const float omega = 2.0f / smoothTime;
  const float c0 = from - to;
  // The omega * c0 term makes the speed zero at t = 0, which matches a camera that starts at rest.
  return to + (c0 + omega * c0 * t) * std::exp(-omega * t);
}

// Gives each test a fresh game with a hero at the origin and a camera ten units in front of it.
// Tests add the follower they need, place the hero, then step ticks.
class Followers : public ::testing::Test {
 protected:
  // The lambda runs in the member initialiser because the step has to be in the project before the
  // game is built from it.
  host::Game game{[] {
    host::Project p = host::Project::defaults();
    p.physicsStep = kStep;
    return p;
  }()};
  // Both entities belong to the game; these pointers are only borrowed, and hero must not be used
  // once a test has destroyed it.
  host::Entity* hero = nullptr;
  host::Entity* eye = nullptr;

  void SetUp() override {
    hero = &game.createEntity("Hero");
    // Camerafollow looks its target up by this tag; the other followers are handed the hero
    // directly.
    hero->setTag("Player");
    eye = &game.createEntity("Camera");
    eye->setPosition({0, 0, -10});
  }
  /// Frames of one physics tick each.
  void ticks(int n) {
    for (int i = 0; i < n; ++i) game.frame(kStep);
  }
};

// --- Camera_2D ---------------------------------------------------------------------------

TEST_F(Followers, Camera2DConvergesAsTheSpringFormulaGivesAndKeepsItsDepth) {
  auto& cam = eye->addComponent<Camera_2D>();
  cam.Player = hero;
  // The hero's depth of 3 differs from the camera's on purpose: if the goal took it over, the
  // check for -10 would fail.
  hero->setPosition({10, -4, 3});
  int done = 0;
  for (int at : {1, 10, 60}) {
    // The listed numbers are totals since the start, so the loop runs 1, then 9, then 50 ticks.
    ticks(at - done);
    done = at;
    SCOPED_TRACE(at);
    const float t = at * kStep;
    // Within 0.15% of the distance of the exact curve: the host's step approximates the decay.
    EXPECT_NEAR(eye->position().x, spring(0, 10, 0.15f, t), 0.015f);
    EXPECT_NEAR(eye->position().y, spring(0, -4, 0.15f, t), 0.006f);
    EXPECT_FLOAT_EQ(eye->position().z, -10);
  }
  // After 1.2 s the exact curve is only about 0.00002 short of 10, so this tighter bound proves
  // the camera arrives and doesn't merely stay near the curve.
  EXPECT_NEAR(eye->position().x, 10, 1e-3f);
}

TEST_F(Followers, Camera2DLimitsTheGoal) {
  // One row sets the same limits on both axes and feeds the same value to both, so x and y must
  // each give `out`.
  struct Case {
    const char* what;
    bool maxOn;
    float maxV;
    bool minOn;
    float minV;
    float in, out;
  } cases[] = {
      {"no limits", false, 0, false, 0, -3, -3},
      {"only a minimum 0, below", false, 0, true, 0, -3, 0},
      {"only a minimum 0, above", false, 0, true, 0, 5, 5},
      {"only a maximum 2, above", true, 2, false, 0, 5, 2},
      {"only a maximum 2, below", true, 2, false, 0, -7, -7},
      {"both, inside", true, 4, true, -4, 1, 1},
      {"both, below", true, 4, true, -4, -9, -4},
      {"both, above", true, 4, true, -4, 9, 4},
      // A minimum above the maximum: below the minimum gives the minimum, anything else the maximum.
      {"crossed, below the minimum", true, 1, true, 3, 0, 3},
      {"crossed, between", true, 1, true, 3, 2, 3},
      {"crossed, at the minimum", true, 1, true, 3, 3, 1},
      {"crossed, above both", true, 1, true, 3, 8, 1},
  };
  // No target is set and no frame is run: Goal is called directly and works from its arguments and
  // the limit fields alone.
  auto& cam = eye->addComponent<Camera_2D>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cam.XmaxEnabled = cam.YmaxEnabled = c.maxOn;
    cam.XmaxValue = cam.YmaxValue = c.maxV;
    cam.XminEnabled = cam.YminEnabled = c.minOn;
    cam.XminValue = cam.YminValue = c.minV;
    // The point's depth of 7 must be ignored; the result takes its depth from the second argument.
    Vec3 goal = cam.Goal({c.in, c.in, 7}, -10);
    EXPECT_FLOAT_EQ(goal.x, c.out);
    EXPECT_FLOAT_EQ(goal.y, c.out);
    EXPECT_FLOAT_EQ(goal.z, -10);
  }
  // The axes are limited independently.
  cam.XminEnabled = true;
  cam.XminValue = 0;
  // The last row's values are still in the fields, with YminValue at 3. Since its switch is off, y
  // = -3 must pass unchanged while x is lifted to 0.
  cam.XmaxEnabled = cam.YmaxEnabled = cam.YminEnabled = false;
  EXPECT_EQ(cam.Goal({-3, -3, 0}, -10), Vec3(0, -3, -10));
}

TEST_F(Followers, Camera2DSettlesOnTheLimitNotTheTarget) {
  auto& cam = eye->addComponent<Camera_2D>();
  cam.Player = hero;
  cam.YminEnabled = true;
  cam.YminValue = 1;
  // The camera starts at y = 0, already below the minimum, and still has to end at 1. The limit
  // shapes the goal the spring heads for, so the camera rises to it.
  hero->setPosition({3, -5, 0});
  ticks(120);
  EXPECT_NEAR(eye->position().x, 3, 1e-3f);
  EXPECT_NEAR(eye->position().y, 1, 1e-3f);
}

TEST_F(Followers, Camera2DWithoutItsTargetIsAReportedFault) {
  eye->addComponent<Camera_2D>();
  const int before = game.faultCount();
  ticks(2);
  // One fault per frame: the component keeps being updated after its first fault, and the camera
  // doesn't move in either frame.
  EXPECT_EQ(game.faultCount(), before + 2);
  EXPECT_EQ(eye->position(), Vec3(0, 0, -10));
}

// --- Camera_25D --------------------------------------------------------------------------

TEST_F(Followers, Camera25DStepsAQuarterOfTwelveUnitsASecond) {
  auto& cam = eye->addComponent<Camera_25D>();
  cam.target = hero;
  // Sixty ticks cover only 3.6 units, so the target stays out of reach and every step has its full
  // length.
  hero->setPosition({10, 0, 0});
  int done = 0;
  for (int at : {1, 10, 60}) {
    ticks(at - done);
    done = at;
    SCOPED_TRACE(at);
    // 0.25 x 12 x 0.02 = 0.06 units a tick, straight at the target, depth untouched.
    EXPECT_NEAR(eye->position().x, 0.06f * at, 1e-4f);
    EXPECT_NEAR(eye->position().y, 0, 1e-6f);
    EXPECT_FLOAT_EQ(eye->position().z, -10);
    // The stepped point is a whole step (12 x 0.02) ahead of where the camera was.
    EXPECT_NEAR(cam.TargetPos().x, 0.06f * (at - 1) + 0.24f, 1e-4f);
  }
}

TEST_F(Followers, Camera25DGoesDiagonallyAtTheSameSpeed) {
  auto& cam = eye->addComponent<Camera_25D>();
  cam.target = hero;
  hero->setPosition({30, 40, 5});  // 50 away in the view plane; the target's depth plays no part
  ticks(10);
  // Ten ticks travel 0.6 units along the direction (30, 40) / 50 = (0.6, 0.8), which gives 0.36
  // and 0.48. Counting the depth difference of 15 would lengthen the distance to about 52.2 and
  // shorten both parts.
  EXPECT_NEAR(eye->position().x, 0.6f * 0.6f, 1e-4f);
  EXPECT_NEAR(eye->position().y, 0.6f * 0.8f, 1e-4f);
  EXPECT_FLOAT_EQ(eye->position().z, -10);
}

TEST_F(Followers, Camera25DWobblesAroundTheTargetByLessThanAStep) {
  auto& cam = eye->addComponent<Camera_25D>();
  cam.target = hero;
  hero->setPosition({1, 0, 0});
  float nearest = 1e9f, farthest = 0;
  for (int i = 0; i < 200; ++i) {
    ticks(1);
    // Covering one unit at 0.06 a tick takes 17 ticks, so the first 20 are left out as the
    // approach.
    if (i >= 20) {
      const float d = std::abs(eye->position().x - 1);
      nearest = std::min(nearest, d);
      farthest = std::max(farthest, d);
    }
  }
  // The step has a fixed length and doesn't shrink near the target, so the camera overshoots and
  // turns back: 16 ticks reach 0.96, the 17th 1.02, the next returns to 0.96. Expecting it to
  // settle exactly on 1 would be wrong.
  EXPECT_LE(farthest, 0.06f + 1e-5f);
  EXPECT_LT(nearest, 0.06f);
}

TEST_F(Followers, Camera25DOffsetAddsAQuarterEveryTick) {
  auto& cam = eye->addComponent<Camera_25D>();
  cam.target = hero;
  // A quarter of -10 is -2.5 a tick, and it adds up: the depth goes from -10 to -20 in four ticks.
  // The offset is a steady drift, not a fixed distance from the target.
  cam.offset = {0, 0, -10};
  hero->setPosition({0, 0, 0});  // right in front: no step, only the offset
  ticks(4);
  EXPECT_NEAR(eye->position().z, -10 - 4 * 2.5f, 1e-4f);
  EXPECT_NEAR(eye->position().x, 0, 1e-6f);
}

TEST_F(Followers, Camera25DWaitsWithoutItsTarget) {
  auto& cam = eye->addComponent<Camera_25D>();
  const int before = game.faultCount();
  ticks(3);  // never set
  EXPECT_EQ(eye->position(), Vec3(0, 0, -10));
  cam.target = hero;
  hero->setPosition({10, 0, 0});
  ticks(1);
  // The waiting ticks are not made up for: the first tick with a target moves one ordinary step.
  EXPECT_NEAR(eye->position().x, 0.06f, 1e-5f);
  game.destroy(*hero);  // at the end of the next frame
  ticks(1);
  // Read only after the frame in which the hero goes away, because the camera may still step
  // during it.
  const float x = eye->position().x;
  ticks(3);  // gone: the camera stays put
  EXPECT_EQ(eye->position().x, x);
  // Unlike Camera_2D, this follower treats a missing target as a normal state, both before it is
  // set and after it is destroyed.
  EXPECT_EQ(game.faultCount(), before);
}

// --- Camerafollow ------------------------------------------------------------------------

TEST_F(Followers, CamerafollowFindsThePlayerAndSpringsEachAxis) {
  auto& cam = eye->addComponent<Camerafollow>();
  // The two smooth times differ so that swapping the axes would show.
  cam.smoothtimeX = 0.3f;
  cam.smoothtimeY = 0.15f;
  hero->setPosition({8, 6, 0});
  int done = 0;
  for (int at : {1, 10, 60}) {
    ticks(at - done);
    done = at;
    SCOPED_TRACE(at);
    // The test never assigns the player; the component has to find the hero by itself, by the
    // first tick.
    EXPECT_EQ(cam.player.get(), hero);
    const float t = at * kStep;
    EXPECT_NEAR(eye->position().x, spring(0, 8, 0.3f, t), 0.012f);
    EXPECT_NEAR(eye->position().y, spring(0, 6, 0.15f, t), 0.009f);
    EXPECT_FLOAT_EQ(eye->position().z, -10);
  }
}

TEST_F(Followers, CamerafollowStaysInsideItsBounds) {
  struct Case {
    const char* what;
    host::Vec2 minpos, maxpos;
    Vec3 player;
    host::Vec2 settles;
  } cases[] = {
      {"a point: held at it", {0, 0}, {0, 0}, {12, -7, 0}, {0, 0}},
      {"inside the box", {-5, -5}, {5, 5}, {2, 3, 0}, {2, 3}},
      {"past the right and the top", {-5, -5}, {5, 5}, {20, 9, 0}, {5, 5}},
      {"past the left and the bottom", {-5, -5}, {5, 5}, {-20, -9, 0}, {-5, -5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own game, so the camera starts at rest at the origin, which lies inside
    // every box in the table.
    host::Game g{host::Project::defaults()};
    auto& h = g.createEntity("Hero");
    h.setTag("Player");
    h.setPosition(c.player);
    auto& e = g.createEntity("Camera");
    e.setPosition({0, 0, -10});
    auto& cam = e.addComponent<Camerafollow>();
    cam.smoothtimeX = cam.smoothtimeY = 0.1f;
    cam.bound = true;
    cam.minpos = c.minpos;
    cam.maxpos = c.maxpos;
    for (int i = 0; i < 180; ++i) {
      g.frame(1.0f / 60);
      // The bounds are checked after every frame, not just at the end, so a brief overshoot fails
      // too. A failed ASSERT ends the whole test, leaving the later cases unrun.
      ASSERT_GE(e.position().x, c.minpos.x);
      ASSERT_LE(e.position().x, c.maxpos.x);
      ASSERT_GE(e.position().y, c.minpos.y);
      ASSERT_LE(e.position().y, c.maxpos.y);
    }
    EXPECT_NEAR(e.position().x, c.settles.x, 1e-3f);
    EXPECT_NEAR(e.position().y, c.settles.y, 1e-3f);
    EXPECT_FLOAT_EQ(e.position().z, -10);
  }
}

TEST_F(Followers, CamerafollowWithNobodyTaggedPlayerReportsAndStays) {
  hero->setTag("Untagged");
  eye->addComponent<Camerafollow>();
  // The log is shared beyond this game, so it is cleared to make sure the message comes from these
  // ticks.
  host::Log::clear();
  ticks(3);
  EXPECT_TRUE(host::Log::contains("no active entity tagged \"Player\""));
  EXPECT_EQ(eye->position(), Vec3(0, 0, -10));
}

// --- KestiCamPosition --------------------------------------------------------------------

TEST_F(Followers, KestiCamPositionOpensAboveTheRestartX) {
  struct Case {
    const char* what;
    float xPos;
  } cases[] = {{"after a counter reset", ManagerNummers::kStartX}, {"after a checkpoint", 42.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::Game g{host::Project::defaults()};
    g.createEntity("Counters").addComponent<ManagerNummers>().xPos = c.xPos;
    auto& e = g.createEntity("Camera");
    e.setPosition({3, 1.5f, -10});
    auto& cam = e.addComponent<KestiCamPosition>();
    // The first frame runs on-start, which replaces x = 3 with the counters' value and keeps the
    // camera's own height and depth.
    g.frame(1.0f / 60);
    EXPECT_FLOAT_EQ(cam.PosX(), c.xPos);
    EXPECT_EQ(e.position(), Vec3(c.xPos, 1.5f, -10));
    // Only at on-start: a later change of the counters leaves the camera where it is.
    g.require<ManagerNummers>().xPos = 100;
    // The camera is moved by hand to 7 while the counters say 100; a follower that read them every
    // frame would jump to 100.
    e.setPosition({7, 1.5f, -10});
    g.frame(1.0f / 60);
    EXPECT_EQ(e.position(), Vec3(7, 1.5f, -10));
  }
}

TEST_F(Followers, KestiCamPositionWithoutRunCountersIsAReportedFault) {
  // The fixture's game has no ManagerNummers, so on-start finds no counters, reports one fault and
  // leaves the camera in place.
  eye->addComponent<KestiCamPosition>();
  const int before = game.faultCount();
  ticks(1);
  EXPECT_EQ(game.faultCount(), before + 1);
  EXPECT_EQ(eye->position(), Vec3(0, 0, -10));
}

}  // namespace
