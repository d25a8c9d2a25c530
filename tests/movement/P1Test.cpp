// The simplified character in the Lab scene, run headless with scripted input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "host/core/Game.h"
#include "host/input/Input.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/World2D.h"
#include "movement/Controller2D.h"
#include "movement/P1.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Each test gets its own game with the scene freshly loaded, so positions, velocities and script
// frames never carry over between tests. The pointers stay null until SetUp has found the
// character and its controller.
class Lab : public ::testing::Test {
 protected:
  host::Game game{host::Project::load(SKOKAN_ASSETS_DIR)};
  host::Input* input = nullptr;
  P1* p1 = nullptr;
  Controller2D* controller = nullptr;

  void SetUp() override {
    game.addSystem(std::make_unique<host::World2D>(game.project()));
    input = &game.addSystem(std::make_unique<host::Input>(game.project()));
    game.loadSceneNow("Lab");
    p1 = game.findFirst<P1>();
    ASSERT_NE(p1, nullptr);
    controller = p1->findComponent<Controller2D>();
    ASSERT_NE(controller, nullptr);
  }

  /// Plays input script lines ("FRAME +KEY" / "FRAME -KEY"), frames counted from the next one.
  void script(const std::string& lines) {
    std::string shifted;
    std::size_t at = 0;
    while (at < lines.size()) {
      std::size_t end = lines.find('\n', at);
      if (end == std::string::npos) end = lines.size();
      const std::string line = lines.substr(at, end - at);
      at = end + 1;
      if (line.empty()) continue;
      const std::size_t space = line.find(' ');
      // Script frames are absolute, so the current frame number is added: after run(5) from frame
      // 0, "1 +Space" becomes "6 +Space" and takes effect in the next frame run.
      const auto frame = std::stoull(line.substr(0, space)) + game.time().frame;
      shifted += std::to_string(frame) + line.substr(space) + "\n";
    }
    input->setScript(host::InputScript::parse(shifted, "test script"));
  }

  // A fault counted during frames would not stop a test by itself, so every test also fails here
  // if one occurred.
  void TearDown() override { EXPECT_EQ(game.faultCount(), 0); }

  float y() const { return p1->entity().position().y; }
  float x() const { return p1->entity().position().x; }
  void run(int frames) { game.runFrames(frames, kDt); }
  /// Highest y reached over the frames, relative to the start.
  float rise(int frames) {
    const float start = y();
    float top = start;
    for (int i = 0; i < frames; ++i) {
      run(1);
      top = std::max(top, y());
    }
    return top - start;
  }
};

// These values fit jump heights of 4 and 1: speed squared over twice gravity gives 400 / 100 = 4
// for a full jump and 100 / 100 = 1 for a cut one.
TEST_F(Lab, DerivesGravityAndJumpSpeedsFromTheJumpHeights) {
  run(1);
  EXPECT_FLOAT_EQ(p1->currentGravity(), -50);
  EXPECT_FLOAT_EQ(p1->takeOffSpeed(), 20);
  EXPECT_FLOAT_EQ(p1->cutOffSpeed(), 10);
}

TEST_F(Lab, StandsOnTheFloorWithoutDrifting) {
  run(120);
  EXPECT_TRUE(controller->collisions.below);
  // The position is the body's centre and the body is 2 tall, so 1 means feet at height 0.
  EXPECT_NEAR(y(), 1, 1e-4f);
  EXPECT_EQ(x(), 0);
}

TEST_F(Lab, HoldingRightReachesTheRunSpeedWithinASecond) {
  run(5);
  script("1 +Right\n");
  float speedFromMotion = 0;
  for (int i = 0; i < 60; ++i) {
    const float before = x();
    run(1);
    // Overwritten each frame, so the value checked is the last frame's real displacement. It must
    // agree with the velocity field, which alone would not show that the body moved.
    speedFromMotion = (x() - before) / kDt;
    ASSERT_TRUE(controller->collisions.below);
  }
  EXPECT_NEAR(p1->currentVelocity().x, 6, 0.06f);
  EXPECT_NEAR(speedFromMotion, 6, 0.06f);
  EXPECT_EQ(controller->playerInput, host::Vec2(1, 0));
}

TEST_F(Lab, AcceleratesFasterOnTheGroundThanInTheAir) {
  // A tenth of a second of holding right: a critically damped spring with smoothing time 0.1
  // covers about 59% of the way to 6 units per second, with 0.2 about 26%.
  const struct {
    const char* name;
    float startY;
    float low, high;
  } cases[] = {{"on the floor", 1, 3.0f, 4.0f}, {"in the air", 12, 1.2f, 2.0f}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Starting at 12, the eight frames up to the check fall only about half a unit, so the second
    // case is measured in the air.
    p1->entity().setPosition({0, k.startY, 0});
    run(2);
    script("1 +Right\n");
    run(6);
    EXPECT_GT(p1->currentVelocity().x, k.low);
    EXPECT_LT(p1->currentVelocity().x, k.high);
    script("1 -Right\n");
    // Lets the horizontal speed die away, so the next case starts from nearly zero.
    run(60);
  }
}

// Gravity acts in whole frames, so a held jump peaks a little under 4: summing (20 - k * 50 / 60)
// / 60 over 24 frames gives 3.83. Released in frame 2, the first frame adds 0.32 and the cut rise
// from 10 adds 0.92, about 1.24 in all. Both flights end well within 90 frames.
TEST_F(Lab, JumpHeightDependsOnHowLongTheButtonIsHeld) {
  const struct {
    const char* name;
    const char* lines;
    float low, high;
  } cases[] = {
      {"held", "1 +Space\n", 3.7f, 4.0f},
      {"released the next frame", "1 +Space\n2 -Space\n", 0.8f, 1.3f},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    run(10);
    ASSERT_TRUE(controller->collisions.below);
    script(k.lines);
    const float r = rise(90);
    EXPECT_GT(r, k.low);
    EXPECT_LT(r, k.high);
    EXPECT_TRUE(controller->collisions.below);  // back on the floor
    // Releases the key of the held case, so that the next case begins with a new press.
    script("1 -Space\n");
    run(2);
  }
}

// Six frames after take-off the speed is 20 - 6 * 50 / 60 = 15, above the cut-off, so releasing
// lowers it to 10. Five frames later it is about 5.8, and a second release must leave it alone
// rather than raise it to 10.
TEST_F(Lab, ReleasingCutsOnlyAFastRise) {
  run(5);
  script("1 +Space\n");
  run(1);
  ASSERT_FLOAT_EQ(p1->currentVelocity().y, 20 - 50 * kDt);  // took off this frame
  run(5);
  const float fast = p1->currentVelocity().y;
  ASSERT_GT(fast, 10);
  p1->OnJumpInputUp();
  EXPECT_FLOAT_EQ(p1->currentVelocity().y, 10);
  run(5);
  const float slow = p1->currentVelocity().y;
  ASSERT_LT(slow, 10);
  p1->OnJumpInputUp();
  EXPECT_FLOAT_EQ(p1->currentVelocity().y, slow);
}

TEST_F(Lab, OneAirJumpUntilTheNextGroundJump) {
  p1->canDoubleJump = true;
  run(5);
  // The release in frame 30 comes at a speed of about 3.3, below the cut-off of 10, so it does not
  // disturb the speed checked after frame 31.
  script("1 +Space\n2 -Space\n10 +Space\n30 -Space\n31 +Space\n");
  run(10);  // ground jump, then the air jump in frame 10
  EXPECT_FLOAT_EQ(p1->currentVelocity().y, 20 - 50 * kDt);
  run(21);  // a third press, in frame 31, does nothing
  ASSERT_FALSE(controller->collisions.below);
  // Counting the air jump's own frame, 22 frames of gravity have acted, leaving about 1.67. A
  // third jump would show as 19.17 instead.
  EXPECT_NEAR(p1->currentVelocity().y, 20 - 22 * 50 * kDt, 1e-3f);
}

TEST_F(Lab, WalkingOffALedgeLeavesTheAirJump) {
  p1->canDoubleJump = true;
  host::Entity* upper = game.findByName("Upper One-Way");
  const host::Bounds top = upper->findComponent<host::BoxCollider>()->bounds();
  // The body is 1 wide, so its right side starts 0.1 inside the platform's right edge and it
  // stands fully on top.
  p1->entity().setPosition({top.max().x - 0.6f, top.max().y + 1, 0});
  run(5);
  ASSERT_TRUE(controller->collisions.below);
  script("1 +Right\n");
  int frames = 0;
  while (controller->collisions.below && frames < 60) {
    run(1);
    ++frames;
  }
  // Also catches the loop running out of its 60 frames with the body still on the platform.
  ASSERT_FALSE(controller->collisions.below);
  script("1 +Space\n");
  run(1);
  // No ground jump came before this press, yet it must give the full take-off speed, less one
  // frame of gravity.
  EXPECT_FLOAT_EQ(p1->currentVelocity().y, 20 - 50 * kDt);
}

TEST_F(Lab, WithoutDoubleJumpAPressInTheAirDoesNothing) {
  run(5);
  script("1 +Space\n2 -Space\n10 +Space\n");
  run(9);
  const float before = p1->currentVelocity().y;
  run(1);
  ASSERT_FALSE(controller->collisions.below);
  // Only gravity may change the speed in the frame of the second press; a jump would set it to
  // about 19.17.
  EXPECT_FLOAT_EQ(p1->currentVelocity().y, before - 50 * kDt);
}

TEST_F(Lab, BumpingTheHeadStopsTheRise) {
  host::Entity& roof = game.createEntity("Low Roof");
  roof.setLayer(game.project().layerIndex("Ground"));
  roof.setPosition({0, 3.5f, 0});  // underside at 3, a unit above the head
  roof.addComponent<host::BoxCollider>().size = {4, 1};
  roof.findComponent<host::BoxCollider>()->refresh();
  run(5);
  script("1 +Space\n");
  bool bumped = false;
  // Stops at the first contact, because the zero speed checked below holds only for that frame;
  // gravity pulls the body down again in the next one.
  for (int i = 0; i < 30 && !bumped; ++i) {
    run(1);
    bumped = controller->collisions.above;
  }
  ASSERT_TRUE(bumped);
  EXPECT_EQ(p1->currentVelocity().y, 0);
  EXPECT_NEAR(y() + 1, 3, 1e-4f);
  run(1);
  EXPECT_LT(p1->currentVelocity().y, 0);
}

TEST_F(Lab, HoldingDownDropsThroughBothOneWayPlatforms) {
  host::Entity* upper = game.findByName("Upper One-Way");
  ASSERT_NE(upper, nullptr);
  const host::Bounds top = upper->findComponent<host::BoxCollider>()->bounds();
  p1->entity().setPosition({top.center.x, top.max().y + 1, 0});
  run(10);
  ASSERT_TRUE(controller->collisions.below);
  // Confirms the start is on the upper platform, since resting on the floor from the outset would
  // also satisfy the final checks.
  ASSERT_NEAR(y() - 1, top.max().y, 1e-4f);
  script("1 +Down\n");
  run(120);
  EXPECT_TRUE(controller->collisions.below);
  EXPECT_NEAR(y(), 1, 1e-4f);  // on the floor
}

TEST_F(Lab, RunsUpTheWalkableSlopesAndIsStoppedByTheSteepOne) {
  const struct {
    const char* slope;
    const char* key;
    bool climbs;
  } cases[] = {{"Slope 30", "Right", true},
               {"Slope 45", "Left", true},
               {"Slope 80", "Right", true},
               {"Slope 85", "Right", false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.slope);
    host::Entity* slope = game.findByName(k.slope);
    ASSERT_NE(slope, nullptr);
    const float foot = slope->position().x;
    // Starts on the side the key leads away from: for Right, 1.5 left of the foot, which leaves
    // the body's leading face 1 short of the slope.
    const float side = std::string(k.key) == "Right" ? -1.0f : 1.0f;
    p1->entity().setPosition({foot + side * 1.5f, 1, 0});
    run(5);
    script(std::string("1 +") + k.key + "\n");
    float highest = 0;
    for (int i = 0; i < 50; ++i) {
      run(1);
      highest = std::max(highest, y() - 1);
    }
    script(std::string("1 -") + k.key + "\n");
    run(30);
    if (k.climbs) {
      EXPECT_GT(highest, 1.5f);
    } else {
      EXPECT_LT(highest, 1e-3f);
      // The leading face is at x() + 0.5 only when moving right, which suits the one case that
      // does not climb. A blocked case moving left would need x() - 0.5.
      EXPECT_NEAR(x() + 0.5f, foot, 0.01f);
    }
  }
}

// Runs no frames and adds no input system, so a renamed or missing object is reported by name
// here, apart from any movement failure.
TEST(LabScene, LoadsWithEveryPieceTheTestsNeed) {
  host::Game game{host::Project::load(SKOKAN_ASSETS_DIR)};
  game.addSystem(std::make_unique<host::World2D>(game.project()));
  game.loadSceneNow("Lab");
  for (const char* name : {"Floor", "Left Wall", "Right Wall", "Ceiling", "Slope 30", "Slope 45", "Slope 80",
                           "Slope 85", "Upper One-Way", "Lower One-Way", "P1"})
    EXPECT_NE(game.findByName(name), nullptr) << name;
  // Exactly two, so an extra or untagged one-way platform fails as well.
  EXPECT_EQ(game.findAllByTag("Through").size(), 2u);
  EXPECT_EQ(game.faultCount(), 0);
}

}  // namespace
