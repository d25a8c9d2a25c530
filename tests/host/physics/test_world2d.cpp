// 2D physics against the real Box2D world: ray casts, bodies, joints, trigger and contact hooks.
#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "host/core/DebugDraw.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/physics/Body2D.h"
#include "host/physics/Collider.h"
#include "host/physics/FixedJoint.h"
#include "host/physics/World2D.h"
#include "support/TempDir.h"

using namespace host;

namespace {

// Runs World2D inside a Game and checks ray casts, bodies, joints, hooks and settings. Most tests
// use a fixture that builds entities and steps the game by 1/60 second. They change transforms or
// fields by code, then either cast a ray, which sees moved, switched and relayered entities
// without a frame in between, or run frames and read back poses, velocities and hooks. HookLog
// components write the hooks they hear into one log through a static pointer, which the fixture
// points at its own vector for each test.
constexpr float kStep = 1.0f / 60.0f;
constexpr float kInf = std::numeric_limits<float>::infinity();
// How far the first ray test moves its ray origins in from the sides of a box.
constexpr float kSkin = 0.015f;

/// Writes every trigger and contact hook it hears as "hook:entity:other" into a shared log.
class HookLog : public Component {
 public:
  // Shared by all HookLog components and not owning. Null turns logging off, so whoever sets it
  // must reset it before the vector goes away.
  static inline std::vector<std::string>* log = nullptr;
  void note(const char* hook, const Entity& other) {
    if (log) log->push_back(std::string(hook) + ":" + entity().name() + ":" + other.name());
  }
  void onTriggerEnter(Collider& o) override { note("enter", o.entity()); }
  void onTriggerStay(Collider& o) override { note("stay", o.entity()); }
  void onTriggerExit(Collider& o) override { note("exit", o.entity()); }
  void onContactEnter(const Contact2D& c) override {
    note("contact", c.other->entity());
    normals[entity().name() + ":" + c.other->entity().name()] = c.normal;
  }
  // Holds the last contact normal under "hearer:other". A new contact of the same pair overwrites
  // it.
  static inline std::map<std::string, Vec2> normals;
  void onContactExit(const Contact2D& c) override { note("uncontact", c.other->entity()); }
  static void describe(TypeBuilder<HookLog>&) {}
};
HOST_COMPONENT(HookLog);

/// Switches the entering entity off.
class SwitchOff : public Component {
 public:
  // This runs while hooks are being delivered, so the world has to cope with an entity leaving in
  // the middle of a tick.
  void onTriggerEnter(Collider& other) override { other.bodyEntity().setActive(false); }
  static void describe(TypeBuilder<SwitchOff>&) {}
};
HOST_COMPONENT(SwitchOff);

class World2DTest : public ::testing::Test {
 protected:
  World2DTest() : game(Project::defaults()) {
    physics = &game.addSystem(std::make_unique<World2D>());
    HookLog::log = &log;
  }
  // The body of a destructor runs before the members go, and log, declared last, goes before game.
  // Clearing the pointer here keeps a hook during the game's teardown from writing into a dead
  // vector.
  ~World2DTest() override { HookLog::log = nullptr; }

  /// An entity set up while inactive (so its components enable with their final fields).
  Entity& make(const std::string& name, Vec2 pos, const std::function<void(Entity&)>& setup, float angleDeg = 0) {
    Entity& e = game.createEntity(name);
    e.setActive(false);
    e.setPosition(Vec3(pos, 0));
    e.setEulerAngles(Vec3(0, 0, angleDeg));
    // The pose is already set, so setup may replace it, for example by choosing a parent and a
    // local position.
    setup(e);
    e.setActive(true);
    return e;
  }
  // Makes a collider without a Body2D, which the world treats as static.
  Entity& box(const std::string& name, Vec2 pos, Vec2 size, int layer = 0, float angleDeg = 0) {
    return make(
        name, pos,
        [&](Entity& e) {
          e.setLayer(layer);
          e.addComponent<BoxCollider>().size = size;
        },
        angleDeg);
  }
  // Adds a HookLog too, so each entity made here reports what it touches.
  Entity& bodyBox(const std::string& name, Vec2 pos, Vec2 size, BodyType type, bool trigger = false) {
    return make(name, pos, [&](Entity& e) {
      auto& c = e.addComponent<BoxCollider>();
      c.size = size;
      c.isTrigger = trigger;
      e.addComponent<Body2D>().bodyType = type;
      e.addComponent<HookLog>();
    });
  }
  // Counts lines that match in full, so each side of a pair is counted on its own.
  int count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

  Game game;
  World2D* physics;
  std::vector<std::string> log;
};

// --- ray casts -------------------------------------------------------------------------

TEST_F(World2DTest, RayFromSkinAboveFloorReportsSkinDistance) {
  // Centred at -0.5 and 1 high, the floor has its top at y = 0, where the mover's underside is
  // too.
  box("floor", {0, -0.5f}, {20, 1}, 8);
  Entity& mover = make("mover", {0.3f, 0.5f}, [](Entity& e) {
    e.addComponent<BoxCollider>().size = {1, 1};
    e.addComponent<Body2D>().bodyType = BodyType::Kinematic;
  });
  Bounds b = mover.findComponent<BoxCollider>()->bounds();
  // A negative amount shrinks the bounds: 0.03 off the full size is 0.015 off each side, so the
  // lower corners lie 0.015 above the floor.
  b.expand(-2 * kSkin);
  // The result has to be as exact for a long or endless ray as for a short one.
  for (float maxDistance : {0.1f, 10.0f, 1000.0f, kInf}) {
    for (Vec2 origin : {b.min(), Vec2(b.max().x, b.min().y)}) {
      // The origin lies inside the mover, which is on layer 0. Without the mask for layer 8 the
      // ray would report the mover at distance 0.
      RayHit hit = physics->raycast(origin, {0, -1}, maxDistance, LayerMask::of(8));
      ASSERT_TRUE(hit) << maxDistance;
      EXPECT_NEAR(hit.distance, kSkin, 1e-5f) << maxDistance;
      EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
      EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);
      EXPECT_EQ(hit.entity->name(), "floor");
    }
  }
  // A ray shorter than the gap finds nothing.
  EXPECT_FALSE(physics->raycast(b.min(), {0, -1}, 0.01f, LayerMask::of(8)));
}

TEST_F(World2DTest, RaysAgainstSlopesReportTheSlopeNormal) {
  struct Case {
    float degrees;
    bool polygon;
  };
  const Case cases[] = {{0, false}, {30, false}, {45, false}, {60, false}, {80, false}, {45, true}, {30, true}};
  int i = 0;
  for (const Case& c : cases) {
    // Each case gets a place 100 units further on, so slopes from earlier rounds are out of the
    // ray's way.
    const float x = 100.0f * float(++i);
    if (c.polygon) {
      // A right triangle rising to the right at the slope's angle.
      make("slope", {x, 0}, [&](Entity& e) {
        // The base runs from -2 to 2, so a height of 4 * tan(angle) gives the wanted slope. At 45
        // degrees that is 4.
        float h = 4 * std::tan(c.degrees * kDeg2Rad);
        e.addComponent<PolygonCollider>().points = {{-2, 0}, {2, 0}, {2, h}};
      });
    } else {
      box("slope", {x, 0}, {8, 1}, 0, c.degrees);  // a long plank, hit on its upper face
    }
    // The offset of 0.1 has to land on the long upper face. At 80 degrees that face covers only
    // about -1.19 to 0.20 around the plank's centre.
    RayHit hit = physics->raycast({x + 0.1f, 10}, {0, -1}, kInf, LayerMask::all());
    ASSERT_TRUE(hit) << c.degrees;
    EXPECT_NEAR(angle(hit.normal, {0, 1}), c.degrees, 1e-3f) << c.degrees << (c.polygon ? " polygon" : " box");
    EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-5f);
  }
}

TEST_F(World2DTest, LayerMasksFilterHits) {
  // The ray runs along x through both boxes. One that the mask leaves out does not stop it, so it
  // goes on to the other.
  box("near", {3, 0}, {1, 1}, 8);
  box("far", {6, 0}, {1, 1}, 9);
  struct Case {
    LayerMask mask;
    const char* expect;
  };
  const Case cases[] = {{LayerMask::all(), "near"}, {LayerMask::of(8), "near"},
                        {LayerMask::of(9), "far"},  {LayerMask{(1u << 8) | (1u << 9)}, "near"},
                        {LayerMask{}, nullptr},     {LayerMask::of(0), nullptr}};
  for (const Case& c : cases) {
    RayHit hit = physics->raycast({0, 0}, {1, 0}, 100, c.mask);
    // A null name in the table means that no hit is expected.
    if (!c.expect) {
      EXPECT_FALSE(hit) << c.mask.bits;
      continue;
    }
    ASSERT_TRUE(hit) << c.mask.bits;
    EXPECT_EQ(hit.entity->name(), c.expect);
  }
  // The layer is read from the entity as it is now.
  game.findByName("near")->setLayer(9);
  // The mask that found "far" above now finds "near", and no frame ran after the change of layer.
  EXPECT_EQ(physics->raycast({0, 0}, {1, 0}, 100, LayerMask::of(9)).entity->name(), "near");
}

TEST_F(World2DTest, RaysThatStartInsideAColliderBothWays) {
  box("around", {0, 0}, {2, 2});
  make("ball", {5, 0}, [](Entity& e) { e.addComponent<CircleCollider>().radius = 0.5f; });
  ASSERT_TRUE(physics->raysStartInColliders);  // the default

  RayHit inside = physics->raycast({0.2f, 0.1f}, {1, 0}, 100, LayerMask::all());
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside.entity->name(), "around");
  // A ray that starts inside a collider hits at once: distance 0, the origin as the point, and a
  // normal against the ray's direction.
  EXPECT_EQ(inside.distance, 0.0f);
  EXPECT_EQ(inside.normal, Vec2(-1, 0));
  EXPECT_EQ(inside.point, Vec2(0.2f, 0.1f));
  // Inside the circle as well.
  EXPECT_EQ(physics->raycast({5.1f, 0}, {1, 0}, 100, LayerMask::all()).entity->name(), "ball");

  physics->raysStartInColliders = false;
  // With the setting off, the box around the origin is passed over and the ray goes on to the ball
  // behind it.
  RayHit through = physics->raycast({0.2f, 0.1f}, {1, 0}, 100, LayerMask::all());
  ASSERT_TRUE(through);
  EXPECT_EQ(through.entity->name(), "ball");
  // At y = 0.1 half the chord is sqrt(0.5 * 0.5 - 0.1 * 0.1) = sqrt(0.24), about 0.49. The centre
  // is 4.8 away, so the edge is about 4.31 away.
  EXPECT_NEAR(through.distance, 4.8f - std::sqrt(0.24f), 1e-4f);  // the circle's edge at y = 0.1
  // This origin is inside the ball and the box lies behind it, so nothing is left to hit.
  EXPECT_FALSE(physics->raycast({5.1f, 0}, {1, 0}, 100, LayerMask::all()));
  // A mask that excludes the collider around the origin leaves it out either way.
  physics->raysStartInColliders = true;
  game.findByName("around")->setLayer(3);
  EXPECT_EQ(physics->raycast({0.2f, 0.1f}, {1, 0}, 100, LayerMask::of(0)).entity->name(), "ball");
}

TEST_F(World2DTest, HitNamesTheBodyEntityAndTheColliderTag) {
  Entity& player = make("player", {0, 0}, [](Entity& e) { e.addComponent<Body2D>().bodyType = BodyType::Kinematic; });
  Entity& foot = make("foot", {0, 0}, [&](Entity& e) {
    e.setParent(&player, false);
    e.setLocalPosition({2, 0, 0});
    e.setTag("Through");
    e.addComponent<BoxCollider>().size = {1, 1};
  });
  RayHit hit = physics->raycast({-5, 0}, {1, 0}, 100, LayerMask::all());
  ASSERT_TRUE(hit);
  // One hit speaks of two entities. The collider and the tag are those of the foot, while entity
  // is the player, whose body carries the foot.
  EXPECT_EQ(hit.collider, foot.findComponent<BoxCollider>());
  EXPECT_EQ(hit.entity, &player);
  EXPECT_EQ(hit.tag(), "Through");
  EXPECT_EQ(hit.collider->body(), player.findComponent<Body2D>());
  // The foot reaches from x = 1.5 to 2.5, and 1.5 - (-5) is 6.5.
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
}

TEST_F(World2DTest, QueriesSeeTransformsSetByCode) {
  // No frame runs in this whole test, so each ray has to pick up the changes before it by itself.
  // Half of the wall's width always comes off the distance to its centre: 5 - 0.5 is 4.5.
  Entity& wall = box("wall", {5, 0}, {1, 4});
  EXPECT_NEAR(physics->raycast({0, 0}, {1, 0}, 100, LayerMask::all()).distance, 4.5f, 1e-4f);
  wall.setPosition({8, 0, 0});
  EXPECT_NEAR(physics->raycast({0, 0}, {1, 0}, 100, LayerMask::all()).distance, 7.5f, 1e-4f);
  wall.setLocalScale({3, 1, 1});  // 3 wide now
  EXPECT_NEAR(physics->raycast({0, 0}, {1, 0}, 100, LayerMask::all()).distance, 6.5f, 1e-4f);
  // The scaled box is 3 by 4, and a quarter turn swaps the sides. The near face is then at 8 - 2 =
  // 6.
  wall.setEulerAngles({0, 0, 90});  // 4 wide, 3 high
  EXPECT_NEAR(physics->raycast({0, 0}, {1, 0}, 100, LayerMask::all()).distance, 6.0f, 1e-4f);
  Bounds b = wall.findComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(b.extents.x, 2.0f, 1e-5f);
  EXPECT_NEAR(b.extents.y, 1.5f, 1e-5f);
  // A parent moving carries it.
  Entity& holder = game.createEntity("holder");
  wall.setParent(&holder);
  // The wall goes from 8 to 6 with its parent, and its near face from 6 to 4.
  holder.setPosition({-2, 0, 0});
  EXPECT_NEAR(physics->raycast({0, 0}, {1, 0}, 100, LayerMask::all()).distance, 4.0f, 1e-4f);
  // Disabled or inactive colliders leave the world.
  wall.findComponent<BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(physics->raycast({0, 0}, {1, 0}, 100, LayerMask::all()));
  wall.findComponent<BoxCollider>()->setEnabled(true);
  EXPECT_TRUE(physics->raycast({0, 0}, {1, 0}, 100, LayerMask::all()));
  // Switching off the parent is enough to take the child's collider out of the world.
  holder.setActive(false);
  EXPECT_FALSE(physics->raycast({0, 0}, {1, 0}, 100, LayerMask::all()));
}

TEST_F(World2DTest, ShapeEdgeCasesGiveNoShapeInsteadOfAWrongOne) {
  // Three points on one line enclose no area, so there is no polygon to build.
  make("line", {0, 0}, [](Entity& e) { e.addComponent<PolygonCollider>().points = {{0, 0}, {1, 1}, {2, 2}}; });
  make("dot", {0, 3}, [](Entity& e) { e.addComponent<BoxCollider>().size = {0, 0}; });
  make("ghost", {0, 6}, [](Entity& e) { e.addComponent<CircleCollider>().radius = -1; });
  // Each ray crosses the place where one of the three shapes would be.
  for (float y : {0.5f, 3.0f, 6.0f}) EXPECT_FALSE(physics->raycast({-5, y}, {1, 0}, 100, LayerMask::all())) << y;
  // A concave polygon is split up, and its notch stays empty.
  make("cup", {10, 0}, [](Entity& e) {
    // The outline is 4 wide with a notch from x = -1 to 1, open above y = 1.
    e.addComponent<PolygonCollider>().points = {{-2, 0}, {2, 0}, {2, 3}, {1, 3}, {1, 1}, {-1, 1}, {-1, 3}, {-2, 3}};
  });
  RayHit bottom = physics->raycast({10, 5}, {0, -1}, 100, LayerMask::all());
  ASSERT_TRUE(bottom);
  // In the middle the ray must reach the notch's floor at y = 1, so 5 - 1 = 4. A convex hull would
  // close the notch at y = 3 and give 2.
  EXPECT_NEAR(bottom.distance, 4.0f, 1e-4f);
  // This ray comes down on the left wall, whose top is at y = 3.
  EXPECT_NEAR(physics->raycast({8.5f, 5}, {0, -1}, 100, LayerMask::all()).distance, 2.0f, 1e-4f);
}

TEST_F(World2DTest, ShapeChangesInCodeAfterRefreshAndDegenerateRays) {
  Entity& wall = box("wall", {5, 0}, {1, 1});
  auto& c = *wall.findComponent<BoxCollider>();
  c.size = {3, 1};
  EXPECT_NEAR(c.bounds().extents.x, 1.5f, 1e-6f);  // bounds follow the fields at once
  // Hands the changed size to the physics world. The near face is then at 5 - 1.5 = 3.5.
  c.refresh();
  EXPECT_NEAR(physics->raycast({0, 0}, {1, 0}, 100, LayerMask::all()).distance, 3.5f, 1e-4f);
  c.isTrigger = true;
  c.refresh();
  physics->raysHitTriggers = false;
  EXPECT_FALSE(physics->raycast({0, 0}, {1, 0}, 100, LayerMask::all()));
  // The wall stays a trigger from here on, so the rays below can hit it only with this switched
  // back on.
  physics->raysHitTriggers = true;

  // No length or no direction: only a collider around the origin can be hit.
  EXPECT_FALSE(physics->raycast({0, 0}, {1, 0}, 0, LayerMask::all()));
  // The origin is inside the wall, so even a ray without length finds it, at distance 0.
  EXPECT_EQ(physics->raycast({5, 0}, {1, 0}, 0, LayerMask::all()).distance, 0.0f);
  EXPECT_TRUE(physics->raycast({5, 0}, {1, 0}, 0, LayerMask::all()));
  EXPECT_FALSE(physics->raycast({0, 0}, {0, 0}, 10, LayerMask::all()));
  // A negative length or an origin that is not a number counts as no hit, not as an error.
  EXPECT_FALSE(physics->raycast({0, 0}, {1, 0}, -1, LayerMask::all()));
  EXPECT_FALSE(physics->raycast({std::nanf(""), 0}, {1, 0}, 10, LayerMask::all()));
  // A direction that is not unit length is treated as its unit direction.
  EXPECT_NEAR(physics->raycast({0, 0}, {10, 0}, 100, LayerMask::all()).distance, 3.5f, 1e-4f);
}

TEST_F(World2DTest, BadShapesAndTransformsDoNotUpsetTheWorld) {
  // Box2D aborts on slivers and bad masses: none of these may reach it.
  box("floor", {0, -0.5f}, {50, 1});
  Entity& far = make("far", {0, 5}, [](Entity& e) { e.addComponent<Body2D>(); });
  make("speck", {0, 0}, [&](Entity& e) {
    e.setParent(&far, false);
    // Puts a tiny collider 500 units from the body that carries it, an extreme case for the body's
    // mass data.
    e.setLocalPosition({500, 0, 0});
    e.addComponent<BoxCollider>().size = {0.001f, 0.001f};
  });
  make("flat", {3, 5}, [](Entity& e) {
    // A y scale of zero leaves the box without any area.
    e.setLocalScale({1, 0, 1});
    e.addComponent<BoxCollider>();
    e.addComponent<Body2D>();
  });
  make("empty", {6, 5}, [](Entity& e) {
    // The triangle has sides of a millionth, and the body asks for a negative mass as well.
    e.addComponent<PolygonCollider>().points = {{0, 0}, {1e-6f, 0}, {0, 1e-6f}};
    e.addComponent<Body2D>().mass = -3;
  });
  Entity& lost = make("lost", {9, 5}, [](Entity& e) {
    e.addComponent<CircleCollider>();
    e.addComponent<Body2D>().gravityScale = std::nanf("");
  });
  game.runFrames(5, kStep);
  // Frames have run before this, so the bad position reaches a body that is already in the world.
  lost.setPosition({std::nanf(""), 0, 0});
  game.runFrames(5, kStep);
  // An abort in Box2D would end the whole test program, so getting this far is part of the check.
  // The world must also still answer a ray.
  EXPECT_TRUE(physics->raycast({0, 10}, {0, -1}, kInf, LayerMask::all()));
  EXPECT_EQ(game.faultCount(), 0);
}

TEST_F(World2DTest, CollidersFollowTheirNearestBody) {
  Entity& cart = make("cart", {0, 0}, [](Entity& e) { e.addComponent<Body2D>().bodyType = BodyType::Kinematic; });
  Entity& wheel = make("wheel", {0, 0}, [&](Entity& e) {
    e.setParent(&cart, false);
    e.setLocalPosition({1, 0, 0});
    e.addComponent<CircleCollider>().radius = 0.5f;
  });
  auto& coll = *wheel.findComponent<CircleCollider>();
  Body2D& body = *cart.findComponent<Body2D>();
  EXPECT_EQ(coll.body(), &body);
  // Moving the wheel within the cart moves its shape on the cart's body.
  wheel.setLocalPosition({2, 0, 0});
  // The wheel's left edge is at 2 - 0.5 = 1.5, which is 6.5 from the origin at -5.
  EXPECT_NEAR(physics->raycast({-5, 0}, {1, 0}, 100, LayerMask::all()).distance, 6.5f, 1e-4f);
  // With the body off, the collider is static on its own.
  body.setEnabled(false);
  EXPECT_EQ(coll.body(), nullptr);
  RayHit hit = physics->raycast({-5, 0}, {1, 0}, 100, LayerMask::all());
  ASSERT_TRUE(hit);
  // Without a body above the collider, the hit names the collider's own entity.
  EXPECT_EQ(hit.entity, &wheel);
  body.setEnabled(true);
  EXPECT_EQ(coll.body(), &body);
  EXPECT_EQ(physics->raycast({-5, 0}, {1, 0}, 100, LayerMask::all()).entity, &cart);
  // Taken out from under the cart, it is static again.
  wheel.setParent(nullptr);
  // The ray sees the new parent at once, so the shape has already left the cart's body.
  EXPECT_EQ(physics->raycast({-5, 0}, {1, 0}, 100, LayerMask::all()).entity, &wheel);
  EXPECT_EQ(coll.body(), nullptr);
}

TEST_F(World2DTest, KinematicBodyMovedByCodePushesDynamicBodies) {
  // Without gravity the crate stays at the pusher's height, as there is no floor here.
  physics->gravity = {0, 0};
  Entity& pusher = bodyBox("pusher", {0, 0}, {1, 1}, BodyType::Kinematic);
  Entity& crate = bodyBox("crate", {2, 0}, {1, 1}, BodyType::Dynamic);
  for (int i = 0; i < 60; ++i) {
    // 60 steps of 0.05 make 3 units. The gap between the boxes is 1 wide, so pushing starts after
    // about 20 steps.
    pusher.setPosition(pusher.position() + Vec3(0.05f, 0, 0));
    game.frame(kStep);
  }
  EXPECT_NEAR(pusher.position().x, 3.0f, 1e-4f);  // the code's position, exactly
  // The pusher's front ends at 3.5 and the crate is half a unit deep, so its centre belongs near
  // 4. The limit of 3.9 leaves room for a slight overlap.
  EXPECT_GT(crate.position().x, 3.9f);            // pushed ahead of it
  EXPECT_EQ(count("contact:crate:pusher"), 1);
  // A long jump is a teleport: nothing is flung.
  pusher.setPosition({-50, 0, 0});
  Vec2 before = crate.findComponent<Body2D>()->velocity();
  game.frame(kStep);
  // Had the jump of 53 units been turned into a speed, the crate could have been thrown by it.
  EXPECT_LE(glm::length(crate.findComponent<Body2D>()->velocity()), glm::length(before) + 1e-3f);
}

TEST_F(World2DTest, TurningAroundMirrorsShapesWithoutTurningTheBody) {
  // A crate resting on a kinematic platform: turning the platform around (180 degrees about
  // y, or a negative x scale) neither flings the crate nor breaks their contact.
  Entity& platform = bodyBox("platform", {0, 0}, {6, 1}, BodyType::Kinematic);
  // The platform's top is at 0.5, so the crate starts 0.01 above it and settles in the frames that
  // follow.
  Entity& crate = bodyBox("crate", {1, 1.01f}, {1, 1}, BodyType::Dynamic);
  game.runFrames(60, kStep);
  ASSERT_EQ(count("contact:crate:platform"), 1);
  const Vec3 rest = crate.position();
  platform.rotate({0, 180, 0});
  game.runFrames(10, kStep);
  platform.setLocalScale({-1, 1, 1});
  game.runFrames(10, kStep);
  // A shape that was removed and added again would end the contact, and this count would show it.
  EXPECT_EQ(count("uncontact:crate:platform"), 0);
  EXPECT_NEAR(crate.position().x, rest.x, 1e-3f);
  EXPECT_NEAR(crate.position().y, rest.y, 1e-3f);
  // An off-centre shape does mirror.
  Entity& arm = make("arm", {20, 0}, [](Entity& e) {
    auto& c = e.addComponent<BoxCollider>();
    // The offset puts the shape's centre at 21 with its right side at 21.5, and 30 - 21.5 is 8.5.
    c.offset = {1, 0};
    e.addComponent<Body2D>().bodyType = BodyType::Kinematic;
  });
  EXPECT_NEAR(physics->raycast({30, 0}, {-1, 0}, 100, LayerMask::all()).distance, 8.5f, 1e-4f);
  arm.rotate({0, 180, 0});
  // Turned around, the shape lies from 18.5 to 19.5, so this ray travels 10.5 and the one from the
  // left 8.5.
  EXPECT_NEAR(physics->raycast({30, 0}, {-1, 0}, 100, LayerMask::all()).distance, 10.5f, 1e-4f);
  EXPECT_NEAR(physics->raycast({10, 0}, {1, 0}, 100, LayerMask::all()).distance, 8.5f, 1e-4f);
}

TEST_F(World2DTest, DebugDrawingRecordsCollidersAndRays) {
  box("wall", {5, 0}, {1, 1});
  // The shapes are kept in static storage, so anything drawn earlier would upset the counts.
  DebugDraw::clear();
  DebugDraw::setEnabled(true);
  physics->raycast({0, 0}, {1, 0}, 100, LayerMask::all());
  ASSERT_EQ(DebugDraw::shapes().size(), 1u);
  // The line is drawn as far as the hit at 4.5, not for the full 100 units of the ray.
  EXPECT_EQ(DebugDraw::shapes()[0].b, Vec3(4.5f, 0, 0));  // the ray ends at its hit
  game.frame(kStep);
  EXPECT_GE(DebugDraw::shapes().size(), 5u);  // + the wall's four sides
  // The switch is shared as well. Left on, it would make later tests in the same program record
  // their shapes.
  DebugDraw::setEnabled(false);
  DebugDraw::clear();
}

// --- bodies and joints -----------------------------------------------------------------

TEST_F(World2DTest, DynamicBodiesFallAndWriteTheirPoseBack) {
  box("floor", {0, -0.5f}, {20, 1});
  Entity& crate = make("crate", {0, 3}, [](Entity& e) {
    e.addComponent<BoxCollider>().size = {1, 1};
    e.addComponent<Body2D>().mass = 5;
  });
  Body2D& body = *crate.findComponent<Body2D>();
  game.runFrames(10, kStep);
  EXPECT_LT(crate.position().y, 3.0f);
  EXPECT_LT(body.velocity().y, 0.0f);
  game.runFrames(120, kStep);
  // A crate 1 high rests with its centre at 0.5. The tolerance allows for the small overlap that
  // Box2D leaves between resting shapes.
  EXPECT_NEAR(crate.position().y, 0.5f, 0.02f);
  EXPECT_NEAR(body.velocity().y, 0.0f, 0.05f);
  // A ray sees where the body went.
  EXPECT_NEAR(physics->raycast({0, 5}, {0, -1}, kInf, LayerMask::all()).distance, 5.0f - crate.position().y - 0.5f,
              1e-3f);
  // Mass changes by code reach the world.
  auto worldMass = [&] {
    // Walks Box2D's own list to the first dynamic body. The crate is the only one here, so its
    // mass is the one found.
    for (b2Body* b = physics->world().GetBodyList(); b; b = b->GetNext())
      if (b->GetType() == b2_dynamicBody) return b->GetMass();
    // A real mass is never negative, so -1 stands for no dynamic body at all.
    return -1.0f;
  };
  EXPECT_NEAR(worldMass(), 5.0f, 1e-5f);
  body.mass = 2;
  // A change to the fields reaches Box2D when the next frame runs.
  game.frame(kStep);
  EXPECT_NEAR(worldMass(), 2.0f, 1e-5f);
  body.bodyType = BodyType::Static;
  game.frame(kStep);
  EXPECT_EQ(worldMass(), -1.0f);
}

TEST_F(World2DTest, FrozenAxesAndVelocity) {
  physics->gravity = {0, 0};
  Entity& a = make("a", {0, 0}, [](Entity& e) {
    e.addComponent<CircleCollider>();
    auto& b = e.addComponent<Body2D>();
    b.freezeX = true;
  });
  // The x part is blocked by the freeze. The y part of 2 per second, kept up for 60 frames, ends
  // at y = 2.
  a.findComponent<Body2D>()->setVelocity({3, 2});
  game.runFrames(60, kStep);
  EXPECT_NEAR(a.position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(a.position().y, 2.0f, 0.02f);
  EXPECT_EQ(a.findComponent<Body2D>()->velocity().x, 0.0f);
  // Moving it by code moves the lock with it.
  a.setPosition({4, 0, 0});
  // The frames after the move show that the body is held at the new x and not drawn back to 0.
  game.runFrames(6, kStep);
  EXPECT_NEAR(a.position().x, 4.0f, 1e-5f);
}

TEST_F(World2DTest, FixedJointCarriesABoxWithItsConnectedBody) {
  Entity& carrier = bodyBox("carrier", {0, 1}, {1, 1}, BodyType::Kinematic);
  Entity& crate = make("crate", {1.05f, 1}, [](Entity& e) {
    e.addComponent<BoxCollider>().size = {1, 1};
    e.addComponent<Body2D>();
    // The joint is added switched off because its other body is not known yet. It is enabled
    // below, once connectedBody is set.
    e.addComponent<FixedJoint>().setEnabled(false);
  });
  FixedJoint& joint = *crate.findComponent<FixedJoint>();
  joint.connectedBody = carrier.findComponent<Body2D>();
  joint.setEnabled(true);
  for (int i = 0; i < 60; ++i) {
    carrier.setPosition(carrier.position() + Vec3(0.05f, 0, 0));
    game.frame(kStep);
  }
  EXPECT_TRUE(joint.formed());
  EXPECT_NEAR(carrier.position().x, 3.0f, 1e-4f);
  // The joint keeps the distance at which it was formed: 3 + 1.05 = 4.05. The boxes start 0.05
  // apart, so pushing alone would not explain it.
  EXPECT_NEAR(crate.position().x, 4.05f, 0.05f);
  EXPECT_NEAR(crate.position().y, 1.0f, 0.05f);  // held up against gravity

  joint.setEnabled(false);
  game.runFrames(30, kStep);
  EXPECT_FALSE(joint.formed());
  // There is no floor in this world, so the crate was held up by the joint alone.
  EXPECT_LT(crate.position().y, 0.0f);  // falls once let go
}

// --- trigger and contact hooks ---------------------------------------------------------

TEST_F(World2DTest, KinematicBodyMovedByCodeThroughAStaticTrigger) {
  make("zone", {5, 0}, [](Entity& e) {
    auto& c = e.addComponent<BoxCollider>();
    c.size = {2, 2};
    c.isTrigger = true;
    e.addComponent<HookLog>();
  });
  Entity& player = bodyBox("player", {0, 0}, {1, 1}, BodyType::Kinematic);
  for (int i = 0; i < 100; ++i) {
    // The player moves 0.1 per frame from 0 to 10, passing right through the zone, which reaches
    // from x = 4 to 6.
    player.setPosition({0.1f * float(i + 1), 0, 0});
    game.frame(kStep);
  }
  EXPECT_EQ(count("enter:player:zone"), 1);
  EXPECT_EQ(count("enter:zone:player"), 1);
  EXPECT_EQ(count("exit:player:zone"), 1);
  EXPECT_EQ(count("exit:zone:player"), 1);
  // Overlapping while x is in (3.5, 6.5): 29 or so ticks, the first one being the enter.
  EXPECT_NEAR(count("stay:player:zone"), 29, 1);
  EXPECT_EQ(count("stay:player:zone"), count("stay:zone:player"));
  // Each side hears each hook once per tick, in the fixed order: this side, then the other.
  auto first = std::find(log.begin(), log.end(), "enter:zone:player");
  // The search has to succeed before the next line may read the entry after it.
  ASSERT_NE(first, log.end());
  EXPECT_EQ(*(first + 1), "enter:player:zone");
  EXPECT_EQ(count("contact:player:zone"), 0);  // triggers make no contacts
}

TEST_F(World2DTest, StaticTriggerAndStaticColliderMakeNoPair) {
  make("zone", {0, 0}, [](Entity& e) {
    auto& c = e.addComponent<BoxCollider>();
    c.isTrigger = true;
    e.addComponent<HookLog>();
  });
  make("rock", {0.2f, 0}, [](Entity& e) {
    e.addComponent<BoxCollider>();
    e.addComponent<HookLog>();
  });
  // The two overlap, but neither has a Body2D, so even the trigger hears nothing.
  game.runFrames(5, kStep);
  EXPECT_TRUE(log.empty());
}

// Ground made of many body-less colliders, as a tile map makes it: they share static bodies
// (Box2D visits every body each step), and rays, triggers, resting, removal and moves behave as
// they would with a body each.
TEST_F(World2DTest, ManyStaticCollidersBehaveAsOnesWithABodyEach) {
  constexpr int kTiles = 150;
  std::vector<Entity*> tiles;
  // Tile i covers x from i to i + 1 with its top at y = 0, so the tile under a point has that
  // point's x, rounded down, as its index.
  for (int i = 0; i < kTiles; ++i) tiles.push_back(&box("tile " + std::to_string(i), {i + 0.5f, -0.5f}, {1, 1}, 8));
  make("zone", {10.5f, 1}, [](Entity& e) {
    auto& c = e.addComponent<BoxCollider>();
    c.size = {1, 2};
    c.isTrigger = true;
    e.addComponent<HookLog>();
  });
  int bodies = 0;
  for (b2Body* b = physics->world().GetBodyList(); b; b = b->GetNext()) ++bodies;
  // The 150 tiles and the zone would make 151 bodies if each had one of its own.
  EXPECT_LT(bodies, 10);
  // Looks straight down from y = 10 on the tiles' layer only, so the zone, the crate and the
  // player never get in the way.
  auto groundAt = [&](float x) { return physics->raycast({x, 10}, {0, -1}, 100, LayerMask::of(8)); };
  for (int i = 0; i < kTiles; ++i) {
    RayHit hit = groundAt(i + 0.5f);
    ASSERT_TRUE(hit) << i;
    // Although bodies are shared, a hit must still name the one tile that was struck.
    EXPECT_EQ(hit.entity, tiles[i]);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f) << i;
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f) << i;
  }
  // The crate is 0.8 wide and centred on tile 120, so it lands on that tile and touches none of
  // the tiles beside it.
  Entity& crate = make("crate", {120.5f, 3}, [](Entity& e) {
    e.addComponent<BoxCollider>().size = {0.8f, 0.8f};
    e.addComponent<Body2D>();
    e.addComponent<HookLog>();
  });
  Entity& player = bodyBox("player", {5.5f, 1}, {0.8f, 0.8f}, BodyType::Kinematic);
  for (int i = 0; i < 120; ++i) {
    // The steps lead from 5.5 to 17.5, through the zone between x = 10 and 11. The player's
    // underside stays at 0.6, clear of the tiles.
    player.setPosition({5.5f + 0.1f * float(i + 1), 1, 0});
    game.frame(kStep);
  }
  EXPECT_NEAR(crate.position().y, 0.4f, 0.02f);
  EXPECT_EQ(count("contact:crate:tile 120"), 1);
  EXPECT_EQ(count("enter:zone:player"), 1);
  EXPECT_EQ(count("exit:zone:player"), 1);
  // Tiles taken away: the crate falls through the hole, rays find nothing there.
  for (int i = 115; i <= 125; ++i) tiles[i]->setActive(false);
  game.runFrames(60, kStep);
  // The tiles reach down to -1, so below -2 the crate has left the hole and did not catch in it.
  EXPECT_LT(crate.position().y, -2.0f);
  EXPECT_FALSE(groundAt(120.5f));
  tiles[120]->setActive(true);
  // Switched on again, the tile is found by a ray before any frame has run.
  EXPECT_EQ(groundAt(120.5f).entity, tiles[120]);
  // A tile moved by code is found where it went, and again after a second move.
  tiles[3]->setPosition({3.5f, 4.5f, 0});
  EXPECT_NEAR(groundAt(3.5f).point.y, 5.0f, 1e-4f);
  // Tile 3 now floats above tile 30 with its top at 3, so a ray from above meets it first.
  tiles[3]->setPosition({30.5f, 2.5f, 0});
  EXPECT_FALSE(groundAt(3.5f)) << "nothing is left where it was";
  EXPECT_EQ(groundAt(30.5f).entity, tiles[3]);
  EXPECT_NEAR(groundAt(30.5f).point.y, 3.0f, 1e-4f);
  // The ones around it stay.
  EXPECT_EQ(groundAt(2.5f).entity, tiles[2]);
  EXPECT_EQ(groundAt(4.5f).entity, tiles[4]);
}

TEST_F(World2DTest, DisabledComponentsHearHooksInactiveEntitiesDoNot) {
  Entity& zone = make("zone", {0, 0}, [](Entity& e) {
    auto& c = e.addComponent<BoxCollider>();
    c.size = {4, 4};
    c.isTrigger = true;
    e.addComponent<HookLog>().setEnabled(false);
  });
  Entity& player = bodyBox("player", {0, 0}, {1, 1}, BodyType::Kinematic);
  game.frame(kStep);
  EXPECT_EQ(count("enter:zone:player"), 1);  // the disabled HookLog heard it
  EXPECT_EQ(count("enter:player:zone"), 1);
  game.frame(kStep);
  // The count is 1 after two frames, so the tick of the enter does not bring a stay as well.
  EXPECT_EQ(count("stay:zone:player"), 1);

  // Switching the player off inside ends the pair without an exit, for either side.
  player.setActive(false);
  // The frames give a late exit the chance to arrive. The stay count must stand still too.
  game.runFrames(3, kStep);
  EXPECT_EQ(count("exit:zone:player") + count("exit:player:zone"), 0);
  EXPECT_EQ(count("stay:zone:player"), 1);
  // Back on: a fresh enter.
  player.setActive(true);
  game.frame(kStep);
  // The count covers the whole test: one enter from the start and one from the return.
  EXPECT_EQ(count("enter:zone:player"), 2);

  // A destroyed entity ends its pairs silently too.
  game.destroy(player);
  game.runFrames(3, kStep);
  EXPECT_EQ(count("exit:zone:player") + count("exit:player:zone"), 0);
  (void)zone;
}

TEST_F(World2DTest, HookThatSwitchesTheOtherSideOffStopsDelivery) {
  make("zone", {0, 0}, [](Entity& e) {
    auto& c = e.addComponent<BoxCollider>();
    c.isTrigger = true;
    // The log comes before SwitchOff on this entity, so the enter is written down before the
    // player goes.
    e.addComponent<HookLog>();
    e.addComponent<SwitchOff>();
  });
  // A second trigger over the same spot. Its pair with the player is due in the same tick, so it
  // shows whether the remaining pairs are checked again before their hooks are called.
  make("other", {0.2f, 0}, [](Entity& e) {
    auto& c = e.addComponent<BoxCollider>();
    c.isTrigger = true;
    e.addComponent<HookLog>();
  });
  bodyBox("player", {0, 0}, {1, 1}, BodyType::Kinematic);
  game.frame(kStep);
  // The zone switched the player off in its enter hook: the player hears nothing, and its
  // pair with the other zone ends unheard.
  EXPECT_EQ(count("enter:zone:player"), 1);
  EXPECT_EQ(count("enter:player:zone"), 0);
  EXPECT_EQ(count("enter:other:player"), 0);
  EXPECT_EQ(count("enter:player:other"), 0);
  game.runFrames(2, kStep);
  // Still one line after two more frames: no stay and no late exit follows.
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(World2DTest, ContactHooksForFallingAndForKinematicBodies) {
  box("floor", {0, -0.5f}, {40, 1});
  game.findByName("floor")->addComponent<HookLog>();
  Entity& crate = bodyBox("crate", {0, 2}, {1, 1}, BodyType::Dynamic);
  // Two seconds are enough for the crate to fall and settle. The contact has to hold while it
  // rests, hence a single enter and no exit.
  game.runFrames(120, kStep);
  EXPECT_EQ(count("contact:crate:floor"), 1);
  EXPECT_EQ(count("contact:floor:crate"), 1);
  EXPECT_EQ(count("uncontact:crate:floor"), 0);
  // Normals point from the hearing side to the other.
  EXPECT_NEAR(HookLog::normals["crate:floor"].y, -1.0f, 1e-4f);
  // The crate looks down at the floor, so its normal has y = -1. The floor hears the same contact
  // with y = +1.
  EXPECT_NEAR(HookLog::normals["floor:crate"].y, 1.0f, 1e-4f);

  // Box2D makes no contact between a kinematic body and a static one: the host does.
  Entity& walker = bodyBox("walker", {10, 3}, {1, 1}, BodyType::Kinematic);
  game.frame(kStep);
  EXPECT_EQ(count("contact:walker:floor"), 0);
  // The walker's underside is then at 0.5 - 0.5 = 0, level with the floor's top: sides that touch
  // without overlapping count as a contact.
  walker.setPosition({10, 0.5f, 0});  // standing exactly on the floor
  game.frame(kStep);
  EXPECT_EQ(count("contact:walker:floor"), 1);
  EXPECT_NEAR(HookLog::normals["walker:floor"].y, -1.0f, 1e-4f);
  EXPECT_NEAR(HookLog::normals["floor:walker"].y, 1.0f, 1e-4f);
  walker.setPosition({10, 2, 0});
  // Lifted by 1.5, the walker no longer touches, and both sides are told.
  game.frame(kStep);
  EXPECT_EQ(count("uncontact:walker:floor"), 1);
  EXPECT_EQ(count("uncontact:floor:walker"), 1);
  (void)crate;
}

TEST_F(World2DTest, HookOrderIsFixedByJoinOrder) {
  // Builds a whole new game for each run, so the order in which the zones are created is the only
  // difference between runs.
  auto run = [&](bool reversed) {
    Game g(Project::defaults());
    World2D& p = g.addSystem(std::make_unique<World2D>());
    (void)p;
    std::vector<std::string> lines;
    // Sends the hooks of this run to a local vector in place of the fixture's log.
    HookLog::log = &lines;
    auto zone = [&](const char* name, float x) {
      Entity& e = g.createEntity(name);
      e.setActive(false);
      e.setPosition({x, 0, 0});
      auto& c = e.addComponent<BoxCollider>();
      // The zones are 3 wide and centred at -0.5 and 0.5, so both cover the player at the origin.
      c.size = {3, 3};
      c.isTrigger = true;
      e.addComponent<HookLog>();
      e.setActive(true);
    };
    if (reversed) {
      zone("b", 0.5f);
      zone("a", -0.5f);
    } else {
      zone("a", -0.5f);
      zone("b", 0.5f);
    }
    Entity& pl = g.createEntity("player");
    pl.setActive(false);
    pl.addComponent<BoxCollider>();
    pl.addComponent<Body2D>().bodyType = BodyType::Kinematic;
    pl.addComponent<HookLog>();
    pl.setActive(true);
    g.frame(kStep);
    // Points the hooks back at the fixture's log before the local vector goes away.
    HookLog::log = &log;
    return lines;
  };
  std::vector<std::string> one = run(false), again = run(false), other = run(true);
  EXPECT_EQ(one, again);
  // Two zones meet one player and both sides of each pair hear it, which makes four lines after
  // one frame.
  ASSERT_EQ(one.size(), 4u);
  EXPECT_EQ(one[0], "enter:a:player");
  EXPECT_EQ(other[0], "enter:b:player");  // the zone that joined first comes first
}

// --- settings --------------------------------------------------------------------------

TEST(World2DSettings, ReadFromTheProjectFileWithClearErrors) {
  Project p = Project::defaults("/tmp/skokan-physics-test");
  p.raw = Json::parse(R"({"physics": {"gravity": [0, -20], "raysStartInColliders": false}})");
  World2D ok(p);
  EXPECT_EQ(ok.gravity, Vec2(0, -20));
  EXPECT_FALSE(ok.raysStartInColliders);
  // This setting is not in the JSON, so it keeps its default.
  EXPECT_TRUE(ok.raysHitTriggers);

  struct Case {
    const char* json;
    // The dotted path of the bad setting, which the error has to mention.
    const char* where;
  };
  const Case cases[] = {{R"({"physics": {"gravity": 3}})", "physics.gravity"},
                        {R"({"physics": {"gravity": [1, "x"]}})", "physics.gravity"},
                        {R"({"physics": {"raysStartInColliders": 1}})", "physics.raysStartInColliders"},
                        {R"({"physics": {"velocityIterations": 0}})", "physics.velocityIterations"}};
  for (const Case& c : cases) {
    p.raw = Json::parse(c.json);
    try {
      // The settings are read in the constructor, so a bad one throws here and no world is made.
      World2D bad(p);
      ADD_FAILURE() << c.json;
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
      // The message has to name the file as well as the setting.
      EXPECT_NE(std::string(e.what()).find("project.json"), std::string::npos) << e.what();
    }
  }
}

TEST(World2DScene, CollidersAndBodiesFromSceneData) {
  testsupport::TempDir tmp("physics-scene");
  const std::string dir = tmp.string();
  std::filesystem::create_directories(dir + "/scenes");
  // Eight names come before "Ground", so it is layer 8, which the ray below asks for. The unnamed
  // stream closes at the end of the statement, so the file is complete before it is loaded.
  std::ofstream(dir + "/project.json")
      << R"({"format": 1, "layers": ["Default", "", "", "", "", "", "", "", "Ground"]})";
  std::ofstream(dir + "/scenes/S.json") << R"({"format": 1, "entities": [
    {"name": "floor", "layer": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1]}]},
    {"name": "ramp", "position": [20, 0, 0], "rotation": 45, "components": [{"type": "BoxCollider", "size": [2, 2]}]},
    {"name": "crate", "position": [0, 3, 0], "components": [
      {"type": "CircleCollider", "radius": 0.5, "isTrigger": false, "offset": [0, 0]},
      {"type": "Body2D", "bodyType": "kinematic", "mass": 3, "gravityScale": 0.5, "freezeRotation": true}]}]})";
  Game g(Project::load(dir));
  World2D& p = g.addSystem(std::make_unique<World2D>(g.project()));
  g.loadSceneNow("S");
  // One collider for each entity. The crate's Body2D is not counted.
  EXPECT_EQ(p.colliderCount(), 3);
  Body2D* b = g.findByName("crate")->findComponent<Body2D>();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->bodyType, BodyType::Kinematic);
  EXPECT_EQ(b->mass, 3);
  EXPECT_TRUE(b->freezeRotation);
  // The floor's top is at y = 0, 2 below the origin. Finding it with the mask for layer 8 shows
  // that the name "Ground" was turned into its number.
  EXPECT_NEAR(p.raycast({0, 2}, {0, -1}, kInf, LayerMask::of(8)).distance, 2.0f, 1e-4f);
  // Turned by 45 degrees, the ramp stands on a corner with its peak at x = 20. The ray at 20.3
  // misses the peak and meets the face on its right.
  EXPECT_NEAR(angle(p.raycast({20.3f, 5}, {0, -1}, kInf, LayerMask::all()).normal, {0, 1}), 45.0f, 1e-3f);

  std::ofstream(dir + "/scenes/Bad.json") << R"({"format": 1, "entities": [
    {"name": "x", "components": [{"type": "Body2D", "bodyType": "floaty"}]}]})";
  try {
    g.loadSceneNow("Bad");
    ADD_FAILURE();
  } catch (const LoadError& e) {
    // The error has to quote the word it did not understand, so that it can be found in the scene.
    EXPECT_NE(std::string(e.what()).find("floaty"), std::string::npos) << e.what();
  }
}

}  // namespace
