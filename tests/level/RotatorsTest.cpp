// The swinging arms, the swing, the ellipse mover and the two spinners, stepped by the real
// game loop: where they reverse, how fast they go out and back, where they are after a number
// of frames or physics ticks.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Math.h"
#include "host/core/Project.h"
#include "level/traps/CircleMoving.h"
#include "level/traps/Hhojdacka.h"
#include "level/traps/PascaRotate.h"
#include "level/traps/PascaRotate1.h"
#include "level/traps/RotateObject.h"
#include "level/traps/RotationLetter.h"
#include "level/traps/Saw_Rotate.h"
#include "level/traps/ScoreScript.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;  // one frame, and one physics tick, of the default project
constexpr int k60PerSecond = 60;

float zAngle(const host::Entity& e) { return host::eulerFromQuat(e.rotation()).z; }

// The arm's signed turn about z in degrees, from its rotation's z and w numbers.
float armAngle(const host::Entity& e) {
  const host::Quat q = e.rotation();
  return 2.0f * std::atan2(q.z, q.w) / host::kDeg2Rad;
}

struct Lab {
  host::Game game{host::Project::defaults()};
  host::Entity& make(const std::string& name) { return game.createEntity(name); }
  void frames(int n, float dt = kDt) { game.runFrames(n, dt); }
};

// --- the swinging arms ------------------------------------------------------------------------

struct ArmCase {
  const char* name;
  bool mirror;  // PascaRotate1: counter-clockwise, in frame ticks
  float start;  // degrees the arm starts at
  friend void PrintTo(const ArmCase& c, std::ostream* os) { *os << c.name; }
};

class Arms : public ::testing::TestWithParam<ArmCase> {
 protected:
  Lab lab;
  host::Entity* arm = nullptr;
  std::function<bool()> outward;

  void SetUp() override {
    const ArmCase& k = GetParam();
    host::Entity& mount = lab.make("Mount");
    arm = &lab.make("Arm");
    arm->setEulerAngles({0, 0, k.start});
    if (k.mirror) {
      auto& r = mount.addComponent<PascaRotate1>();
      r.objectToMove = arm;
      outward = [&r] { return r.outward(); };
    } else {
      auto& r = mount.addComponent<PascaRotate>();
      r.objectToMove = arm;
      outward = [&r] { return r.outward(); };
    }
  }
};

// From rest, with the defaults: out at 10 degrees a second to about 83.6 degrees, in about 8.4 s;
// back at 20 degrees a second past the rest angle, in about 4.2 s; the return overshoots the
// rest angle by at most one step; and out again.
TEST_P(Arms, FromRestSwingOutSlowlyAndBackFast) {
  const float side = GetParam().mirror ? 1.0f : -1.0f;  // the side the arm swings out to
  float previous = armAngle(*arm) * side;
  int tick = 0, turnedAt = -1, backAt = -1;
  float farthest = 0, outStep = 0, backStep = 0, overshoot = 0;
  for (; tick < 1000 && backAt < 0; ++tick) {
    lab.frames(1);
    const float a = armAngle(*arm) * side;  // degrees out, positive while out
    if (turnedAt < 0 && !outward()) turnedAt = tick;
    if (turnedAt < 0)
      outStep = a - previous;
    else if (a > 0)
      backStep = previous - a;
    farthest = std::max(farthest, a);
    if (turnedAt >= 0 && a < 0) {
      backAt = tick;
      overshoot = -a;
    }
    previous = a;
  }
  ASSERT_GE(turnedAt, 0);
  ASSERT_GE(backAt, 0);
  EXPECT_NEAR(outStep, 10.0f * kDt, 1e-3f);            // outward speed, per step
  EXPECT_NEAR(backStep, 20.0f * kDt, 1e-3f);           // return speed, per step
  EXPECT_NEAR(farthest, 83.62f, 10.0f * kDt + 0.01f);  // where m passes 120 = 180 sin(t / 2)
  EXPECT_NEAR(turnedAt * kDt, 8.36f, 2 * kDt);
  EXPECT_NEAR((backAt - turnedAt) * kDt, 4.18f, 2 * kDt);
  EXPECT_LE(overshoot, 20.0f * kDt + 1e-4f);
  lab.frames(1);
  EXPECT_TRUE(outward());  // past the rest angle: the next stroke is outward again
  lab.frames(60);
  EXPECT_GT(armAngle(*arm) * side, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(BothMirrorForms, Arms,
                         ::testing::Values(ArmCase{"clockwise arm (PascaRotate)", false, 0},
                                           ArmCase{"counter-clockwise arm (PascaRotate1)", true, 0}));

// An arm that starts beyond the turning point (m past 120) first comes back at moveSpeedDown.
TEST(Arms, StartingBeyondTheTurnComesBackFirst) {
  for (bool mirror : {false, true}) {
    Lab lab;
    host::Entity& arm = lab.make("Arm");
    const float side = mirror ? 1.0f : -1.0f;
    arm.setEulerAngles({0, 0, 90.0f * side});
    if (mirror)
      lab.make("Mount").addComponent<PascaRotate1>().objectToMove = &arm;
    else
      lab.make("Mount").addComponent<PascaRotate>().objectToMove = &arm;
    lab.frames(1);
    lab.frames(30);
    EXPECT_NEAR(armAngle(arm) * side, 90.0f - 31 * 20.0f * kDt, 1e-2f) << (mirror ? "PascaRotate1" : "PascaRotate");
  }
}

/// An angle in degrees brought into (-180, 180].
float wrapped(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

// Arms authored at any angle, 270 and -90 being the same pose: the measure reads the turn within
// +-180 degrees of rest, so each arm first turns the way and at the speed its pose gives, and
// ends that stroke where the rules end it.
TEST(Arms, FromAnyAuthoredAngleEachSwingsAsItsPoseGives) {
  struct Case {
    bool mirror;
    float authored;
    float firstSpeed;  // degrees a second, signed, of the first stroke
    float endsAt;      // where that stroke ends: 83.6 out, or back past the rest angle (0)
  };
  const Case cases[] = {
      // PascaRotate swings out clockwise: m = 180 sin(t / 2) < -120 ends the outward stroke.
      {false, 0, -10, -83.62f},
      {false, 45, -10, -83.62f},
      {false, -90, 20, 0},  // beyond the turn: back first
      {false, 270, 20, 0},  // the same pose
      {false, 300, -10, -83.62f},
      {false, -300, -10, -83.62f},
      // PascaRotate1 swings out counter-clockwise; below the rest angle it heads out at once.
      {true, 0, 10, 83.62f},
      {true, 45, 10, 83.62f},
      {true, -90, 10, 83.62f},
      {true, 270, 10, 83.62f},
      {true, 300, 10, 83.62f},
      {true, -300, 10, 83.62f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mirror ? "PascaRotate1" : "PascaRotate") + " authored at " + std::to_string(c.authored));
    Lab lab;
    host::Entity& arm = lab.make("Arm");
    arm.setEulerAngles({0, 0, c.authored});
    std::function<bool()> outward;
    if (c.mirror) {
      auto& r = lab.make("Mount").addComponent<PascaRotate1>();
      r.objectToMove = &arm;
      outward = [&r] { return r.outward(); };
    } else {
      auto& r = lab.make("Mount").addComponent<PascaRotate>();
      r.objectToMove = &arm;
      outward = [&r] { return r.outward(); };
    }
    const float start = wrapped(c.authored);
    const bool back = !c.mirror && c.firstSpeed > 0;  // the first stroke is a return
    // The stroke lasts as long as its angle over its speed, give or take a step.
    const float seconds = std::abs((c.endsAt - start) / c.firstSpeed);
    const int frames = static_cast<int>(std::lround(seconds * k60PerSecond));
    float previous = start;
    int ended = -1;
    for (int i = 0; i < frames + 5 && ended < 0; ++i) {
      lab.frames(1);
      const float a = wrapped(armAngle(arm));
      if (outward() == back) {
        ended = i;  // the stroke is over: the arm's direction switches now
        EXPECT_NEAR(previous, c.endsAt, std::abs(c.firstSpeed) * kDt + 0.05f);
        break;
      }
      ASSERT_NEAR(a - previous, c.firstSpeed * kDt, 1e-3f) << "frame " << i;
      previous = a;
    }
    ASSERT_GE(ended, 0) << "the first stroke never ended";
    EXPECT_NEAR(ended, frames, 2);
    EXPECT_EQ(lab.game.faultCount(), 0);
  }
}

TEST(Arms, TheMeasuredValueIs180TimesTheRotationsZ) {
  Lab lab;
  host::Entity& arm = lab.make("Arm");
  arm.setEulerAngles({0, 0, 60});
  auto& r = lab.make("Mount").addComponent<PascaRotate1>();
  r.objectToMove = &arm;
  lab.frames(1);
  EXPECT_NEAR(r.number, 180.0f * std::sin(30.0f * host::kDeg2Rad), 1e-3f);  // 90 at 60 degrees
}

TEST(Arms, WithoutAnArmEachTickIsAReportedFaultAndTheGameGoesOn) {
  Lab lab;
  lab.make("Mount").addComponent<PascaRotate>();
  lab.make("Mount").addComponent<PascaRotate1>();
  lab.frames(3);
  EXPECT_EQ(lab.game.faultCount(), 6);
}

// --- the swing --------------------------------------------------------------------------------

// +5 degrees a second for 5 s (to +25), then -5 for 10 s (to -25), then +5 for 10 s (to +25):
// the first stroke is half as long, which centres the swing on its starting angle.
TEST(Swing, TurnsOneWayThenTheOtherForTwiceTheTime) {
  Lab lab;
  host::Entity& seat = lab.make("Swing");
  seat.setEulerAngles({0, 0, 10});
  auto& swing = seat.addComponent<Hhojdacka>();
  struct Mark {
    float seconds;
    float angle;
    float direction;
  };
  // Directions are checked mid-stroke (at a reversal the frame may fall either side of it).
  const Mark marks[] = {{2.5f, 22.5f, 1},  {5.0f, 35.0f, 0},  {10.0f, 10.0f, -1}, {15.0f, -15.0f, 0},
                        {20.0f, 10.0f, 1}, {25.0f, 35.0f, 0}, {30.0f, 10.0f, -1}, {35.0f, -15.0f, 0}};
  float t = 0;
  for (const Mark& m : marks) {
    const int n = static_cast<int>(std::lround((m.seconds - t) / kDt));
    lab.frames(n);
    t += n * kDt;
    // Each reversal comes within a frame of its time, so the angle is within a frame's turn.
    EXPECT_NEAR(armAngle(seat), m.angle, 5.0f * kDt * 2 + 1e-3f) << "at " << m.seconds << " s";
    if (m.direction != 0) {
      EXPECT_EQ(swing.direction(), m.direction) << "at " << m.seconds << " s";
    }
  }
}

// --- the ellipse ------------------------------------------------------------------------------

TEST(Ellipse, QuarterPeriodsLandOnTheAxesAroundTheStart) {
  Lab lab;
  host::Entity& saw = lab.make("Saw");
  saw.setPosition({10, 5, -2});
  auto& mover = saw.addComponent<CircleMoving>();
  mover.speed = std::numbers::pi_v<float> / 2;  // a quarter turn a second
  mover.width = 4;
  mover.height = 7;
  mover.zMove = 1.5f;
  lab.frames(1);  // the first frame jumps onto the curve, about `width` along +x
  EXPECT_NEAR(saw.position().x, 14.0f, 0.01f);
  const host::Vec3 quarters[] = {{10, 12, -0.5f}, {6, 5, -2}, {10, -2, -3.5f}, {14, 5, -2}};
  for (const host::Vec3& want : quarters) {
    lab.frames(k60PerSecond - (&want == quarters ? 1 : 0));
    EXPECT_NEAR(saw.position().x, want.x, 1e-3f);
    EXPECT_NEAR(saw.position().y, want.y, 1e-3f);
    EXPECT_NEAR(saw.position().z, want.z, 1e-3f);
  }
}

TEST(Ellipse, WithoutZMoveItStaysInItsPlane) {
  Lab lab;
  host::Entity& saw = lab.make("Saw");
  saw.setPosition({0, 0, -2});
  saw.addComponent<CircleMoving>();
  for (int i = 0; i < 200; ++i) {
    lab.frames(1);
    ASSERT_EQ(saw.position().z, -2.0f);
  }
}

// The phase is kept within one turn: after a long run the mover is still on its curve and
// still moves by the same step each frame.
TEST(Ellipse, ALongRunKeepsThePhaseWithinOneTurn) {
  Lab lab;
  host::Entity& saw = lab.make("Saw");
  auto& mover = saw.addComponent<CircleMoving>();
  mover.speed = 5000;  // an hour's worth of turns at the default speed in a few seconds
  lab.frames(600, 0.1f);
  EXPECT_GE(mover.phase(), 0.0f);
  EXPECT_LT(mover.phase(), 2 * std::numbers::pi_v<float>);
  const host::Vec3 p = saw.position();
  EXPECT_NEAR(p.x * p.x / 16 + p.y * p.y / 49, 1.0f, 1e-3f);
}

// --- the spinners -------------------------------------------------------------------------------

// RotateObject turns by a fixed amount each physics tick, whatever the frame rate: (0, 0, 2) at
// 50 ticks a second is 100 degrees a second. RotationLetter turns by a fixed amount each frame:
// 5 at 60 frames a second is 300 degrees a second.
TEST(Spinners, FixedTurnsPerTickOrPerFrame) {
  struct Case {
    const char* what;
    float frameDt;
    int frames;
    float degrees;
  };
  const Case cases[] = {
      {"RotateObject, 30 frames a second", 1.0f / 30, 30, 100},
      {"RotateObject, 100 frames a second", 0.01f, 100, 100},
      {"RotationLetter, 60 frames a second", 1.0f / 60, 12, 60},
      {"RotationLetter, 30 frames a second", 1.0f / 30, 12, 60},
  };
  for (const Case& k : cases) {
    host::Project project = host::Project::defaults();
    project.physicsStep = 0.02f;
    host::Game game(std::move(project));
    host::Entity& e = game.createEntity("Spinner");
    if (std::string(k.what).starts_with("RotateObject"))
      e.addComponent<RotateObject>().z = 2;
    else
      e.addComponent<RotationLetter>();
    game.runFrames(k.frames, k.frameDt);
    EXPECT_NEAR(zAngle(e), k.degrees, 0.05f) << k.what;
  }
}

// RotateObject turns about the entity's own axes (after its rotation), RotationLetter about the
// world's z axis (before it); on a tilted entity the two differ.
TEST(Spinners, OwnAxesAgainstTheWorldsZAxis) {
  Lab lab;
  const host::Quat tilt = host::quatFromEuler({90, 0, 0});
  host::Entity& own = lab.make("Own");
  own.setRotation(tilt);
  own.addComponent<RotateObject>().z = 5;
  host::Entity& world = lab.make("World");
  world.setRotation(tilt);
  world.addComponent<RotationLetter>().velocity = 5;
  lab.frames(1);
  const host::Quat turn = host::quatFromEuler({0, 0, 5});
  auto same = [](host::Quat a, host::Quat b) { return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < 1e-5f; };
  EXPECT_TRUE(same(own.rotation(), tilt * turn));
  EXPECT_TRUE(same(world.rotation(), turn * tilt));
  EXPECT_FALSE(same(tilt * turn, turn * tilt));
}

TEST(Placeholders, TheSawAndScorePlaceholdersDoNothing) {
  Lab lab;
  host::Entity& e = lab.make("Saw");
  e.setPosition({1, 2, 3});
  e.addComponent<Saw_Rotate>();
  e.addComponent<ScoreScript>();
  lab.frames(10);
  EXPECT_EQ(e.position(), host::Vec3(1, 2, 3));
  EXPECT_EQ(e.rotation(), host::Quat(1, 0, 0, 0));
  EXPECT_EQ(lab.game.faultCount(), 0);
}

}  // namespace
