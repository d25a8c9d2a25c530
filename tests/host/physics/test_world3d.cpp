// The small 3D physics: volume pairs and the character mover.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/core/Registry.h"
#include "host/physics/CharacterMover.h"
#include "host/physics/Collider3D.h"
#include "host/physics/World3D.h"

using namespace host;

namespace {

// Drives the volume pairing in World3D and the sweeping of CharacterMover through a real Game, and
// reads the results back as text. Each entity made by the fixture carries a logging component that
// turns physics hooks into "hook:self:other" lines, so a pair that both sides hear about shows up
// once from each side. The tests place volumes, step the game by one sixtieth of a second a frame
// and then count exact lines. The log lasts for the whole test, so counts are running totals.
// Mover tests call move() directly and read the position straight after it, with no frame in
// between.
constexpr float kStep = 1.0f / 60.0f;

class HookLog3D : public Component {
 public:
  // Shared by all instances and not owned: it points at the running fixture's vector, and while it
  // is null the hooks record nothing.
  static inline std::vector<std::string>* log = nullptr;
  void note(const char* hook, const Collider3D& other) {
    if (log) log->push_back(std::string(hook) + ":" + entity().name() + ":" + other.entity().name());
  }
  void onTriggerEnter3D(Collider3D& o) override { note("enter", o); }
  void onTriggerStay3D(Collider3D& o) override { note("stay", o); }
  void onTriggerExit3D(Collider3D& o) override { note("exit", o); }
  void onContactEnter3D(const Contact3D& c) override { note("contact", *c.other); }
  void onContactExit3D(const Contact3D& c) override { note("uncontact", *c.other); }
  static void describe(TypeBuilder<HookLog3D>&) {}
};
HOST_COMPONENT(HookLog3D);

class World3DTest : public ::testing::Test {
 protected:
  World3DTest() : game(Project::defaults()) {
    game.addSystem(std::make_unique<World3D>());
    HookLog3D::log = &log;
  }
  // Members are destroyed in reverse order, so the log vector goes before the game does. Clearing
  // the pointer first keeps a hook fired during the game's teardown from writing to a dead vector.
  ~World3DTest() override { HookLog3D::log = nullptr; }

  // Builds the entity while it is inactive and switches it on last, so it first becomes active
  // with its position, volumes and logger all in place.
  Entity& make(const std::string& name, Vec3 pos, const std::function<void(Entity&)>& setup) {
    Entity& e = game.createEntity(name);
    e.setActive(false);
    e.setPosition(pos);
    setup(e);
    e.addComponent<HookLog3D>();
    e.setActive(true);
    return e;
  }
  Entity& block(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
    return make(name, pos, [&](Entity& e) {
      auto& v = e.addComponent<BoxVolume>();
      v.size = size;
      v.isTrigger = trigger;
    });
  }
  // A capsule of height 2 reaches 1 below its centre, so a walker standing on a surface at y 0 has
  // its position at y 1.
  Entity& walker(Vec3 pos) {
    return make("walker", pos, [](Entity& e) {
      auto& c = e.addComponent<CapsuleVolume>();
      c.radius = 0.5f;
      c.height = 2;
      e.addComponent<CharacterMover>();
    });
  }
  // Compares whole lines, so the order of the two names matters: "enter:zone:walker" is what the
  // zone heard, not the walker.
  int count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

  Game game;
  std::vector<std::string> log;
};

TEST_F(World3DTest, VolumesAreWorldBoxes) {
  Entity& e = block("b", {1, 2, 3}, {2, 4, 6});
  e.setLocalScale({2, 1, 1});
  Box3 b = e.findComponent<BoxVolume>()->worldBox();
  EXPECT_EQ(b.center, Vec3(1, 2, 3));
  // Extents are half sizes after scaling: x is 2 * 2 / 2 = 2, y is 4 / 2 = 2 and z is 6 / 2 = 3.
  EXPECT_EQ(b.extents, Vec3(2, 2, 3));
  e.setEulerAngles({0, 0, 90});
  b = e.findComponent<BoxVolume>()->worldBox();
  // A quarter turn about z swaps the x and y half sizes, which are both 2 here. The tolerance
  // absorbs the rounding of the rotation.
  EXPECT_NEAR(b.extents.x, 2, 1e-5f);
  EXPECT_NEAR(b.extents.y, 2, 1e-5f);
  CapsuleVolume flat;
  flat.radius = 1;
  flat.height = 0.5f;  // never shorter than its two caps
  // Half the height would be 0.25, but the radius of 1 is the lower bound, so y comes out as 1.
  EXPECT_EQ(flat.localHalfSize(), Vec3(1, 1, 1));
}

TEST_F(World3DTest, TriggerEnterStayExitOncePerTick) {
  block("zone", {5, 0, 0}, {2, 2, 2}, true);
  Entity& w = walker({0, 0, 0});
  for (int i = 0; i < 100; ++i) {
    // Walks from x 0.1 to x 10 in steps of 0.1, which carries the walker in at one side of the
    // zone and out at the other.
    w.setPosition({0.1f * float(i + 1), 0, 0});
    game.frame(kStep);
  }
  for (const char* side : {"zone:walker", "walker:zone"}) {
    EXPECT_EQ(count(std::string("enter:") + side), 1) << side;
    EXPECT_EQ(count(std::string("exit:") + side), 1) << side;
    // The zone spans x 4 to 6 and the walker is 0.5 wide each way, so they overlap from x 3.5 to
    // 6.5, about 30 steps. The first is the enter, which leaves about 29; the slack of one covers
    // rounding at the two edges.
    EXPECT_NEAR(count(std::string("stay:") + side), 29, 1) << side;
  }
  EXPECT_EQ(count("contact:walker:zone"), 0);
}

TEST_F(World3DTest, VolumesThatNeverMovedMakeNoPairs) {
  block("rock", {0, 0, 0}, {2, 2, 2});
  Entity& zone = block("zone", {0.5f, 0, 0}, {2, 2, 2}, true);
  block("wall", {1.5f, 0, 0}, {2, 2, 2});
  // All three boxes overlap from the start, x -1 to 1, -0.5 to 1.5 and 0.5 to 2.5, so the empty
  // log is due to their standing still and not to distance.
  game.runFrames(3, kStep);
  EXPECT_TRUE(log.empty());
  zone.setPosition({0.6f, 0, 0});  // now it moves: its pairs count
  game.frame(kStep);
  EXPECT_EQ(count("enter:zone:rock"), 1);
  EXPECT_EQ(count("enter:wall:zone"), 1);
  EXPECT_EQ(count("contact:rock:wall"), 0);  // still two unmoved solids
}

TEST_F(World3DTest, InactiveEntitiesEndPairsSilently) {
  block("zone", {0, 0, 0}, {4, 4, 4}, true);
  // The walker is not moved in this test, yet its pair is reported, unlike those of blocks that
  // stand still.
  Entity& w = walker({0, 0, 0});
  game.frame(kStep);
  EXPECT_EQ(count("enter:zone:walker"), 1);
  w.setActive(false);
  game.runFrames(2, kStep);
  EXPECT_EQ(count("exit:zone:walker"), 0);
  w.setActive(true);
  game.frame(kStep);
  // The second enter shows that switching off dropped the pair: had it been kept, coming back in
  // the same place would not count as new.
  EXPECT_EQ(count("enter:zone:walker"), 2);
}

TEST_F(World3DTest, MoverLandsSlidesAndReportsGround) {
  // The top of the ground is at y 0 and the near face of the wall at x 2.5; the checks below
  // follow from these two.
  block("ground", {0, -0.5f, 0}, {40, 1, 40});
  block("wall", {3, 2, 0}, {1, 4, 40});
  Entity& w = walker({0, 3, 0});
  auto& mover = *w.findComponent<CharacterMover>();
  // Falls onto the ground.
  for (int i = 0; i < 100 && !mover.grounded(); ++i) mover.move({0, -0.1f, 0});
  EXPECT_TRUE(mover.grounded());
  EXPECT_NEAR(w.position().y, 1.0f, 1e-4f);
  // A tiny push down keeps it grounded without sinking.
  mover.move({0, -12 * kStep * kStep, 0});
  EXPECT_TRUE(mover.grounded());
  EXPECT_NEAR(w.position().y, 1.0f, 1e-4f);
  // Walking diagonally into the wall slides along it.
  for (int i = 0; i < 50; ++i) mover.move({0.1f, -0.01f, 0.1f});
  EXPECT_NEAR(w.position().x, 2.0f, 1e-4f);  // wall face at 2.5, radius 0.5
  // Only the blocked axis is lost: 50 moves of 0.1 still add up to 5 along z.
  EXPECT_NEAR(w.position().z, 5.0f, 1e-3f);
  EXPECT_TRUE(mover.hitSides());
  EXPECT_TRUE(mover.grounded());
  // Its own child volumes do not block it.
  Entity& shield = make("shield", {0, 0, 0}, [&](Entity& e) {
    e.setParent(&w, false);
    // With the walker at x 2 this puts the shield's centre at x 0.8, right in the path of the move
    // to x 1.
    e.setLocalPosition({-1.2f, 0, 0});
    e.addComponent<BoxVolume>();
  });
  mover.move({-1, 0, 0});
  EXPECT_NEAR(w.position().x, 1.0f, 1e-4f);
  // Goes back against the wall, which the contact check at the end relies on.
  mover.move({1, 0, 0});
  (void)shield;
  // Moving up is not ground.
  mover.move({0, 0.5f, 0});
  EXPECT_FALSE(mover.grounded());
  // Touching solids make contacts.
  game.frame(kStep);
  EXPECT_EQ(count("contact:walker:wall"), 1);
  EXPECT_EQ(count("contact:ground:walker"), 0);  // lifted off by 0.5
}

TEST_F(World3DTest, ContactWhileStandingOnGround) {
  block("ground", {0, -0.5f, 0}, {10, 1, 10});
  // The feet are at exactly y 0, level with the top of the ground, so touching without overlap is
  // enough for a contact.
  Entity& w = walker({0, 1, 0});
  game.frame(kStep);
  EXPECT_EQ(count("contact:walker:ground"), 1);
  EXPECT_EQ(count("contact:ground:walker"), 1);
  // Moving away does report the end of the pair, unlike switching the entity off.
  w.setPosition({0, 3, 0});
  game.frame(kStep);
  EXPECT_EQ(count("uncontact:walker:ground"), 1);
}

TEST_F(World3DTest, MoverWithoutPhysicsJustMoves) {
  // A game of its own, because the fixture's game already has a World3D.
  Game bare(Project::defaults());
  Entity& e = bare.createEntity("m");
  auto& m = e.addComponent<CharacterMover>();
  m.move({1, -1, 0});
  EXPECT_EQ(e.position(), Vec3(1, -1, 0));
  EXPECT_FALSE(m.grounded());
  // A NaN step is refused with a Fault even when there is no world to sweep against, so it can't
  // end up in the position.
  EXPECT_THROW(m.move({std::nanf(""), 0, 0}), Fault);
}

}  // namespace
