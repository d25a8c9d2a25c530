/*
 * Pins down the edge cases of the math helpers that game code depends on: ties, zero-length input,
 * limits and rotation order. The functions are called directly, with no Game, and results that go
 * through rounding are compared within a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/core/Math.h"

using namespace host;

// A tie goes to the even neighbour: 2.5 gives 2 while 3.5 gives 4. Rounding halves up would give 3
// for 2.5.
TEST(Math, RoundToIntSendsHalvesToEven) {
  struct Case {
    float in;
    int out;
  } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {7.88f, 8}, {3.94f, 4}, {0.49f, 0}};
  for (auto c : cases) EXPECT_EQ(roundToInt(c.in), c.out) << c.in;
}

TEST(Math, SignClampLerpMoveTowards) {
  // Zero counts as positive, so the result is never 0.
  EXPECT_EQ(sign(0.0f), 1.0f);
  EXPECT_EQ(sign(-0.0001f), -1.0f);
  EXPECT_EQ(sign(3.0f), 1.0f);
  // min is tested first: with min > max the result is min.
  EXPECT_EQ(clamp(5.0f, 10.0f, 0.0f), 10.0f);
  EXPECT_EQ(clamp(-1.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(clamp(2.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, 0.25f), 2.5f);
  // The factor is limited to 1: without that, 2 + 2 * 3 would give 8.
  EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, 3.0f), 4.0f);
  EXPECT_EQ(moveTowards(0.0f, 1.0f, 0.25f), 0.25f);
  // Only 0.1 is left, less than the step of 0.25, so it lands on the target instead of passing it.
  EXPECT_EQ(moveTowards(0.9f, 1.0f, 0.25f), 1.0f);
  EXPECT_EQ(moveTowards(Vec3(0), Vec3(3, 4, 0), 10.0f), Vec3(3, 4, 0));
  // The distance is 5, so one unit along it is (3/5, 4/5).
  Vec3 m = moveTowards(Vec3(0), Vec3(3, 4, 0), 1.0f);
  EXPECT_NEAR(m.x, 0.6f, 1e-6f);
  EXPECT_NEAR(m.y, 0.8f, 1e-6f);
}

// The angle has no sign, and a zero vector gives 0 rather than a NaN from dividing by its length.
TEST(Math, AngleBetweenVectors) {
  struct Case {
    Vec2 a, b;
    float deg;
  } cases[] = {{{0, 1}, {0, 1}, 0},  {{1, 0}, {0, 1}, 90}, {{0, -1}, {0, 1}, 180},
               {{1, 1}, {0, 1}, 45}, {{0, 0}, {0, 1}, 0},  {{-0.5f, 0.866025f}, {0, 1}, 30}};
  for (auto c : cases) EXPECT_NEAR(angle(c.a, c.b), c.deg, 1e-3f);
}

TEST(Math, SmoothDampConvergesWithoutOvershoot) {
  float v = 0, x = 0;
  float last = 0;
  // The velocity v is carried from call to call, so the same variable must be passed each time.
  // 600 steps are ten seconds.
  for (int i = 0; i < 600; ++i) {
    x = smoothDamp(x, 10.0f, v, 0.2f, 1.0f / 60.0f);
    ASSERT_LE(x, 10.0f);
    ASSERT_GE(x, last);
    last = x;
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  // Roughly smoothTime to get most of the way there.
  float v2 = 0, y = 0;
  // Twelve steps of 1/60 are 0.2 seconds, the smooth time itself.
  for (int i = 0; i < 12; ++i) y = smoothDamp(y, 1.0f, v2, 0.2f, 1.0f / 60.0f);
  EXPECT_GT(y, 0.4f);
  EXPECT_LT(y, 0.8f);

  Vec3 vel(0), p(0);
  for (int i = 0; i < 600; ++i) p = smoothDamp(p, Vec3(1, -2, 3), vel, 0.1f, 1.0f / 60.0f);
  EXPECT_TRUE(glm::length(p - Vec3(1, -2, 3)) < 1e-3f);
}

TEST(Math, EulerOrderIsZThenXThenY) {
  // Rotating (1, 0, 0) by z = 90 gives (0, 1, 0); then x = 90 takes it to (0, 0, 1).
  Vec3 v = quatFromEuler({90, 0, 90}) * Vec3(1, 0, 0);
  EXPECT_NEAR(v.x, 0, 1e-5f);
  EXPECT_NEAR(v.y, 0, 1e-5f);
  EXPECT_NEAR(v.z, 1, 1e-5f);
  // y = 180 mirrors a side-view figure: right becomes left.
  Vec3 r = quatFromEuler({0, 180, 0}) * Vec3(1, 0, 0);
  EXPECT_NEAR(r.x, -1, 1e-5f);
  // Round trips.
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 180, 0), Vec3(45, 0, 300), Vec3(0, 0, 135)}) {
    // Different Euler angles can describe one rotation, so the quaternions are compared, not the
    // angles. The absolute value is needed because q and -q are the same rotation.
    Vec3 back = eulerFromQuat(quatFromEuler(e));
    Quat a = quatFromEuler(e), b = quatFromEuler(back);
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << " " << e.y << " " << e.z;
  }
  EXPECT_NEAR(kDeg2Rad, 0.017453292f, 1e-12f);
}

TEST(Math, PositionEqualityAndColours) {
  EXPECT_TRUE(positionsEqual(Vec3(1, 2, 3), Vec3(1, 2, 3.000001f)));
  EXPECT_FALSE(positionsEqual(Vec3(1, 2, 3), Vec3(1, 2, 3.001f)));
  Color c;
  ASSERT_TRUE(parseColor("#FF7F00", c));
  // Hex 7F is 127 of 255.
  EXPECT_NEAR(c.g, 127 / 255.0f, 1e-6f);
  ASSERT_TRUE(parseColor("yellow", c));
  EXPECT_EQ(c, Color::yellow());
  EXPECT_FALSE(parseColor("#12345", c));
  EXPECT_FALSE(parseColor("mauve", c));
  Bounds b{{0, 0}, {0.5f, 1}};
  // The second member is a half size, so the full size starts at (1, 2). Expand changes the full
  // size, taking 0.015 from each side.
  b.expand(-0.03f);
  EXPECT_NEAR(b.size().x, 0.97f, 1e-6f);
  EXPECT_NEAR(b.size().y, 1.97f, 1e-6f);
}
