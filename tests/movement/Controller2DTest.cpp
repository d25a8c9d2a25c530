// Moves through walls, floors, ceilings, slopes and one-way platforms, against real Box2D.
#include <gtest/gtest.h>

#include <cmath>

#include "MoverWorld.h"
#include "host/physics/BoxCollider.h"

using host::Vec2;
using movetest::feetOf;
using movetest::MoverWorld;

namespace {

constexpr float kSkin = RaycastController::skinWidth;

float sinDeg(float d) { return std::sin(d * host::kDeg2Rad); }
float cosDeg(float d) { return std::cos(d * host::kDeg2Rad); }

TEST(CollisionInfo, ResetClearsContactsAndKeepsTheSlopeAsOld) {
  Controller2D::CollisionInfo info;
  info.above = info.below = info.left = info.right = true;
  info.climbingSlope = info.descendingSlope = true;
  info.slopeAngle = 30;
  info.slopeAngleOld = 45;
  info.moveAmountOld = {1, 2};
  info.faceDir = -1;
  info.fallingThroughPlatform = true;
  info.Reset();
  EXPECT_FALSE(info.above || info.below || info.left || info.right);
  EXPECT_FALSE(info.climbingSlope || info.descendingSlope);
  EXPECT_EQ(info.slopeAngle, 0);
  EXPECT_EQ(info.slopeAngleOld, 30);
  EXPECT_EQ(info.moveAmountOld, Vec2(1, 2));
  EXPECT_EQ(info.faceDir, -1);
  EXPECT_TRUE(info.fallingThroughPlatform);
}

class FlatWorld : public ::testing::Test {
 protected:
  MoverWorld w;
  void SetUp() override { w.box({0, -0.5f}, {40, 1}); }
};

TEST_F(FlatWorld, ABodyAtRestNeitherSinksNorJittersOver600Ticks) {
  movetest::TestWalker& walker = w.walker({0, 0});
  Controller2D& c = *walker.findComponent<Controller2D>();
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 600; ++i) {
    w.run(1);
    const float y = feetOf(c).y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    ASSERT_TRUE(c.collisions.below) << "tick " << i;
  }
  EXPECT_NEAR(lowest, 0, 1e-4f);
  EXPECT_LT(highest - lowest, 1e-5f);
  EXPECT_EQ(feetOf(c).x, 0);
}

TEST_F(FlatWorld, FacingFollowsTheLastHorizontalRequest) {
  Controller2D& c = w.mover({0, 0});
  EXPECT_EQ(c.collisions.faceDir, 1);
  c.Move({-0.5f, 0});
  EXPECT_EQ(c.collisions.faceDir, -1);
  c.Move({0, -0.1f});
  EXPECT_EQ(c.collisions.faceDir, -1);
  EXPECT_TRUE(c.collisions.below);
  c.Move({0.2f, 0});
  EXPECT_EQ(c.collisions.faceDir, 1);
  EXPECT_EQ(c.collisions.moveAmountOld, Vec2(0.2f, 0));
}

TEST_F(FlatWorld, AWallInTheFacingDirectionIsFoundWithoutHorizontalInput) {
  // Mover's right (or left) face `gap` from a wall, no horizontal request.
  const struct {
    float gap;
    int facing;
    float moved;
    bool touching;
  } cases[] = {
      {0.01f, 1, 0.01f, true}, {0.02f, 1, 0, false}, {0.01f, -1, -0.01f, true},
      {0.02f, -1, 0, false},   {0.0f, 1, 0, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "gap " << k.gap << " facing " << k.facing);
    MoverWorld m;
    m.box({0, -0.5f}, {40, 1});
    m.box({2.5f, 2}, {1, 4});   // face at x = 2
    m.box({-2.5f, 2}, {1, 4});  // face at x = -2
    const float x = k.facing == 1 ? 2 - k.gap - 0.5f : -2 + k.gap + 0.5f;
    Controller2D& c = m.mover({x, 0});
    c.collisions.faceDir = k.facing;
    c.Move({0, -0.05f});
    EXPECT_NEAR(feetOf(c).x - x, k.moved, 1e-5f);
    EXPECT_EQ(c.collisions.right, k.touching && k.facing == 1);
    EXPECT_EQ(c.collisions.left, k.touching && k.facing == -1);
    EXPECT_TRUE(c.collisions.below);
  }
}

TEST_F(FlatWorld, WalkingIntoAWallStopsAtTheNearestObstacle) {
  w.box({3.5f, 2}, {1, 4});            // tall wall, face at x = 3
  w.box({2.7f, 1.75f}, {0.2f, 0.1f});  // a ledge sticking out at head height, face at 2.6
  Controller2D& c = w.mover({0, 0});
  c.Move({5, 0});
  EXPECT_NEAR(feetOf(c).x + 0.5f, 2.6f, 1e-5f);
  EXPECT_TRUE(c.collisions.right);
  c.Move({5, 0});
  EXPECT_NEAR(feetOf(c).x + 0.5f, 2.6f, 1e-5f);
}

TEST_F(FlatWorld, CeilingStopsARiseAndFloorStopsAFall) {
  w.box({0, 3.5f}, {40, 1});  // ceiling at y = 3
  Controller2D& c = w.mover({0, 0.5f});
  c.Move({0, 2});
  EXPECT_NEAR(feetOf(c).y + 2, 3, 1e-5f);
  EXPECT_TRUE(c.collisions.above);
  EXPECT_FALSE(c.collisions.below);
  c.Move({0.3f, -5});
  EXPECT_NEAR(feetOf(c).y, 0, 1e-5f);
  EXPECT_NEAR(feetOf(c).x, 0.3f, 1e-5f);
  EXPECT_TRUE(c.collisions.below);
  EXPECT_FALSE(c.collisions.above);
}

TEST_F(FlatWorld, ACallerOnAPlatformIsBelowEvenInTheAir) {
  Controller2D& c = w.mover({0, 5});
  c.Move({0, 0}, true);
  EXPECT_TRUE(c.collisions.below);
  c.Move({0, 0}, false);
  EXPECT_FALSE(c.collisions.below);
  c.Move({0.1f, 0.1f}, {0, 0}, true);
  EXPECT_TRUE(c.collisions.below);
}

TEST_F(FlatWorld, ARayStartingInsideAColliderIsIgnoredSideways) {
  // A box that moved into the mover's lower right corner: sideways rays from inside it see it
  // at distance 0 and pass it by.
  w.box({0.6f, 0.1f}, {0.4f, 0.2f});
  Controller2D& c = w.mover({0, 0});
  c.Move({0.2f, 0});
  EXPECT_NEAR(feetOf(c).x, 0.2f, 1e-5f);
  EXPECT_FALSE(c.collisions.right);
}

// --- slopes ---------------------------------------------------------------------------------

struct SlopeCase {
  float degrees;
  bool climbs;
  friend void PrintTo(const SlopeCase& k, std::ostream* os) { *os << k.degrees << " degrees"; }
};

class Slopes : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(Slopes, WalkingIntoASlopeClimbsItUpTo80Degrees) {
  const SlopeCase k = GetParam();
  MoverWorld w;
  w.box({0, -0.5f}, {60, 1});
  w.wedge(3, 0, k.degrees, 6);
  movetest::TestWalker& walker = w.walker({0, 0});
  walker.velocity.x = 6;
  Controller2D& c = *walker.findComponent<Controller2D>();
  bool climbed = false, sawRight = false;
  for (int i = 0; i < 60; ++i) {
    w.run(1);
    climbed = climbed || c.collisions.climbingSlope;
    sawRight = sawRight || c.collisions.right;
    ASSERT_LE(feetOf(c).x + 0.5f, 3 + 6 / std::tan(k.degrees * host::kDeg2Rad) + 1e-3f);
  }
  if (k.climbs) {
    EXPECT_TRUE(climbed);
    EXPECT_GT(feetOf(c).y, 1.0f);
    EXPECT_NEAR(c.collisions.slopeAngle, k.degrees, 0.01f);
  } else {
    EXPECT_FALSE(climbed);
    EXPECT_TRUE(sawRight);
    EXPECT_NEAR(feetOf(c).y, 0, 1e-4f);
    // Stopped like at a wall, where the lowest ray meets the slope, skinWidth above the floor.
    EXPECT_NEAR(feetOf(c).x + 0.5f, 3 + kSkin / std::tan(k.degrees * host::kDeg2Rad), 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Angles, Slopes,
                         ::testing::Values(SlopeCase{30, true}, SlopeCase{45, true}, SlopeCase{80, true},
                                           SlopeCase{80.5f, false}, SlopeCase{85, false}),
                         [](const auto& param) {
                           return std::to_string(static_cast<int>(param.param.degrees * 10)) + "tenths";
                         });

TEST(SlopeSteps, TheStepUpToANewSlopesFootIsFlatAndTheRestClimbs) {
  MoverWorld w;
  w.box({0, -0.5f}, {60, 1});
  w.wedge(1, 0, 45, 4);
  Controller2D& c = w.mover({0.3f, 0});  // right face 0.2 from the foot
  c.Move({0.5f, -0.01f});
  // The lowest ray runs skinWidth above the floor, where the slope is a little further on.
  const float gap = 0.2f + kSkin, rest = 0.5f - gap;
  EXPECT_TRUE(c.collisions.climbingSlope);
  EXPECT_TRUE(c.collisions.below);
  EXPECT_NEAR(c.collisions.slopeAngle, 45, 1e-3f);
  EXPECT_EQ(c.collisions.slopeAngleOld, 0);
  EXPECT_NEAR(feetOf(c).x - 0.3f, gap + cosDeg(45) * rest, 1e-4f);
  EXPECT_NEAR(feetOf(c).y, sinDeg(45) * rest, 1e-4f);
}

TEST(SlopeSteps, RisingFasterThanTheSlopeStopsAtItLikeAWall) {
  MoverWorld w;
  w.box({0, -0.5f}, {60, 1});
  w.wedge(1, 0, 30, 4);
  Controller2D& c = w.mover({0.4f, 0});  // right face 0.1 from the foot
  c.Move({0.3f, 0.5f});                  // rise 0.5 > sin 30 x 0.3
  EXPECT_FALSE(c.collisions.climbingSlope);
  EXPECT_TRUE(c.collisions.right);
  EXPECT_NEAR(feetOf(c).x + 0.5f, 1 + kSkin / std::tan(30 * host::kDeg2Rad), 1e-4f);
  EXPECT_NEAR(feetOf(c).y, 0.5f, 1e-4f);
}

TEST(SlopeSteps, ClimbingTowardsASteeperSlopeStopsAtItsFoot) {
  MoverWorld w;
  w.box({0, -0.5f}, {60, 1});
  const float run30 = 1 / std::tan(30 * host::kDeg2Rad);
  w.wedge(0, 0, 30, 1);        // 30 degrees up to (1.732, 1) ...
  w.wedge(run30, 1, 60, 2);    // ... then 60 degrees
  const float cornerX = 1.6f;  // the body's lower right corner, on the 30 degree slope
  Controller2D& c = w.mover({cornerX - 0.5f, cornerX * std::tan(30 * host::kDeg2Rad) + 0.001f});
  c.Move({0.05f, -0.01f});  // onto the slope: the next move knows it
  ASSERT_TRUE(c.collisions.climbingSlope);
  const Vec2 before = feetOf(c);
  c.Move({0.2f, -0.01f});
  EXPECT_TRUE(c.collisions.climbingSlope);
  EXPECT_NEAR(c.collisions.slopeAngle, 60, 0.01f);
  EXPECT_NEAR(feetOf(c).y - before.y, sinDeg(30) * 0.2f, 1e-4f);
  // Short of the full climb: the corner stops at the 60 degree face, at the height it reached.
  const float faceX = run30 + (feetOf(c).y + kSkin - 1) / std::tan(60 * host::kDeg2Rad);
  EXPECT_LT(feetOf(c).x - before.x, cosDeg(30) * 0.2f - 0.005f);
  EXPECT_NEAR(feetOf(c).x + 0.5f, faceX, 1e-3f);
}

TEST(SlopeSteps, AGentlerSlopeAheadLiesBelowTheProbe) {
  MoverWorld w;
  w.box({0, -0.5f}, {60, 1});
  const float run30 = 1 / std::tan(30 * host::kDeg2Rad);
  w.wedge(0, 0, 30, 1);              // 30 degrees up to (1.732, 1) ...
  w.wedge(run30, 1, 15, 1);          // ... then 15 degrees
  w.box({run30 + 2, 0.5f}, {4, 1});  // filled under the gentle part
  const float cornerX = 1.6f;
  Controller2D& c = w.mover({cornerX - 0.5f, cornerX * std::tan(30 * host::kDeg2Rad) + 0.001f});
  c.Move({0.05f, -0.01f});
  ASSERT_TRUE(c.collisions.climbingSlope);
  const Vec2 before = feetOf(c);
  c.Move({0.2f, -0.01f});
  EXPECT_NEAR(c.collisions.slopeAngle, 30, 0.01f);
  EXPECT_NEAR(feetOf(c).x - before.x, cosDeg(30) * 0.2f, 1e-4f);
  EXPECT_NEAR(feetOf(c).y - before.y, sinDeg(30) * 0.2f, 1e-4f);
}

// A 30 degree slope from x = 0 with something in the way of a climbing step; the step must
// stay on the slope (rise = tan 30 x run) however it is cut short.
TEST(SlopeSteps, AWallOrACeilingCutsAClimbAlongTheSlope) {
  const float tan30 = std::tan(30 * host::kDeg2Rad);
  const struct {
    const char* name;
    Vec2 center, size;  // the obstacle: a wall face at x = 2, or a ceiling at y = 3.1
    bool isCeiling;
  } cases[] = {
      {"wall", {3, 5}, {2, 10}, false},
      {"ceiling", {0, 3.15f}, {20, 0.1f}, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    MoverWorld w;
    w.wedge(0, 0, 30, 5);
    w.box(k.center, k.size);
    const float cornerX = 1.85f;
    Controller2D& c = w.mover({cornerX - 0.5f, cornerX * tan30 + 0.001f});
    c.Move({0.05f, -0.01f});  // onto the slope: the next move knows it
    ASSERT_TRUE(c.collisions.climbingSlope);
    const Vec2 before = feetOf(c);
    // What is left before the obstacle, measured along x.
    const float run = k.isCeiling ? (3.1f - (before.y + 2)) / tan30 : 2 - (before.x + 0.5f);
    ASSERT_GT(run, 0.02f);
    ASSERT_LT(run, 0.3f);
    c.Move({0.5f, -0.01f});
    EXPECT_TRUE(c.collisions.climbingSlope);
    EXPECT_EQ(c.collisions.above, k.isCeiling);
    EXPECT_EQ(c.collisions.right, !k.isCeiling);
    const Vec2 moved = feetOf(c) - before;
    EXPECT_NEAR(moved.x, run, 1e-3f);
    EXPECT_NEAR(moved.y, tan30 * moved.x, 1e-4f);
  }
}

TEST(SlopeSteps, WalkingDownASlopeKeepsContactAllTheWay) {
  for (float degrees : {30.0f, 45.0f, 60.0f}) {
    SCOPED_TRACE(degrees);
    MoverWorld w;
    w.box({0, -0.5f}, {60, 1});
    const float run = 3 / std::tan(degrees * host::kDeg2Rad);
    w.wedge(0, 0, degrees, 3, /*towardsLeft*/ true);  // falls away towards +x
    w.box({-run - 2, 1.5f}, {4, 3});                  // a plateau behind its top
    movetest::TestWalker& walker = w.walker({-run - 0.6f, 3});
    Controller2D& c = *walker.findComponent<Controller2D>();
    w.run(2);  // settle on the top
    walker.velocity.x = 4;
    int descending = 0;
    while (feetOf(c).y > 0.05f && walker.moves < 400) {
      w.run(1);
      if (feetOf(c).x - 0.5f > -run + 0.05f) {
        ASSERT_TRUE(c.collisions.below) << "left the slope at x " << feetOf(c).x;
        descending += c.collisions.descendingSlope;
      }
    }
    EXPECT_GT(descending, 5);
    w.run(5);
    EXPECT_NEAR(feetOf(c).y, 0, 1e-4f);
    EXPECT_TRUE(c.collisions.below);
  }
}

// --- one-way platforms ----------------------------------------------------------------------

class OneWay : public ::testing::Test {
 protected:
  MoverWorld w;
  void SetUp() override { w.box({0, -0.5f}, {40, 1}); }
};

TEST_F(OneWay, AJumpPassesUpThroughAndTheFallLandsOnTop) {
  w.oneWay(0, 3, 6);
  movetest::TestWalker& walker = w.walker({0, 0});
  Controller2D& c = *walker.findComponent<Controller2D>();
  w.run(1);
  walker.velocity.y = 20;  // rises 4
  float highest = 0;
  for (int i = 0; i < 90; ++i) {
    w.run(1);
    highest = std::max(highest, feetOf(c).y);
    EXPECT_FALSE(c.collisions.above);
  }
  EXPECT_GT(highest, 3.5f);
  EXPECT_NEAR(feetOf(c).y, 3, 1e-4f);
  EXPECT_TRUE(c.collisions.below);
}

TEST_F(OneWay, DownInputDropsThroughThisPlatformAndTheNextOneBelow) {
  w.oneWay(0, 3, 6, 0.1f);
  w.oneWay(0, 2.85f, 6, 0.1f);  // reached in under 0.1 s of falling
  w.oneWay(0, 1.5f, 6, 0.1f);   // solid again by then
  movetest::TestWalker& walker = w.walker({0, 3});
  Controller2D& c = *walker.findComponent<Controller2D>();
  w.run(5);
  ASSERT_NEAR(feetOf(c).y, 3, 1e-4f);
  walker.input = {0, -0.5f};  // only a full -1 drops
  w.run(5);
  ASSERT_NEAR(feetOf(c).y, 3, 1e-4f);

  walker.input = {0, -1};
  w.run(1);
  EXPECT_TRUE(c.collisions.fallingThroughPlatform);
  walker.input = {0, 0};
  const double dropStart = w.game.time().time;
  double passedSecond = -1;
  while (w.game.time().time - dropStart < 1.0) {
    w.run(1);
    if (passedSecond < 0 && feetOf(c).y < 2.85f - 0.02f) passedSecond = w.game.time().time - dropStart;
  }
  ASSERT_GE(passedSecond, 0) << "stopped on the second platform";
  EXPECT_LT(passedSecond, 0.1);
  EXPECT_FALSE(c.collisions.fallingThroughPlatform);
  EXPECT_NEAR(feetOf(c).y, 1.5f, 1e-4f);  // the third one held
  EXPECT_TRUE(c.collisions.below);
}

TEST_F(OneWay, TheDropEndsAfterTheAuthoredTime) {
  w.oneWay(0, 3, 6, 0.1f);
  movetest::TestWalker& walker = w.walker({0, 3});
  Controller2D& c = *walker.findComponent<Controller2D>();
  c.fallingThroughPlatformResetTimer = 0.5f;
  w.run(3);
  walker.input = {0, -1};
  w.run(1);
  walker.input = {0, 0};
  ASSERT_TRUE(c.collisions.fallingThroughPlatform);
  EXPECT_TRUE(c.isInvoking("ResetFallingThroughPlatform"));
  w.run(25);  // 0.42 s
  EXPECT_TRUE(c.collisions.fallingThroughPlatform);
  w.run(6);
  EXPECT_FALSE(c.collisions.fallingThroughPlatform);
}

TEST_F(OneWay, ABodyStillInsideAPlatformFallsOnThroughIt) {
  w.oneWay(0, 1, 6, 0.5f);
  Controller2D& c = w.mover({0, 0.8f});  // feet inside the platform, falling
  c.Move({0, -0.1f});
  EXPECT_NEAR(feetOf(c).y, 0.7f, 1e-5f);
  EXPECT_FALSE(c.collisions.below);
}

TEST_F(OneWay, ASolidFloorIsNotDroppedThrough) {
  movetest::TestWalker& walker = w.walker({0, 0});
  Controller2D& c = *walker.findComponent<Controller2D>();
  walker.input = {0, -1};
  w.run(30);
  EXPECT_NEAR(feetOf(c).y, 0, 1e-4f);
  EXPECT_FALSE(c.collisions.fallingThroughPlatform);
}

}  // namespace
