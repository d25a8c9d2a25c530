// Grabbing, pushing and pulling boxes, with real 2D physics: what the grab ray finds, which
// controls grab, how the two box modes behave, a held box walked along and stopped at a wall,
// and the collision controller under either setting for rays that start inside a collider.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "MoverWorld.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/input/Input.h"
#include "host/physics/Body2D.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/FixedJoint.h"
#include "host/physics/World2D.h"
#include "movement/boxpull.h"
#include "movement/playerpush.h"

namespace {

using host::Vec2;
using host::Vec3;
using movetest::kGround;
using movetest::MoverWorld;

const int kPadX = *host::Key::fromName("Pad:x");

// A floor with its top at y = 0, a character standing on it at x = 0 (a kinematic body with a
// 0.7 x 0.8 box and a grab ray of length 1 on the ground layer), and the boxes of a test.
struct PushRoom {
  MoverWorld w;
  host::Input& input;
  host::Entity* hero = nullptr;

  explicit PushRoom(bool walker = false) : input(w.game.addSystem(std::make_unique<host::Input>())) {
    w.box({0, -0.5f}, {60, 1});
    if (walker) {
      hero = &w.walker({0, 0}, {0.7f, 0.8f}).entity();
    } else {
      hero = &w.game.createEntity("Hero");
      hero->setPosition({0, 0.4f, 0});
      hero->addComponent<host::BoxCollider>().size = {0.7f, 0.8f};
    }
    hero->addComponent<host::Body2D>().bodyType = host::BodyType::Kinematic;
    auto& push = hero->addComponent<playerpush>();
    push.boxMask = host::LayerMask::of(kGround);
  }

  playerpush& push() { return *hero->findComponent<playerpush>(); }

  /// A 1 x 1 pushable box resting on the floor, centred at x.
  host::Entity& box(float x, int mode = 0) {
    host::Entity& e = w.game.createEntity("Crate");
    e.setTag("pushable");
    e.setLayer(kGround);
    e.setPosition({x, 0.5f, 0});
    e.addComponent<host::BoxCollider>().size = {1, 1};
    auto& body = e.addComponent<host::Body2D>();
    body.freezeRotation = true;
    body.mass = 3;
    e.addComponent<host::FixedJoint>().setEnabled(false);
    auto& pull = e.addComponent<boxpull>();
    pull.mode = mode;
    pull.defaultMass = 2;
    pull.imovableMass = 50;
    return e;
  }

  void frames(int n) { w.run(n); }
  void press(int key) {
    input.press(key);
    frames(1);
  }
  void release(int key) {
    input.release(key);
    frames(1);
  }
};

bool held(host::Entity& box) {
  const bool pushed = box.findComponent<boxpull>()->beingPushed;
  EXPECT_EQ(pushed, box.findComponent<host::FixedJoint>()->enabled()) << "the joint and the flag disagree";
  return pushed;
}

// --- what the grab ray finds ------------------------------------------------------------------

TEST(Grab, ReachAndFacingDecideWhatIsGrabbed) {
  struct Case {
    float scaleX;
    float face;  // where the box's near face is, from the character's position along x
    bool grabbed;
  };
  const Case cases[] = {
      {1, 0.8f, true},    {1, 1.2f, false},    {-1, 0.8f, false},
      {-1, -0.8f, true},  {0, 0.8f, true},     {0, -0.8f, false},     // a flattened character still looks toward +x
      {2.5f, 0.8f, true}, {2.5f, 1.2f, false}, {-0.3f, -0.8f, true},  // the reach is `distance`, whatever the scale
  };
  for (const Case& k : cases) {
    PushRoom room;
    room.hero->setLocalScale({k.scaleX, 1, 1});
    host::Entity& box = room.box(k.face + std::copysign(0.5f, k.face));
    room.frames(1);
    room.press(host::Key::E);
    EXPECT_EQ(held(box), k.grabbed) << "x scale " << k.scaleX << ", box face at " << k.face;
    EXPECT_EQ(room.push().facing(), k.scaleX < 0 ? -1.0f : 1.0f);
    if (k.grabbed) {
      EXPECT_EQ(box.findComponent<host::FixedJoint>()->connectedBody.get(), room.hero->findComponent<host::Body2D>());
    }
  }
}

TEST(Grab, OnlyTheFrameOfThePressCountsAndTheReleaseFrees) {
  PushRoom room;
  host::Entity& box = room.box(1.7f, 2);  // near face 1.2 away: out of reach (and no x lock)
  room.press(host::Key::E);
  box.setPosition({1.3f, 0.5f, 0});  // now within reach, E still held
  room.frames(5);
  EXPECT_FALSE(held(box));
  room.release(host::Key::E);
  room.press(host::Key::E);
  EXPECT_TRUE(held(box));
  host::Body2D* heroBody = room.hero->findComponent<host::Body2D>();
  room.release(host::Key::E);
  EXPECT_FALSE(held(box));
  EXPECT_EQ(box.findComponent<host::FixedJoint>()->connectedBody.get(), heroBody);  // left as it was
  EXPECT_EQ(room.push().grabbed(), &box);                                           // remembered
}

TEST(Grab, LettingGoAfterTheHeldBoxWasDestroyedIsNoFault) {
  PushRoom room;
  host::Entity& box = room.box(1.3f);
  room.press(host::Key::E);
  ASSERT_TRUE(held(box));
  room.w.game.destroy(box);
  room.frames(1);
  EXPECT_EQ(room.push().grabbed(), nullptr);
  room.release(host::Key::E);
  room.frames(2);
  EXPECT_EQ(room.w.game.faultCount(), 0);
}

TEST(Grab, LettingGoBeforeAnyGrabDoesNothing) {
  PushRoom room;
  room.press(host::Key::E);  // nothing in reach
  room.release(host::Key::E);
  EXPECT_EQ(room.push().grabbed(), nullptr);
  EXPECT_EQ(room.w.game.faultCount(), 0);
}

// The E key, the gamepad's west button and the on-screen grab button each grab and let go; while
// one of them is held, the other's press or release changes nothing.
TEST(Grab, EveryGrabControlGrabsAndLetsGo) {
  struct Control {
    const char* name;
    std::function<void(PushRoom&)> down, up;
  };
  const Control controls[] = {
      {"E key", [](PushRoom& r) { r.press(host::Key::E); }, [](PushRoom& r) { r.release(host::Key::E); }},
      {"gamepad west button", [](PushRoom& r) { r.press(kPadX); }, [](PushRoom& r) { r.release(kPadX); }},
      {"on-screen button", [](PushRoom& r) { r.push().Grab(), r.frames(1); },
       [](PushRoom& r) { r.push().NoGrab(), r.frames(1); }},
  };
  for (const Control& a : controls) {
    PushRoom room;
    host::Entity& box = room.box(1.3f);
    a.down(room);
    EXPECT_TRUE(held(box)) << a.name;
    room.frames(10);
    EXPECT_TRUE(held(box)) << a.name;
    a.up(room);
    EXPECT_FALSE(held(box)) << a.name;
  }
  for (const Control& a : controls)
    for (const Control& b : controls) {
      if (&a == &b) continue;
      PushRoom room;
      host::Entity& box = room.box(1.3f);
      a.down(room);
      b.down(room);
      b.up(room);
      EXPECT_TRUE(held(box)) << a.name << " held while " << b.name << " went down and up";
      a.up(room);
      EXPECT_FALSE(held(box)) << a.name << " let go";
    }
}

// A press and release between two frames reads as both in one frame: the box is held for no
// time rather than staying bound to the character with the key up.
TEST(Grab, AQuickTapLeavesNothingHeld) {
  PushRoom room;
  host::Entity& box = room.box(1.3f);
  room.input.press(host::Key::E);
  room.input.release(host::Key::E);
  room.frames(1);
  EXPECT_FALSE(held(box));
  EXPECT_EQ(room.push().grabbed(), &box);
}

TEST(Grab, ABoxWithoutAJointIsALevelDataFaultNamingIt) {
  PushRoom room;
  host::Entity& box = room.box(1.3f);
  room.w.game.destroy(*box.findComponent<host::FixedJoint>());
  room.frames(1);
  room.press(host::Key::E);
  EXPECT_EQ(room.w.game.faultCount(), 1);
  EXPECT_TRUE(host::Log::contains("the pushable box 'Crate' has no FixedJoint"));
}

// After the first frame tick of any grabbing character, no ray of the game reports a collider
// its origin lies in.
TEST(Grab, RaysFromInsideAColliderFindNothingOnceAGrabberHasRun) {
  PushRoom room;
  host::World2D& physics = room.w.physics;
  EXPECT_TRUE(physics.raycast({5, -0.5f}, {0, 1}, 5, host::LayerMask::all()));  // from inside the floor
  room.frames(1);
  EXPECT_FALSE(physics.raysStartInColliders);
  EXPECT_FALSE(physics.raycast({5, -0.5f}, {0, 1}, 5, host::LayerMask::all()));
  EXPECT_TRUE(physics.raycast({5, 2}, {0, -1}, 5, host::LayerMask::all()));  // from outside it still hits
}

// --- the two modes ------------------------------------------------------------------------------

// Mode 0 locks a free box's x (a shove does not move it) and lets a held one go along, keeping
// the x where it is let go; mode 1 weighs imovableMass free and defaultMass held and never locks
// x; any other mode does neither.
TEST(BoxModes, LockedXOrLightAndHeavyMass) {
  struct Case {
    int mode;
    bool locks;
    float freeMass, heldMass;
  };
  const Case cases[] = {{0, true, 3, 3}, {1, false, 50, 2}, {2, false, 3, 3}};
  for (const Case& k : cases) {
    PushRoom room;
    host::Entity& box = room.box(1.3f, k.mode);
    host::Body2D& body = *box.findComponent<host::Body2D>();
    room.frames(2);
    EXPECT_EQ(body.mass, k.freeMass) << "mode " << k.mode;
    body.setVelocity({3, 0});
    room.frames(20);
    if (k.locks) {
      EXPECT_NEAR(box.position().x, 1.3f, 1e-4f) << "mode 0 keeps its x";
    } else {
      EXPECT_GT(box.position().x, 1.5f) << "mode " << k.mode << " slides";
    }

    PushRoom room2;
    host::Entity& box2 = room2.box(1.3f, k.mode);
    room2.press(host::Key::E);
    room2.frames(1);
    EXPECT_EQ(box2.findComponent<host::Body2D>()->mass, k.heldMass) << "mode " << k.mode;
    // The character steps along; the box goes with it and, once let go, stays where it was.
    for (int i = 0; i < 30; ++i) {
      room2.hero->setPosition(room2.hero->position() + Vec3(0.05f, 0, 0));
      room2.frames(1);
    }
    EXPECT_NEAR(box2.position().x, 1.3f + 1.5f, 0.05f) << "mode " << k.mode;
    room2.release(host::Key::E);
    const float letGo = box2.position().x;
    room2.frames(30);
    EXPECT_NEAR(box2.position().x, letGo, k.locks ? 1e-4f : 0.1f) << "mode " << k.mode;
    if (k.locks) {
      EXPECT_EQ(box2.findComponent<boxpull>()->lockedX(), letGo);
    }
  }
}

TEST(BoxModes, ALockedBoxStaysOnItsPlayPlane) {
  // Levels lay their play plane at z -2: the lock must not move the box off it.
  PushRoom room;
  host::Entity& box = room.box(1.3f, 0);
  box.setPosition({1.3f, 0.5f, -2});
  room.frames(30);
  EXPECT_NEAR(box.position().x, 1.3f, 1e-4f);
  EXPECT_EQ(box.position().z, -2);
}

// --- pushing and pulling with a walking character --------------------------------------------------

// A held box goes along with the character both ways; pushed against a wall, it stops there
// and so does the character behind it: the box is not shoved into the wall.
TEST(Push, AHeldBoxGoesAlongAndAWallStopsBoth) {
  PushRoom room(true);
  auto& walker = *room.hero->findComponent<movetest::TestWalker>();
  room.hero->findComponent<Controller2D>()->collisionMask = host::LayerMask::of(kGround);
  host::Entity& wall = room.w.box({6.5f, 2}, {1, 4});  // its face at x = 6
  host::Entity& box = room.box(0.85f);                 // touching the character's right side
  room.frames(2);
  room.press(host::Key::E);
  ASSERT_TRUE(held(box));

  walker.velocity.x = 4;
  float deepest = 0;
  for (int i = 0; i < 120; ++i) {
    room.frames(1);
    deepest = std::max(deepest, box.position().x + 0.5f - 6.0f);
  }
  EXPECT_NEAR(box.position().x, 5.45f, 0.05f);                            // at the wall, at most a step short of it
  EXPECT_LE(deepest, 0.0f);                                               // never into it
  EXPECT_NEAR(box.position().x - room.hero->position().x, 0.85f, 0.02f);  // the character right behind
  EXPECT_TRUE(held(box));
  (void)wall;

  walker.velocity.x = -4;  // and pulled back out
  room.frames(30);
  EXPECT_NEAR(box.position().x - room.hero->position().x, 0.85f, 0.05f);
  EXPECT_LT(box.position().x, 4.0f);
}

TEST(Push, AFreeBoxStopsTheCharacterAndKeepsItsPlace) {
  PushRoom room(true);
  auto& walker = *room.hero->findComponent<movetest::TestWalker>();
  room.hero->findComponent<Controller2D>()->collisionMask = host::LayerMask::of(kGround);
  host::Entity& box = room.box(3.0f, 0);
  walker.velocity.x = 4;
  room.frames(90);
  EXPECT_NEAR(box.position().x, 3.0f, 0.02f);  // a touch may nudge it within a step; the lock brings it back
  room.frames(1);
  EXPECT_NEAR(box.findComponent<boxpull>()->lockedX(), 3.0f, 1e-4f);
  EXPECT_NEAR(room.hero->position().x, 3.0f - 0.5f - 0.35f, 0.02f);
}

// --- the collision controller under either ray setting -------------------------------------------

class RaySetting : public ::testing::TestWithParam<bool> {};

TEST_P(RaySetting, TheCollisionControllerWorksEitherWay) {
  MoverWorld w;
  w.physics.raysStartInColliders = GetParam();
  w.box({0, -0.5f}, {40, 1});
  w.box({3.5f, 2}, {1, 4});  // a wall with its face at x = 3
  auto& walker = w.walker({0, 0});
  Controller2D& c = *walker.findComponent<Controller2D>();
  w.run(60);
  EXPECT_NEAR(movetest::feetOf(c).y, 0, 1e-4f);  // rests on the floor without sinking
  walker.velocity.x = 5;
  w.run(60);
  EXPECT_NEAR(movetest::feetOf(c).x + 0.5f, 3.0f, 1e-3f);  // stopped at the wall
  EXPECT_TRUE(c.collisions.right);
  walker.velocity.x = 0;
  w.run(2);
  EXPECT_TRUE(c.collisions.right);  // a touching wall is found with no input
  walker.velocity.x = -5;
  w.run(30);
  EXPECT_NEAR(movetest::feetOf(c).x, 3.0f - 0.5f - 2.5f, 0.05f);  // and left again
}

std::string settingName(const ::testing::TestParamInfo<bool>& p) {
  return p.param ? "RaysStartInColliders" : "RaysFromInsideIgnored";
}
INSTANTIATE_TEST_SUITE_P(OnAndOff, RaySetting, ::testing::Bool(), settingName);

}  // namespace
