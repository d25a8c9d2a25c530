// Ray counts, spacings and origins of the box a mover guards.
#include <gtest/gtest.h>

#include <cmath>

#include "MoverWorld.h"
#include "host/physics/BoxCollider.h"
#include "movement/RaycastController.h"

using host::Bounds;
using host::Vec2;

namespace {

/// Half-extents whose box, shrunk by the skin on every face, is exactly `shrunkSize` on both
/// axes (so a count that lands on a half really is a half).
Vec2 extentsShrinkingTo(float shrunkSize) {
  float e = shrunkSize / 2 + RaycastController::skinWidth;
  // Rounding in the shrink can leave the first guess a float or so off the target, so e is stepped
  // one representable value at a time, for at most 64 steps. A search that runs out returns its
  // last e, and the caller has to check the result.
  for (int i = 0; i < 64; ++i) {
    const float got = RaycastController::shrunk(Bounds{{0, 0}, {e, e}}).size().y;
    if (got == shrunkSize) break;
    // Stepping toward 1 only raises e while e is below 1. The largest size used here, 1.375,
    // starts at 0.6875 + 0.015 = 0.7025.
    e = std::nextafter(e, got < shrunkSize ? 1.0f : 0.0f);
  }
  return {e, e};
}

// Horizontal rays are stacked along the height and vertical rays along the width, so
// horizontalCount follows size.y and verticalCount follows size.x.
struct SpacingCase {
  Vec2 size;  // collider width x height
  int horizontalCount, verticalCount;
  float horizontalSpacing, verticalSpacing;
};

// The counts fit one ray per 0.25 of the shrunk side, rounded. A 1 x 2 box shrinks to 0.97 x 1.97;
// 1.97 / 0.25 = 7.88 gives 8 horizontal rays with 7 gaps of 1.97 / 7, and 0.97 / 0.25 = 3.88 gives
// 4 vertical ones.
TEST(RaySpacing, CountsAndSpacingsFollowTheShrunkBox) {
  const SpacingCase cases[] = {
      {{1, 2}, 8, 4, 1.97f / 7, 0.97f / 3},
      {{1, 1}, 4, 4, 0.97f / 3, 0.97f / 3},
      {{0.5f, 1.5f}, 6, 2, 0.294f, 0.47f},
      {{3, 0.5f}, 2, 12, 0.47f, 2.97f / 11},
  };
  for (const SpacingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y);
    RaycastController rc;
    // Bounds takes a centre and half-extents, hence the division by 2. The centre lies off the
    // origin because position must not affect counts or spacings.
    EXPECT_TRUE(rc.CalculateRaySpacing(Bounds{{7, -3}, c.size / 2.0f}));
    EXPECT_EQ(rc.horizontalRayCount, c.horizontalCount);
    EXPECT_EQ(rc.verticalRayCount, c.verticalCount);
    EXPECT_NEAR(rc.horizontalRaySpacing, c.horizontalSpacing, 1e-5f);
    EXPECT_NEAR(rc.verticalRaySpacing, c.verticalSpacing, 1e-5f);
    // The last ray of a side lies on the far corner.
    EXPECT_NEAR(rc.horizontalRaySpacing * static_cast<float>(rc.horizontalRayCount - 1), c.size.y - 0.03f, 1e-5f);
  }
}

// At 0.25 per ray these sides come to 2.5, 3.5, 4.5 and 5.5 rays, which round to 2, 4, 4 and 6.
// Rounding halves up would give 3 and 5 for the first and third.
TEST(RaySpacing, HalvesGoToTheEvenCount) {
  const struct {
    float shrunkSize;
    int count;
  } cases[] = {{0.625f, 2}, {0.875f, 4}, {1.125f, 4}, {1.375f, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shrunkSize);
    RaycastController rc;
    const Vec2 e = extentsShrinkingTo(c.shrunkSize);
    // The match must be exact: one float step off the half and the case would no longer test the
    // tie.
    ASSERT_EQ(RaycastController::shrunk(Bounds{{0, 0}, e}).size().y, c.shrunkSize);
    rc.CalculateRaySpacing(Bounds{{0, 0}, e});
    EXPECT_EQ(rc.horizontalRayCount, c.count);
    EXPECT_EQ(rc.verticalRayCount, c.count);
    EXPECT_FLOAT_EQ(rc.horizontalRaySpacing, c.shrunkSize / static_cast<float>(c.count - 1));
  }
}

TEST(RaySpacing, TooSmallASideStillGetsARayAtEachCorner) {
  // Shrunk sides of 0.2 and 0 would give one ray (no finite spacing) and none at all.
  for (Vec2 size : {Vec2(0.23f, 1), Vec2(1, 0.03f), Vec2(0, 0)}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    RaycastController rc;
    // One short side is enough for a false result, even when the other is long enough, yet the
    // counts and spacings must still be usable.
    EXPECT_FALSE(rc.CalculateRaySpacing(Bounds{{0, 0}, size / 2.0f}));
    EXPECT_GE(rc.horizontalRayCount, 2);
    EXPECT_GE(rc.verticalRayCount, 2);
    EXPECT_TRUE(std::isfinite(rc.horizontalRaySpacing));
    EXPECT_TRUE(std::isfinite(rc.verticalRaySpacing));
  }
}

TEST(RaycastOrigins, AreTheCornersOfTheShrunkBox) {
  RaycastController rc;
  // The box spans x 1.5 to 2.5 and y 2 to 4, and each corner moves inward by 0.015 on both axes.
  rc.UpdateRaycastOrigins(Bounds{{2, 3}, {0.5f, 1}});
  EXPECT_NEAR(rc.raycastOrigins.bottomLeft.x, 1.515f, 1e-6f);
  EXPECT_NEAR(rc.raycastOrigins.bottomLeft.y, 2.015f, 1e-6f);
  EXPECT_NEAR(rc.raycastOrigins.bottomRight.x, 2.485f, 1e-6f);
  EXPECT_NEAR(rc.raycastOrigins.bottomRight.y, 2.015f, 1e-6f);
  EXPECT_NEAR(rc.raycastOrigins.topLeft.x, 1.515f, 1e-6f);
  EXPECT_NEAR(rc.raycastOrigins.topLeft.y, 3.985f, 1e-6f);
  EXPECT_NEAR(rc.raycastOrigins.topRight.x, 2.485f, 1e-6f);
  EXPECT_NEAR(rc.raycastOrigins.topRight.y, 3.985f, 1e-6f);
}

TEST(RaycastOrigins, ABodyOnAFloorFindsItAtTheSkinWidth) {
  movetest::MoverWorld w;
  w.box({0, -0.5f}, {20, 1});
  Controller2D& c = w.mover({0.25f, 0});
  c.UpdateRaycastOrigins();
  EXPECT_NEAR(c.raycastOrigins.bottomLeft.y, 0.015f, 1e-6f);
  EXPECT_NEAR(c.raycastOrigins.bottomLeft.x, -0.25f + 0.015f, 1e-6f);
  EXPECT_NEAR(c.raycastOrigins.bottomRight.x, 0.75f - 0.015f, 1e-6f);
  for (Vec2 origin : {c.raycastOrigins.bottomLeft, c.raycastOrigins.bottomRight}) {
    // The ray starts at the inset corner, so a body resting exactly on the floor measures 0.015
    // rather than 0.
    const host::RayHit hit = w.physics.raycast(origin, {0, -1}, 1, c.collisionMask);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 0.015f, 1e-5f);
  }
}

TEST(RaycastController, CountsAreFixedAtStartWhileOriginsFollowTheCollider) {
  movetest::MoverWorld w;
  Controller2D& c = w.mover({0, 0});
  ASSERT_EQ(c.horizontalRayCount, 8);
  ASSERT_EQ(c.verticalRayCount, 4);
  // Counting again for this size would give 16 and 8 rays (3.97 / 0.25 and 1.97 / 0.25), so the
  // unchanged 8 and 4 below show that updating the origins leaves the counts alone.
  c.coll->size = {2, 4};
  c.coll->refresh();
  c.UpdateRaycastOrigins();
  EXPECT_EQ(c.horizontalRayCount, 8);
  EXPECT_EQ(c.verticalRayCount, 4);
  EXPECT_NEAR(c.raycastOrigins.topRight.x - c.raycastOrigins.topLeft.x, 1.97f, 1e-5f);
  EXPECT_NEAR(c.raycastOrigins.topLeft.y - c.raycastOrigins.bottomLeft.y, 3.97f, 1e-5f);
}

TEST(RaycastController, WithoutABoxColliderAMoveFaultsNamingTheEntity) {
  movetest::MoverWorld w;
  Controller2D& c = w.mover({0, 0});
  w.game.destroy(*c.coll);
  w.run(1);
  try {
    c.Move({0.1f, 0});
    // Reached only if Move returns normally; FAIL then ends the test.
    FAIL() << "no fault";
  } catch (const host::Fault& f) {
    // The quotes are part of the search, so the name must appear quoted in the message.
    EXPECT_NE(std::string(f.what()).find("'Mover'"), std::string::npos) << f.what();
  }
}

}  // namespace
