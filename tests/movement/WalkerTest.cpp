// The two walkers of 3D set-ups: PlayerMove on the character mover, Player_Move on its
// transform. Speeds, gravity and jump, facing, the ground, effects and platforms.
#include <gtest/gtest.h>

#include "../powerups/PowerUpWorld.h"
#include "host/core/Log.h"
#include "host/render/SpriteAnimation.h"
#include "movement/PlayerMove.h"
#include "movement/Player_Move.h"

using namespace host;
using poweruptest::kDt;

namespace {

// Fixture for both walkers: a test lays out blocks, adds one walker, then feeds keys and steps
// frames. The effects are registered as parts by name and become entities only when a walker
// leaves one behind, so counting entities by name counts the effects.
class Walkers : public ::testing::Test {
 protected:
  Walkers() {
    room.part("Splash", "[]");
    room.part("Hit", "[]");
  }
  Input& input() { return room.game->system<Input>(); }

  Entity& block(const std::string& name, const std::string& tag, Vec3 at, Vec3 size, bool trigger = false) {
    Entity& e = room.game->createEntity(name);
    // The entity stays inactive until tag, place, size and trigger flag are set, so the volume
    // does not come to life with default values.
    e.setActive(false);
    e.setTag(tag);
    e.setPosition(at);
    auto& v = e.addComponent<BoxVolume>();
    v.size = size;
    v.isTrigger = trigger;
    e.setActive(true);
    return e;
  }
  Entity& ground() { return block("Ground", "ground", {0, -0.5f, 0}, {200, 1, 10}); }

  // A capsule of height 2 standing with its feet at y = 0 (centre at 1).
  Entity& walker(bool onMover, Vec3 at = {0, 1, 0}) {
    Entity& e = room.game->createEntity("Walker");
    e.setActive(false);
    e.setTag("Player");
    e.setPosition(at);
    e.addComponent<CapsuleVolume>();
    auto& anim = e.addComponent<SpriteAnimation>();
    anim.parameters = {"walk", "jump"};
    // PlayerMove turns a separate child model and leaves its own entity's rotation alone, so the
    // tests read the facing from "Model". Player_Move turns the entity itself and needs no child.
    if (onMover) {
      Entity& model = room.game->createEntity("Model");
      model.setParent(&e, false);
      auto& pm = e.addComponent<PlayerMove>();
      pm.player = &model;
      pm.EnemyHit = {"Hit"};
      pm.waterSplash = {"Splash"};
    } else {
      auto& pm = e.addComponent<Player_Move>();
      pm.EnemyHit = {"Hit"};
      pm.waterSplash = {"Splash"};
    }
    e.setActive(true);
    return e;
  }
  bool flag(Entity& e, const char* name) { return e.findComponent<SpriteAnimation>()->getBool(name); }
  int count(const char* name) {
    int n = 0;
    room.game->forEachEntity([&](Entity& x) { n += x.name() == name; });
    return n;
  }
  void frames(int n) { room.frames(n); }

  poweruptest::Room room;
};

TEST_F(Walkers, PlayerMoveStandsWithATinyPushAndJumpsAtEight) {
  ground();
  Entity& w = walker(true);
  auto& pm = *w.findComponent<PlayerMove>();
  // walker() adds no CharacterMover; PlayerMove brings its own.
  auto& mover = *w.findComponent<CharacterMover>();
  frames(3);
  EXPECT_TRUE(mover.grounded());
  EXPECT_NEAR(pm.vertical(), -12 * kDt, 1e-6f);  // pushed down by gravity x dt, times dt a frame
  EXPECT_NEAR(w.position().y, 1, 1e-4f);

  input().press(Key::Space);
  frames(1);
  // The frame of the jump sets the speed to exactly 8 with no gravity taken off yet; the next
  // frame is the first to subtract 12 x dt, leaving 7.8.
  EXPECT_FLOAT_EQ(pm.vertical(), 8);
  EXPECT_TRUE(flag(w, "jump"));
  EXPECT_FALSE(flag(w, "walk"));
  input().release(Key::Space);
  frames(1);  // in the air: 12 a second less, and "jump" is off again
  EXPECT_NEAR(pm.vertical(), 8 - 12 * kDt, 1e-5f);
  EXPECT_FALSE(flag(w, "jump"));
  float top = w.position().y;
  // The flight lasts 2 x 8 / 12 = 1.33 seconds, so 120 frames cover the rise, the fall and the
  // landing checked below.
  for (int i = 0; i < 120; ++i) {
    frames(1);
    top = std::max(top, w.position().y);
  }
  // The formula gives 64 / 24 = 2.67. Moving in whole frames shifts the top by about half a first
  // step, 8 / 60 / 2 = 0.07, which the tolerance allows for.
  EXPECT_NEAR(top - 1, 8 * 8 / (2 * 12.0f), 0.15f);  // v^2 / 2g
  EXPECT_TRUE(mover.grounded());
  EXPECT_NEAR(w.position().y, 1, 1e-4f);
}

TEST_F(Walkers, PlayerMoveWalksThreeUnitsASecondAndFacesItsWay) {
  ground();
  Entity& w = walker(true);
  Entity& model = *w.findChild("Model");
  frames(2);
  input().press(Key::Right);
  frames(30);  // the axis is at 1 after a third of a second
  EXPECT_TRUE(flag(w, "walk"));
  EXPECT_NEAR(model.eulerAngles().y, 90, 1e-3f);
  // Measured after the axis has settled, so the next 60 frames, one second, run at full speed.
  const float x0 = w.position().x;
  frames(60);
  EXPECT_NEAR(w.position().x - x0, 3, 1e-3f);
  EXPECT_NEAR(w.findComponent<PlayerMove>()->lastMove().x, 3, 1e-6f);
  input().release(Key::Right);
  input().press(Key::Left);
  frames(40);
  EXPECT_LT(w.findComponent<PlayerMove>()->lastMove().x, 0);
  // The looking direction is compared instead of the angle, since -90 and 270 degrees are the same
  // turn.
  EXPECT_LT((model.rotation() * Vec3(0, 0, 1)).x, -0.99f);  // looking towards -x
  input().release(Key::Left);
  frames(60);
  EXPECT_FALSE(flag(w, "walk"));
}

TEST_F(Walkers, EnemiesAndWaterLeaveTheirEffectsAbove) {
  for (bool onMover : {true, false}) {
    room.Reset();
    room.part("Splash", "[]");
    room.part("Hit", "[]");
    ground();
    block("Enemy", "Enemy", {3, 1, 0}, {1, 1, 1}, true);
    block("Pond", "water", {6, 1, 0}, {1, 1, 1}, true);
    Entity& w = walker(onMover);
    frames(1);
    input().press(Key::Right);
    Vec3 atHit{}, atSplash{};
    for (int i = 0; i < 240 && count("Splash") == 0; ++i) {
      frames(1);
      room.game->forEachEntity([&](Entity& x) {
        if (x.name() == "Hit" && atHit == Vec3(0)) atHit = x.position() - w.position();
        if (x.name() == "Splash") atSplash = x.position() - w.position();
      });
    }
    EXPECT_EQ(count("Hit"), 1) << onMover;
    EXPECT_EQ(count("Splash"), 1) << onMover;
    EXPECT_NEAR(atHit.y, 2, 0.01f) << onMover;     // HitUp
    EXPECT_NEAR(atSplash.y, 1, 0.01f) << onMover;  // SplashUp
    EXPECT_EQ(room.game->faultCount(), 0);
  }
}

TEST_F(Walkers, AnEnemyWithoutAHitEffectLeavesNothing) {
  ground();
  // The enemy stands on the walker's own spot, so they overlap without a key press. The effect is
  // cleared before the first frame runs, ahead of the contact.
  block("Enemy", "Enemy", {0, 1, 0}, {1, 1, 1}, true);
  Entity& w = walker(true);
  w.findComponent<PlayerMove>()->EnemyHit = {};
  frames(3);
  EXPECT_EQ(count("Hit"), 0);
  EXPECT_EQ(count("Splash"), 0);
  EXPECT_EQ(room.game->faultCount(), 0);
}

TEST_F(Walkers, PlayerMoveLeavesAPlatformItTouches) {
  ground();
  Entity& holder = room.game->createEntity("Holder");
  Entity& w = walker(true);
  // The parent is a plain entity, not the plank, so touching a platform detaches the walker from
  // whatever it hangs on.
  w.setParent(&holder, true);
  block("Plank", "platform", {1.0f, 1, 0}, {1, 1, 1});
  frames(2);
  EXPECT_EQ(w.parent(), nullptr);
}

TEST_F(Walkers, Player_MoveWalksAtItsSpeedAndTurnsToGoLeft) {
  ground();
  Entity& w = walker(false);
  auto& pm = *w.findComponent<Player_Move>();
  frames(1);
  input().press(Key::Right);
  frames(30);
  const float x0 = w.position().x;
  frames(60);
  EXPECT_NEAR(w.position().x - x0, 5, 1e-3f);
  EXPECT_EQ(pm.facing(), 0);
  EXPECT_TRUE(flag(w, "walk"));
  input().release(Key::Right);
  input().press(Key::Left);
  const float x1 = w.position().x;
  frames(1);
  EXPECT_LT(w.position().x, x1);  // towards -x from the first frame
  frames(60);
  EXPECT_EQ(pm.facing(), 180);
  // A full second at speed 5 would cover about 5 units; asking for 3 leaves room for the axis to
  // build up.
  EXPECT_LT(w.position().x, x1 - 3);
  // This walker's front is its local +x, unlike the model of PlayerMove, which looks along +z.
  EXPECT_LT((w.rotation() * Vec3(1, 0, 0)).x, -0.99f);
}

TEST_F(Walkers, Player_MoveAfterAJumpWaitsForANewGroundContact) {
  Entity& floor = ground();
  Entity& w = walker(false);
  auto& pm = *w.findComponent<Player_Move>();
  frames(2);
  input().press(Key::Space);
  frames(1);
  // The capsule still touches the floor here. The jump clears the flag, and a contact that merely
  // continues does not set it again.
  EXPECT_FALSE(pm.grounded());
  EXPECT_TRUE(flag(w, "jump"));
  input().release(Key::Space);
  input().press(Key::Right);
  const float x0 = w.position().x;
  frames(60);
  EXPECT_EQ(w.position().x, x0);  // nothing lifted it, and it may not walk
  EXPECT_FALSE(pm.grounded());
  // A contact that begins anew (the ground moved away and back) lets it walk again.
  floor.setPosition({0, -5, 0});
  // With the floor's top at -4.5 this frame ends the old contact; without it, moving the floor
  // back would not count as a new one. Right is still held, so the walk resumes by itself.
  frames(1);
  floor.setPosition({0, -0.5f, 0});
  frames(1);
  EXPECT_TRUE(pm.grounded());
  frames(10);
  EXPECT_GT(w.position().x, x0);
}

TEST_F(Walkers, Player_MoveRidesAPlatformWhileInsideItsTrigger) {
  ground();
  Entity& plank = block("Plank", "platform", {0, 1, 0}, {3, 3, 3}, true);
  Entity& w = walker(false);
  plank.setPosition({0.5f, 1, 0});  // a platform that moves
  frames(2);
  EXPECT_EQ(w.parent(), &plank);
  plank.setPosition({1.5f, 1, 0});
  // No frame has run since the plank moved by 1: the walker follows purely as its child.
  EXPECT_NEAR(w.position().x, 1, 1e-5f);  // carried along
  frames(2);
  EXPECT_EQ(w.parent(), &plank);
  // Leaving the trigger unparents it where it stands.
  w.setPosition({-10, 1, 0});
  frames(2);
  EXPECT_EQ(w.parent(), nullptr);
  // The plank is at x = 1.5, so the walker's local x was -11.5. Reading -10 shows that unparenting
  // keeps the world position.
  EXPECT_NEAR(w.position().x, -10, 1e-4f);
}

}  // namespace
