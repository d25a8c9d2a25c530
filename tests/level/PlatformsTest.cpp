// The planks that shuttle, swing, sink, fall, break, vanish and carry the player, against real
// Box2D, with the game's project settings and templates.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "flow/ManagerNummers.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/physics/Body2D.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/World2D.h"
#include "host/render/TextLabel.h"
#include "level/platforms/DisableEnableCollider.h"
#include "level/platforms/MovePlatformCross.h"
#include "level/platforms/MovingPlatfrom.h"
#include "level/platforms/PlatformContactToDown.h"
#include "level/platforms/PlatformDown.h"
#include "level/platforms/PlayerMoveWithPlayer.h"
#include "level/platforms/brokenPlatform_A.h"
#include "level/platforms/brokenPlatform_B.h"
#include "movement/Player.h"

using host::Vec2;
using host::Vec3;

// Reads two MovePlatformCross fields for the tests below. It sits outside the unnamed namespace on
// purpose: declared inside, it would be a different type from the global PlatformsProbe that
// another header can name.
class PlatformsProbe {
 public:
  static float startUp(const MovePlatformCross& m) { return m.startmoveSpeedUp; }
  static float startDown(const MovePlatformCross& m) { return m.startmoveSpeedDown; }
};

namespace {

// One step of the game clock. Every frame count below converts through it: 60 frames are one
// second, and a speed of 4 moves 4/60 of a unit a frame.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kGround = 8;
constexpr int kPlayer = 10;

// A game with the real project settings and 2D physics but no scene loaded: a test places what it
// needs, then steps time with run(). The game owns the entities, so references and pointers to
// them are good only while this World lives and the entity has not been destroyed.
class World {
 public:
  World() : game(host::Project::load(SKOKAN_ASSETS_DIR)) {
    game.addSystem(std::make_unique<host::World2D>(game.project()));
    // Made first, so the counters exist before any platform is switched on and looks for them.
    counters = &make("Counters", {}, [](host::Entity& e) { e.addComponent<ManagerNummers>().live = 5; });
  }

  /// An entity built inactive by `build` (so authored values are set before its hooks run),
  /// then switched on.
  host::Entity& make(const std::string& name, Vec3 at, const std::function<void(host::Entity&)>& build,
                     host::Entity* parent = nullptr) {
    host::Entity& e = game.createEntity(name);
    e.setActive(false);
    // The parent comes before the position, so `at` is read in the parent's space; the zone below
    // relies on this.
    if (parent) e.setParent(parent, false);
    e.setLocalPosition(at);
    build(e);
    // Runs after `build`, so an entity that `build` switched off is on again here. A test that
    // wants it inactive must switch it off after make() returns.
    e.setActive(true);
    return e;
  }

  host::Entity& point(const std::string& name, Vec3 at) {
    return make(name, at, [](host::Entity&) {});
  }

  /// A solid plank on the ground layer, kinematic so its own hooks hear the player.
  host::Entity& plank(const std::string& name, Vec3 at, Vec2 size = {3, 0.5f}) {
    return make(name, at, [&](host::Entity& e) {
      e.setLayer(kGround);
      e.addComponent<host::Body2D>().bodyType = host::BodyType::Kinematic;
      e.addComponent<host::BoxCollider>().size = size;
    });
  }

  /// A trigger zone on the default layer, a child of `owner`, `height` tall above its top.
  host::Entity& zone(host::Entity& owner, float height = 0.4f) {
    // The 0.25 is half the default plank height of 0.5, so a 0.4 zone spans 0.25 to 0.65 above the
    // plank's centre. A plank of another height would need another offset. As a child, the zone
    // travels with the plank.
    return make(
        "Zone", {0, 0.25f + height / 2, 0},
        [&](host::Entity& e) {
          auto& box = e.addComponent<host::BoxCollider>();
          box.size = {2.8f, height};
          box.isTrigger = true;
        },
        &owner);
  }

  /// The player: a kinematic box tagged "Player", moved by the tests. With `withPlayer`, it
  /// carries a switched-off Player component for those that read its jump flag.
  host::Entity& hopper(Vec3 at, bool withPlayer = false) {
    host::Entity& h = make("Hopper", at, [&](host::Entity& e) {
      e.setTag("Player");
      e.setLayer(kPlayer);
      e.addComponent<host::Body2D>().bodyType = host::BodyType::Kinematic;
      // Half the height is 0.4, so a hopper standing on a default plank has its centre 0.25 + 0.4
      // = 0.65 above the plank's centre. The tests place it by that sum.
      e.addComponent<host::BoxCollider>().size = {0.7f, 0.8f};
      if (withPlayer) {
        auto& label = make("Label", {}, [](host::Entity& l) { l.addComponent<host::TextLabel>(); });
        auto& p = e.addComponent<Player>();
        // Both score texts share one label; it is set here, inside the build, so the references
        // are filled before the player's on-create runs.
        p.ScoreTextA = p.ScoreTextB = label.findComponent<host::TextLabel>();
        p.setEnabled(false);
      }
    });
    h.setPosition(at);  // the player's on-create puts it at the run's start point
    return h;
  }

  void run(int frames) { game.runFrames(frames, kDt); }
  double now() const { return game.time().time; }

  host::Game game;
  host::Entity* counters = nullptr;
};

// --- MovePlatformCross ------------------------------------------------------------------------

struct Shuttle {
  host::Entity* moved;
  MovePlatformCross* mover;
};

// Builds the two end points and the plank before the owner, so the mover's references are set when
// its hooks run. `set` is called last and can override anything set here. The plank is not a child
// of the owner; it moves only because the mover refers to it.
Shuttle shuttle(World& w, Vec3 end, const std::function<void(MovePlatformCross&)>& set = {}) {
  host::Entity& start = w.point("Start", {0, 0, 0});
  host::Entity& stop = w.point("End", end);
  host::Entity& moved = w.plank("Plank", {0, 0, 0});
  host::Entity& owner = w.make("Shuttle", {}, [&](host::Entity& e) {
    auto& m = e.addComponent<MovePlatformCross>();
    m.objectToMove = &moved;
    m.startPoint = &start;
    m.endPoint = &stop;
    if (set) set(m);
  });
  return {&moved, owner.findComponent<MovePlatformCross>()};
}

TEST(MovePlatformCross, SpeedsEachWayAndTheDifficultySpeedUp) {
  struct Case {
    bool enemy;
    float difficult;
    float expected;  // each way
  };
  // The difficulty is added to the base speed of 4 only when Enemy is set: 4 + 1.5 = 5.5. With the
  // flag off the 1.5 is ignored, and with a difficulty of 0 the flag changes nothing.
  const Case cases[] = {{false, 0, 4}, {false, 1.5f, 4}, {true, 1.5f, 5.5f}, {true, 0, 4}};
  for (const Case& c : cases) {
    World w;
    // Must be set before the shuttle is built: the speeds are checked below before any frame has
    // run, so the mover has read the difficulty by the time it is switched on.
    w.counters->findComponent<ManagerNummers>()->difficult = c.difficult;
    Shuttle s = shuttle(w, {20, 0, 0}, [&](MovePlatformCross& m) { m.Enemy = c.enemy; });
    EXPECT_FLOAT_EQ(s.mover->moveSpeedUp, c.expected);
    EXPECT_FLOAT_EQ(s.mover->moveSpeedDown, c.expected);
    EXPECT_FLOAT_EQ(s.mover->moveSpeed, c.expected);
    // The stored starting speeds stay at 4 even when the speeds in use become 5.5.
    EXPECT_FLOAT_EQ(PlatformsProbe::startUp(*s.mover), 4);
    EXPECT_FLOAT_EQ(PlatformsProbe::startDown(*s.mover), 4);
    // The end point is 20 units away, so even the fastest case is still on its way out after one
    // second and the distance equals the speed.
    w.run(60);
    EXPECT_NEAR(s.moved->position().x, c.expected, 1e-3f) << "one second out";
    EXPECT_EQ(w.game.faultCount(), 0);
  }
}

TEST(MovePlatformCross, ReturnsAtItsOwnSpeedAndShuttlesForEver) {
  World w;
  // 1.83 units: 28 steps out at 4 a second (the last one short), 110 back at 1 a second.
  Shuttle s = shuttle(w, {1.83f, 0, 0}, [](MovePlatformCross& m) {
    m.moveSpeedUp = 4;
    m.moveSpeedDown = 1;
  });
  w.run(28);
  EXPECT_FLOAT_EQ(s.moved->position().x, 1.83f);
  // The speed for the way back is already in place in the step that arrives; the next step uses
  // it.
  EXPECT_FLOAT_EQ(s.mover->moveSpeed, 1);
  w.run(60);
  EXPECT_NEAR(s.moved->position().x, 0.83f, 1e-3f);
  // 60 + 50 = 110 steps back. The last one is short as well, so the plank lands on 0 exactly and
  // does not pass it.
  w.run(50);
  EXPECT_FLOAT_EQ(s.moved->position().x, 0);
  EXPECT_FLOAT_EQ(s.mover->moveSpeed, 4);
  w.run(28);
  EXPECT_FLOAT_EQ(s.moved->position().x, 1.83f);
}

// Follows the plank's own right and up axes through one trip out and back. The turn is made on
// arrival at the far end and undone on arrival at the start, so turns do not add up from trip to
// trip.
TEST(MovePlatformCross, TurnsAtEachEndAsItsFlagsSay) {
  struct Case {
    bool rotat180, rotathorizontal;
    Vec3 right, up;  // at the far end; back at the start both are as they were
  };
  const Case cases[] = {
      {false, false, {1, 0, 0}, {0, 1, 0}},
      {false, true, {-1, 0, 0}, {0, 1, 0}},  // turned around
      {true, false, {1, 0, 0}, {0, -1, 0}},  // upside down
      {true, true, {-1, 0, 0}, {0, -1, 0}},  // both: a half turn about z
  };
  for (const Case& c : cases) {
    World w;
    Shuttle s = shuttle(w, {0.9f, 0, 0}, [&](MovePlatformCross& m) {
      m.Rotat180 = c.rotat180;
      m.Rotathorizontal = c.rotathorizontal;
    });
    // Turning leaves small rounding errors in the axes, so they are compared by distance and not
    // for equality.
    auto near = [](Vec3 a, Vec3 b) { return glm::distance(a, b) < 1e-4f; };
    w.run(14);  // 0.9 units at 4 a second: arrived in the 14th step
    EXPECT_TRUE(near(s.moved->right(), c.right) && near(s.moved->up(), c.up))
        << c.rotat180 << c.rotathorizontal << " at the end";
    w.run(14);
    EXPECT_FLOAT_EQ(s.moved->position().x, 0);
    EXPECT_TRUE(near(s.moved->right(), {1, 0, 0}) && near(s.moved->up(), {0, 1, 0}))
        << c.rotat180 << c.rotathorizontal << " back at the start";
  }
}

// --- MovingPlatfrom -------------------------------------------------------------------------

TEST(MovingPlatfrom, SwingsInItsBandWhenItsZAxisPointsAlongX) {
  // The band is 1.5 to either side of the start at x = 10, so 8.5 to 11.5. Ten seconds at 2 a
  // second is 20 units of travel, enough for about three full swings of 6 units.
  World w;
  host::Entity& swing = w.make("Swing", {10, 1, 0}, [](host::Entity& e) {
    // The platform moves along its own z axis; this quarter turn about y lays that axis along
    // world x, where the band is measured.
    e.setLocalEulerAngles({0, 90, 0});
    auto& m = e.addComponent<MovingPlatfrom>();
    m.speed = 2;
    m.maxDistance = 1.5f;
  });
  const MovingPlatfrom& m = *swing.findComponent<MovingPlatfrom>();
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 600; ++i) {
    w.run(1);
    lo = std::min(lo, swing.position().x);
    hi = std::max(hi, swing.position().x);
  }
  EXPECT_FLOAT_EQ(m.firstPosX, 10);
  const float frame = 2 * kDt;  // it overshoots by up to one frame's travel
  // The platform turns only after it has passed the edge, so the extremes lie beyond the band, but
  // by no more than one frame's 2/60 = 0.033.
  EXPECT_GT(hi, 11.5f);
  EXPECT_LE(hi, 11.5f + frame + 1e-4f);
  EXPECT_LT(lo, 8.5f);
  EXPECT_GE(lo, 8.5f - frame - 1e-4f);
}

// Without the quarter turn the travel is along world z. The band looks at x alone, which stays at
// 10, so no edge is reached and the direction flag never flips.
TEST(MovingPlatfrom, DriftsForEverWhenItsZAxisHasNoX) {
  World w;
  host::Entity& drift = w.make("Drift", {10, 1, 0}, [](host::Entity& e) {
    auto& m = e.addComponent<MovingPlatfrom>();
    m.speed = 2;
    m.maxDistance = 1.5f;
  });
  w.run(300);
  EXPECT_FLOAT_EQ(drift.position().x, 10);
  EXPECT_NEAR(drift.position().z, 10, 0.05f);  // five seconds at 2 a second, away from the camera
  EXPECT_TRUE(drift.findComponent<MovingPlatfrom>()->moveToRight);
}

// --- PlatformContactToDown ----------------------------------------------------------------------

TEST(PlatformContactToDown, SinksUnderThePlayerFreezesForAJumpAndRisesBack) {
  World w;
  // For this platform startPoint is the low end it sinks to and endPoint the high end it rises to.
  host::Entity& low = w.point("Low", {0, -2, 0});
  host::Entity& high = w.point("High", {0, 0, 0});
  host::Entity& plank = w.plank("Sinking", {0, 0, 0});
  auto& sink = plank.addComponent<PlatformContactToDown>();
  sink.startPoint = &low;
  sink.endPoint = &high;
  sink.moveSpeedDown = 1;
  sink.moveSpeedUp = 2;
  w.zone(plank);
  host::Entity& hopper = w.hopper({5, 5, 0}, true);
  Player& player = *hopper.findComponent<Player>();
  w.run(30);
  EXPECT_EQ(plank.position().y, 0);  // nobody on it: stays up
  EXPECT_FLOAT_EQ(sink.moveSpeed, 2);

  // The hopper is made a child by hand so that it goes down with the plank and stays in the zone.
  // Left behind at a fixed height, it would soon be out of the zone and the plank would turn back.
  hopper.setParent(&plank, false);  // riding it, standing in its zone
  hopper.setLocalPosition({0, 0.25f + 0.4f, 0});
  w.run(31);
  // The tolerance is just over one step of 1/60, which leaves room for the frame in which the
  // touch is noticed.
  EXPECT_NEAR(plank.position().y, -0.5f, 0.02f);  // 1 a second for about half a second

  // The player is still in the zone, but its jump flag stops the sinking. The plank does not rise
  // either, hence the exact comparison below.
  player.jump = true;
  const float frozenAt = plank.position().y;
  w.run(30);
  EXPECT_EQ(plank.position().y, frozenAt);

  player.jump = false;
  // Five seconds at 1 a second is far more than the 1.5 units left, so this shows the stop at the
  // low point.
  w.run(300);
  EXPECT_FLOAT_EQ(plank.position().y, -2);  // down at its low point and no further

  hopper.setParent(nullptr);
  hopper.setPosition({5, 5, 0});  // gone
  // Half a second at 2 a second lifts it from -2 to -1, give or take one step of 0.033. The 60
  // frames after that could cover 2 units, but only 1 is left, so it stops at 0.
  w.run(30);
  EXPECT_NEAR(plank.position().y, -1, 0.04f);  // rising at 2 a second
  w.run(60);
  EXPECT_FLOAT_EQ(plank.position().y, 0);
  EXPECT_EQ(w.game.faultCount(), 0);
}

TEST(PlatformContactToDown, APlayerSwitchedOffOnItIsGoneAndThePlankRisesBack) {
  // The level end switches the player off while it may stand on the plank.
  World w;
  host::Entity& low = w.point("Low", {0, -2, 0});
  host::Entity& high = w.point("High", {0, 0, 0});
  host::Entity& plank = w.plank("Sinking", {0, 0, 0});
  auto& sink = plank.addComponent<PlatformContactToDown>();
  sink.startPoint = &low;
  sink.endPoint = &high;
  sink.moveSpeedDown = 1;
  sink.moveSpeedUp = 2;
  w.zone(plank);
  host::Entity& hopper = w.hopper({5, 5, 0}, true);
  hopper.setParent(&plank, false);
  hopper.setLocalPosition({0, 0.25f + 0.4f, 0});
  w.run(60);
  // Without this guard a plank that never sank would also pass the check for 0 at the end.
  ASSERT_LT(plank.position().y, -0.9f);

  // The hopper is not moved out of the zone: being switched off must by itself count as having
  // left.
  hopper.setActive(false);
  w.run(120);
  EXPECT_FLOAT_EQ(plank.position().y, 0);
  EXPECT_EQ(w.game.faultCount(), 0);
}

TEST(PlatformContactToDown, WithoutAPlayerInTheSceneEachTickIsAReportedFaultAndThePlankStays) {
  // Half way down, with nothing in the scene that could be the player (the level is made wrong):
  // no rising as if the player had left, no sinking either.
  World w;
  host::Entity& low = w.point("Low", {0, -2, 0});
  host::Entity& high = w.point("High", {0, 0, 0});
  // Starting at -1, between the two ends, makes a move in either direction visible.
  host::Entity& plank = w.plank("Sinking", {0, -1, 0});
  auto& sink = plank.addComponent<PlatformContactToDown>();
  sink.startPoint = &low;
  sink.endPoint = &high;
  w.zone(plank);
  // The log outlives a single World, so messages from earlier tests are removed before the text is
  // searched.
  host::Log::clear();
  w.run(1);
  EXPECT_EQ(w.game.faultCount(), 1);
  EXPECT_TRUE(host::Log::contains("finds no Player"));
  EXPECT_TRUE(host::Log::contains("Sinking"));
  EXPECT_EQ(plank.position().y, -1);
  w.run(29);
  EXPECT_EQ(w.game.faultCount(), 30);  // one a tick, and the game goes on
  EXPECT_EQ(plank.position().y, -1);
}

// --- PlatformDown -------------------------------------------------------------------------------

TEST(PlatformDown, HeldUntilTouchedThenFallsForGood) {
  World w;
  // Not made with plank(), whose kinematic body would ignore gravity. Here the three freezes alone
  // hold the plank up, and clearing them lets it fall.
  host::Entity& plank = w.make("Falling", {0, 3, 0}, [](host::Entity& e) {
    e.setLayer(kGround);
    auto& b = e.addComponent<host::Body2D>();
    b.freezeX = b.freezeY = b.freezeRotation = true;
    e.addComponent<host::BoxCollider>().size = {3, 0.5f};
  });
  auto& down = plank.addComponent<PlatformDown>();
  down.rigid = plank.findComponent<host::Body2D>();
  w.zone(plank);
  host::Entity& hopper = w.hopper({8, 3, 0});
  w.run(60);
  EXPECT_NEAR(plank.position().y, 3, 1e-4f);

  // The hopper's lower edge is at 3.7 - 0.4 = 3.3, which is 0.05 clear of the plank's top at 3.25
  // and well inside the zone, which reaches 3.65. Only the zone is touched.
  hopper.setPosition({0, 3.25f + 0.45f, 0});  // into its zone, just above the plank
  w.run(2);
  hopper.setPosition({8, 3, 0});  // and away again
  const float before = plank.position().y;
  w.run(30);
  EXPECT_LT(plank.position().y, before - 0.5f);  // half a second of free fall is about 1.2
  EXPECT_FALSE(down.rigid->freezeX || down.rigid->freezeY || down.rigid->freezeRotation);
  EXPECT_EQ(w.game.faultCount(), 0);
}

// --- brokenPlatform_A, brokenPlatform_B -----------------------------------------------------------

TEST(brokenPlatform_B, ALaterTouchRearmsTheDeadline) {
  World w;
  host::Entity& plank = w.plank("Vanishing", {0, 0, 0});
  plank.addComponent<brokenPlatform_B>().flipTime = 1;
  w.zone(plank);
  host::Entity& hopper = w.hopper({8, 0, 0});
  const host::Vec3 in{0, 0.7f, 0}, out{8, 0, 0};
  // Steps whole frames until the clock reaches t. The small margin keeps rounding in the summed
  // time from adding an extra frame when the clock is already there.
  auto runTo = [&](double t) {
    while (w.now() + 1e-6 < t) w.run(1);
  };
  // Looks the plank up by name, since the `plank` reference is no longer valid once the plank has
  // been destroyed.
  auto alive = [&] { return w.game.findByName("Vanishing") != nullptr; };

  runTo(10 - kDt);
  hopper.setPosition(in);
  w.run(1);  // touched at 10
  // The hopper has to leave before it can enter again; staying inside would give no second touch.
  // Leaving does not cancel the deadline.
  hopper.setPosition(out);
  runTo(10.5 - kDt);
  hopper.setPosition(in);
  w.run(1);  // touched again at 10.5
  hopper.setPosition(out);
  runTo(11.45);
  EXPECT_TRUE(alive()) << "the first deadline, 11, was replaced";
  runTo(11.49);
  EXPECT_TRUE(alive());
  // The first touch set the deadline to 10 + 1 = 11, the second to 10.5 + 1 = 11.5. The extra one
  // and a half frames keep this check off the frame boundary.
  runTo(11.5 + 1.5 * kDt);
  EXPECT_FALSE(alive()) << "gone in the first frame after 11.5";
}

TEST(brokenPlatform_A, BreaksIntoItsPiecesOnlyWhenItHasThem) {
  for (bool withPieces : {false, true}) {
    World w;
    host::Entity& pieces = w.make("Pieces", {0, 0, 0}, [](host::Entity& e) { e.setActive(false); });
    // Needed although the build already did it, because make() switches the entity on as its last
    // step.
    pieces.setActive(false);
    host::Entity& plank = w.plank("Crumbling", {0, 0, 0});
    auto& broken = plank.addComponent<brokenPlatform_A>();
    broken.flipTime = 0.5f;
    if (withPieces) broken.BroksPlatform = &pieces;
    w.zone(plank);
    host::Entity& hopper = w.hopper({0, 0.65f, 0});
    // 25 frames are about 0.42 s, short of the 0.5 s in flipTime. The hopper then leaves, and the
    // plank with pieces still breaks; the one without stays for the full three seconds and reports
    // no fault.
    w.run(25);
    EXPECT_NE(w.game.findByName("Crumbling"), nullptr) << "not yet";
    hopper.setPosition({8, 0, 0});
    w.run(180);
    EXPECT_EQ(w.game.findByName("Crumbling") == nullptr, withPieces);
    EXPECT_EQ(pieces.activeSelf(), withPieces);
    EXPECT_EQ(w.game.faultCount(), 0);
  }
}

// A plank that is destroyed or switched off while the hopper is its child would take the hopper
// with it. All three ways of going must first release the hopper, leaving it active and at the
// same world position.
TEST(BreakingPlatforms, LetThePlayerGoBeforeTheyGo) {
  enum Kind { A, B, Switched };
  for (Kind kind : {A, B, Switched}) {
    World w;
    host::Entity& pieces = w.make("Pieces", {}, [](host::Entity&) {});
    pieces.setActive(false);
    host::Entity* zoneOwner = nullptr;
    host::Entity& plank = w.plank("Plank", {2, 1, 0});
    if (kind == A) {
      auto& b = plank.addComponent<brokenPlatform_A>();
      b.flipTime = 0.2f;
      b.BroksPlatform = &pieces;
      zoneOwner = &plank;
    } else if (kind == B) {
      plank.addComponent<brokenPlatform_B>().flipTime = 0.2f;
      zoneOwner = &plank;
    } else {
      // A zone around the plank keeps it there; the hopper leaving the zone switches it off.
      zoneOwner = &w.make("Bridge Zone", {2, 1, 0}, [&](host::Entity& e) {
        auto& box = e.addComponent<host::BoxCollider>();
        box.size = {3, 2};
        box.isTrigger = true;
        e.addComponent<DisableEnableCollider>().EnebleDisableObject = &plank;
      });
    }
    if (kind != Switched) w.zone(*zoneOwner);
    host::Entity& hopper = w.hopper({2, 1.65f, 0});
    // Two frames let the zone notice the hopper. In the Switched case this also has the plank
    // active before the hopper is attached to it.
    w.run(2);
    hopper.setParent(&plank, true);                    // carried as its child
    // The zone covers y from 0 to 2. Lifting the plank by 3 puts the hopper at 4.65, out of the
    // zone while still attached. The position is recorded after this lift, so the lift does not
    // count as drift.
    if (kind == Switched) plank.translate({0, 3, 0});  // the plank carries the hopper out of the zone
    const Vec3 before = hopper.position();
    w.run(30);
    // Searched by name and asserted first: had the hopper been destroyed with the plank, the
    // checks below would use a dangling reference.
    ASSERT_NE(w.game.findByName("Hopper"), nullptr) << kind;
    EXPECT_TRUE(hopper.activeInHierarchy()) << kind;
    EXPECT_EQ(hopper.parent(), nullptr) << kind;
    EXPECT_LT(glm::distance(hopper.position(), before), 1e-5f) << kind;
    if (kind == Switched) {
      EXPECT_FALSE(plank.activeSelf());
    } else {
      EXPECT_EQ(w.game.findByName("Plank"), nullptr) << kind;
    }
    EXPECT_EQ(w.game.faultCount(), 0) << kind;
  }
}

// --- PlayerMoveWithPlayer ---------------------------------------------------------------------

TEST(PlayerMoveWithPlayer, CarriesThePlayerAsItsChildKeepingItsPlaceAtBothEnds) {
  World w;
  host::Entity& plank = w.make("Carrier", {0, 0, 0}, [](host::Entity& e) {
    e.setLayer(kGround);
    // The uneven scale makes the parenting visible: a child that kept its local values would be
    // stretched to twice its width and shifted in x. To stay as it was in the world, its local x
    // must become 0.7 / 2 = 0.35.
    e.setLocalScale({2, 1, 1});
    e.addComponent<host::Body2D>().bodyType = host::BodyType::Kinematic;
    e.addComponent<host::BoxCollider>().size = {1.5f, 0.5f};
    e.addComponent<PlayerMoveWithPlayer>();
  });
  const Vec3 standing{0.7f, 0.25f + 0.4f, -2};  // touching the top face
  host::Entity& hopper = w.hopper(standing);
  w.run(1);
  ASSERT_EQ(hopper.parent(), &plank);
  EXPECT_LT(glm::distance(hopper.position(), standing), 1e-5f);
  EXPECT_LT(glm::distance(hopper.lossyScale(), Vec3(1, 1, 1)), 1e-5f);

  // Only the plank is moved; the hopper gets the same offset purely by being its child.
  plank.setPosition({1, 0.5f, 0});
  w.run(1);
  EXPECT_LT(glm::distance(hopper.position(), standing + Vec3(1, 0.5f, 0)), 1e-5f) << "carried";

  // One unit up breaks the contact, and within a frame the hopper is released where it is, with
  // its world scale still 1.
  const Vec3 jumped = hopper.position() + Vec3(0, 1, 0);
  hopper.setPosition(jumped);
  w.run(1);
  EXPECT_EQ(hopper.parent(), nullptr);
  EXPECT_LT(glm::distance(hopper.position(), jumped), 1e-5f);
  EXPECT_LT(glm::distance(hopper.lossyScale(), Vec3(1, 1, 1)), 1e-5f);
  EXPECT_EQ(w.game.faultCount(), 0);
}

// --- DisableEnableCollider ----------------------------------------------------------------------

TEST(DisableEnableCollider, TheObjectIsThereOnlyWhileThePlayerIsInside) {
  World w;
  host::Entity& bridge = w.plank("Bridge", {0, -0.25f, 0});
  w.make("Zone", {0, 1, 0}, [&](host::Entity& e) {
    auto& box = e.addComponent<host::BoxCollider>();
    box.size = {6, 3};
    box.isTrigger = true;
    e.addComponent<DisableEnableCollider>().EnebleDisableObject = &bridge;
  });
  host::Entity& hopper = w.hopper({10, 1, 0});
  // The hopper has never been inside, so no leaving event can have switched the bridge off; the
  // component does that by itself.
  w.run(30);
  EXPECT_FALSE(bridge.activeSelf()) << "inactive from the start";
  hopper.setPosition({0, 1, 0});
  w.run(2);
  EXPECT_TRUE(bridge.activeSelf());
  // Staying inside must keep the bridge on, not just the moment of entering.
  w.run(30);
  EXPECT_TRUE(bridge.activeSelf());
  hopper.setPosition({10, 1, 0});
  w.run(2);
  EXPECT_FALSE(bridge.activeSelf());
  EXPECT_EQ(w.game.faultCount(), 0);
}

// --- templates ----------------------------------------------------------------------------------

TEST(PlankTemplates, EachSpawnsAndRunsWithoutAFault) {
  for (const char* name : {"Plank_Waypoint", "Plank_Cross", "Plank_Swing", "Plank_Sinking", "Plank_Falling",
                           "Plank_Crumbling", "Plank_Vanishing", "Plank_Appearing"}) {
    World w;
    // Code that looks for the player finds one, as the sinking plank needs in order not to fault,
    // but at x = -20 it touches nothing. Planks that react to a touch must therefore still be
    // alive after two seconds.
    w.hopper({-20, 0, 0}, true);
    host::Entity& e = w.game.spawn(name, {0, 2, -2});
    w.run(120);
    EXPECT_EQ(w.game.faultCount(), 0) << name;
    EXPECT_TRUE(e.alive()) << name;
  }
}

}  // namespace
