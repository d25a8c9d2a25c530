// Bombs, missiles and barrels: speeds along the right axes, explosions where and when they
// belong (once per tick however many colliders meet), barrels spawned on the timer only while
// the player is in range and removed at the arena's end or on the player, things that miss
// every end zone removed far beyond the level, and effects that take themselves away on time.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LevelWorld.h"
#include "host/core/Entity.h"
#include "level/pickups/enemyRunEffect.h"
#include "level/projectiles/ActivZoneSudy.h"
#include "level/projectiles/LevelBounds.h"
#include "level/projectiles/Missile.h"
#include "level/projectiles/Sudy_Valej.h"

namespace {

using host::Json;
using leveltest::body;
using leveltest::box;
using leveltest::entity;
using leveltest::kDt;
using leveltest::Lab;
using leveltest::tagged;
using leveltest::volume;

// With no components of its own, the template does nothing to remove itself, so countNamed("Boom")
// is a running total of the explosions made.
const Json kBoom = {{"name", "Boom"}};  // the explosion: only counted here

// --- bombs -------------------------------------------------------------------------------

Json bomb(host::Vec3 at, float speed = 9.5f) {
  // The explosion is referred to by template name, so a Lab that holds this bomb must also
  // register "Boom".
  return tagged(
      entity("Bomb", at,
             Json::array({body("kinematic"), box({0.4f, 0.4f}, true), Json{{"type", "Bomb_Move"}, {"Speed", speed}},
                          Json{{"type", "Destroy_Bomb_kontakt"}, {"explosion", "Boom"}}})),
      "Enemy");
}

// One second is 60, 30 or 20 frames here, and the bomb must cover the same 9.5 units in each case.
// Contrast the missile, whose speed counts per frame.
TEST(Bomb, FliesLeftAtSpeedWhateverTheFrameRate) {
  for (float dt : {1.0f / 60, 1.0f / 30, 1.0f / 20}) {
    SCOPED_TRACE(dt);
    Lab lab(Json::array({bomb({0, 100, 3})}), {{"Boom", kBoom}});
    lab.seconds(1, dt);
    const host::Vec3 p = lab.named("Bomb").position();
    EXPECT_NEAR(p.x, -9.5f, 1e-3f);
    EXPECT_FLOAT_EQ(p.y, 100);
    EXPECT_FLOAT_EQ(p.z, 3);
  }
}

// The wall boxes span y 0 to 0.6 and -0.6 to 0, so the bomb, which spans -0.2 to 0.2, overlaps
// both. A handler that ran once per collider would leave two explosions.
TEST(Bomb, HittingAnythingMakesOneExplosionAndGoes) {
  // The wall is two boxes side by side: the bomb enters both in the same tick.
  Lab lab(Json::array({bomb({0, 0, 0}, 6), entity("Wall", {-3, 0.3f, 0}, Json::array({box({0.5f, 0.6f})})),
                       entity("Wall", {-3, -0.3f, 0}, Json::array({box({0.5f, 0.6f})}))}),
          {{"Boom", kBoom}});
  host::Vec3 last{};
  // The position is read before each frame because the bomb no longer exists after the one in
  // which it touches. The limit of 60 frames only stops the loop if nothing is ever hit: at 6
  // units a second it would take the bomb to x -6, well past the wall.
  for (int i = 0; i < 60 && lab.countNamed("Bomb"); ++i) {
    last = lab.named("Bomb").position();
    lab.frames(1);
  }
  EXPECT_EQ(lab.countNamed("Bomb"), 0);
  ASSERT_EQ(lab.countNamed("Boom"), 1);
  const host::Vec3 boom = lab.named("Boom").position();
  // One step is 6 / 60 = 0.1, so the explosion may lie at most a step from the last position seen.
  EXPECT_NEAR(boom.x, last.x, 0.11f);  // where the bomb was when it touched
  // The wall's near face is at -3 + 0.25 = -2.75 and the bomb's half width is 0.2, so contact
  // starts at x -2.55. A value above -2.4 would mean it exploded too early.
  EXPECT_LT(boom.x, -2.4f);
  EXPECT_EQ(lab.game->faultCount(), 0);
}

TEST(Bomb, ALauncherZoneTaggedSudyValejFlashesButKeepsTheBomb) {
  // Both zones cover the origin, so the bomb starts inside them and meets both at once.
  Json zone = tagged(entity("Launcher", {0, 0, 0}, Json::array({box({2, 2}, true)})), "SudyValej");
  Json zonePart = tagged(entity("Launcher Part", {0.2f, 0.1f, 0}, Json::array({box({1.5f, 1}, true)})), "SudyValej");
  Lab lab(Json::array({bomb({0, 0, 0}, 3), zone, zonePart}), {{"Boom", kBoom}});
  lab.frames(2);
  EXPECT_EQ(lab.countNamed("Bomb"), 1);
  EXPECT_EQ(lab.countNamed("Boom"), 1) << "two launcher colliders in one tick: one flash";
  // At 3 units a second the bomb is now near x -3.1, outside both zones, whose left edges are at
  // -1 and about -0.55. The checks below therefore also cover leaving: it makes no second flash
  // and does not remove the bomb.
  lab.seconds(1);
  EXPECT_EQ(lab.countNamed("Bomb"), 1);
  EXPECT_EQ(lab.countNamed("Boom"), 1);
}

// --- missiles ----------------------------------------------------------------------------

Json missile(host::Vec3 at, float yaw, float speed) {
  Json m = entity(
      "Missile", at,
      Json::array({Json{{"type", "Missile"}, {"speed", speed}, {"explision", "Boom"}}, volume({0.4f, 0.4f, 0.4f})}));
  // A yaw of 90 turns the forward axis from +z to +x, which is how the tests below send missiles
  // along x.
  m["rotation"] = {0, yaw, 0};
  return m;
}
// The block is thin along x but 2 units high and deep, so a missile flying along x near its centre
// cannot slip past it.
Json block3D(const std::string& name, host::Vec3 at, const std::string& tag = "Untagged") {
  return tagged(entity(name, at, Json::array({volume({0.5f, 2, 2})})), tag);
}

// The distance depends on the frame rate: the same 0.1 gives 6 units in 60 frames but 3 in 30.
// Scaling the speed by the frame time would break these cases.
TEST(Missile, FliesSpeedUnitsAFrameAlongItsForwardAxis) {
  struct Case {
    float yaw, dt, expectX, expectZ;
  } cases[] = {
      {90, 1.0f / 60, 6, 0},    // 0.1 a frame: 6 units a second at 60 frames a second
      {90, 1.0f / 30, 3, 0},    // and 3 at 30
      {-90, 1.0f / 60, -6, 0},  // facing -x
      {0, 1.0f / 60, 0, 6},     // unturned, it flies into the screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("yaw " + std::to_string(c.yaw) + " dt " + std::to_string(c.dt));
    Lab lab(Json::array({missile({0, 1, 0}, c.yaw, 0.1f)}), {{"Boom", kBoom}});
    lab.seconds(1, c.dt);
    const host::Vec3 p = lab.named("Missile").position();
    EXPECT_NEAR(p.x, c.expectX, 1e-3f);
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_NEAR(p.z, c.expectZ, 1e-3f);
  }
}

// The targets span y -0.5 to 1.5 and 0.5 to 2.5, so a missile at y 1 meets both together and must
// still explode once.
TEST(Missile, ARespawnEntityIsFlownThroughAnythingElseExplodesItOnce) {
  // Launcher ("Respawn") at x 1, then two blocks at x 4 that it meets in the same tick.
  Lab lab(Json::array({missile({0, 1, 0}, 90, 0.1f), block3D("Launcher", {1, 1, 0}, "Respawn"),
                       block3D("Target", {4, 0.5f, 0}), block3D("Target", {4, 1.5f, 0})}),
          {{"Boom", kBoom}});
  host::Vec3 last{};
  for (int i = 0; i < 120 && lab.countNamed("Missile"); ++i) {
    last = lab.named("Missile").position();
    lab.frames(1);
    // The launcher ends at x 1.25 and the missile's half size is 0.2, so the missile has cleared
    // it by 1.45. Checking up to x 3 covers entering, crossing and leaving, and stops before
    // contact with the targets at 4 - 0.25 - 0.2 = 3.55.
    if (last.x < 3) {
      EXPECT_EQ(lab.countNamed("Boom"), 0) << "not at the launcher, x " << last.x;
    }
  }
  EXPECT_EQ(lab.countNamed("Missile"), 0);
  ASSERT_EQ(lab.countNamed("Boom"), 1);
  host::Entity& boom = lab.named("Boom");
  EXPECT_NEAR(boom.position().x, last.x, 0.11f);
  EXPECT_GT(boom.position().x, 3.3f);
  EXPECT_FLOAT_EQ(boom.position().y, 1);
  const host::Quat q = boom.rotation();
  // A w of 1 means no turn at all; a copied yaw of 90 would give about 0.71.
  EXPECT_FLOAT_EQ(q.w, 1) << "the explosion is unrotated, whatever the missile's turn";
  EXPECT_EQ(lab.game->faultCount(), 0);
}

// --- barrels -------------------------------------------------------------------------------

/// A spawner zone at the origin (4 x 4) spawning "Barrel" at its spout; the player stands away.
Json spawnerScene(float targetTimes, bool withZoneSwitch = true) {
  // The order of the components matters: the fault tests below reach Sudy_Valej as index 1.
  // Likewise the spawner is entity 0 of the scene and the player entity 1.
  Json comps =
      Json::array({box({4, 4}, true),
                   Json{{"type", "Sudy_Valej"}, {"Sud", "Barrel"}, {"place", "Spout"}, {"targetTimes", targetTimes}}});
  if (withZoneSwitch) comps.push_back(Json{{"type", "ActivZoneSudy"}});
  return Json::array(
      {tagged(entity("Spawner", {0, 0, 0}, comps, Json::array({entity("Spout", {1, 1.5f, 0})})), "SudyValej"),
       leveltest::player({20, 0, 0})});
}
// Without gravity a spawned barrel stays at the spout, where it can be counted and its position
// checked. The body must remain component 0, because the lost-things test switches its gravity on
// by that index.
const Json kBarrel = {
    {"name", "Barrel"},
    {"components", Json::array({Json{{"type", "Body2D"}, {"bodyType", "dynamic"}, {"gravityScale", 0}},
                                Json{{"type", "CircleCollider"}, {"radius", 0.3}}, Json{{"type", "Destroy_Sud"}}})}};

// Returns the frames, counted from 1 for this call, in which the number of barrels rose. Barrels
// already present are not reported, a frame that adds several is listed once, and one that removes
// as many as it adds goes unnoticed.
std::vector<int> spawnFrames(Lab& lab, int n) {
  std::vector<int> at;
  int seen = lab.countNamed("Barrel");
  for (int i = 1; i <= n; ++i) {
    lab.frames(1);
    int now = lab.countNamed("Barrel");
    if (now > seen) at.push_back(i);
    seen = now;
  }
  return at;
}

TEST(Barrels, SpawnedOnTheTimerOnlyWhileThePlayerIsInRange) {
  Lab lab(spawnerScene(3), {{"Barrel", kBarrel}});
  // 300 frames are 5 s, longer than the 3 s period, so a timer that ran without the player would
  // show up here.
  EXPECT_TRUE(spawnFrames(lab, 300).empty()) << "nobody near";
  lab.place("Player", {0, 0, 0});
  EXPECT_TRUE(spawnFrames(lab, 120).empty()) << "2 s of the 3";
  lab.place("Player", {20, 0, 0});
  EXPECT_TRUE(spawnFrames(lab, 300).empty()) << "away: the countdown pauses";
  lab.place("Player", {0, 0, 0});
  // Of the 180 frames in a period, 120 were spent in range before the player left, so about 60
  // remain. Spawns are expected near frames 61, 241 and 421; the window of 425 frames takes in the
  // third and ends long before a fourth.
  auto at = spawnFrames(lab, 60 * 7 + 5);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 61, 1) << "1 more second of presence";
  EXPECT_NEAR(at[1] - at[0], 180, 1);
  EXPECT_NEAR(at[2] - at[1], 180, 1);
  // Each copy stands at the spout.
  lab.game->forEachEntity([&](host::Entity& e) {
    if (e.name() == "Barrel") {
      EXPECT_NEAR(e.position().x, 1, 1e-4f);
    }
  });
  EXPECT_EQ(lab.game->faultCount(), 0);
}

// The switch must follow the player within a single frame, both on entering and on leaving, and
// the spawner's own playerInside must agree with it.
TEST(Barrels, TheZoneSwitchesTheSpawnerWithThePlayer) {
  Lab lab(spawnerScene(3), {{"Barrel", kBarrel}});
  lab.frames(1);
  Sudy_Valej& spawner = lab.get<Sudy_Valej>("Spawner");
  EXPECT_FALSE(spawner.enabled());
  lab.place("Player", {0, 0, 0});
  lab.frames(1);
  EXPECT_TRUE(spawner.enabled());
  EXPECT_TRUE(spawner.playerInside());
  lab.place("Player", {20, 0, 0});
  lab.frames(1);
  EXPECT_FALSE(spawner.enabled());
  EXPECT_FALSE(spawner.playerInside());
}

// With a zero or negative period the countdown is due again each frame, so 10 frames give 10
// barrels, the first in the very frame the player arrives.
TEST(Barrels, TargetTimesZeroSpawnsOneEveryFrameInRange) {
  for (float t : {0.0f, -1.0f}) {
    Lab lab(spawnerScene(t), {{"Barrel", kBarrel}});
    lab.place("Player", {0, 0, 0});
    auto at = spawnFrames(lab, 10);
    EXPECT_EQ(at.size(), 10u) << t;
  }
}

TEST(Barrels, APlayerOfTwoCollidersStaysInRangeUntilBothLeave) {
  // The zone switch is left out so that only the spawner's own tracking of the player is tested.
  Json scene = spawnerScene(0.5f, false);
  scene[1]["children"] =
      Json::array({tagged(entity("Feet", {0, -0.6f, 0}, Json::array({box({0.4f, 0.2f})})), "Player")});
  Lab lab(scene, {{"Barrel", kBarrel}});
  lab.place("Player", {0, 0, 0});
  lab.frames(2);
  Sudy_Valej& spawner = lab.get<Sudy_Valej>("Spawner");
  ASSERT_TRUE(spawner.playerInside());
  // The zone's top edge is at y 2. The feet are centred at 2.4 - 0.6 = 1.8 and reach up to 1.9, so
  // they alone keep the player in range. Treating the first exit as the player leaving would fail
  // here.
  lab.place("Player", {0, 2.4f, 0});  // the body out of the zone, the feet still in
  lab.frames(2);
  EXPECT_TRUE(spawner.playerInside());
  lab.place("Player", {20, 0, 0});
  lab.frames(2);
  EXPECT_FALSE(spawner.playerInside());
}

TEST(Barrels, RemovedAtTheArenasEndOrOnThePlayerWithoutAnExplosion) {
  struct Case {
    const char* tag;
    bool removed;
  } cases[] = {{"DestroyArena", true}, {"Player", true}, {"Enemy", false}, {"Untagged", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    Json b = kBarrel;
    b["position"] = {0, 0, 0};
    Json other = tagged(entity("Other", {5, 0, 0}, Json::array({body("kinematic"), box({1, 1}, true)})), c.tag);
    // The barrel is placed directly in the scene, without a spawner. "Boom" is registered so that
    // an explosion, if one were made, could be counted.
    Lab lab(Json::array({b, other}), {{"Boom", kBoom}});
    lab.frames(3);
    EXPECT_EQ(lab.countNamed("Barrel"), 1);
    // Until now the other entity stood 5 units away, so whatever happens in the next two frames
    // comes from this contact. A centre at 0.2 lies well within the barrel's radius of 0.3.
    lab.place("Other", {0.2f, 0, 0});
    lab.frames(2);
    EXPECT_EQ(lab.countNamed("Barrel"), c.removed ? 0 : 1);
    EXPECT_EQ(lab.countNamed("Boom"), 0);
    EXPECT_EQ(lab.game->faultCount(), 0);
  }
}

TEST(Barrels, ASpawnerWithoutItsSpoutOrTemplateIsAReportedFault) {
  // A period of 0 makes a spawn due at once when the player is in range, so the missing reference
  // is used within the few frames run.
  Json noSpout = spawnerScene(0, false);
  noSpout[0]["components"][1]["place"] = nullptr;
  Json noTemplate = spawnerScene(0, false);
  noTemplate[0]["components"][1]["Sud"] = nullptr;
  for (const Json& scene : {noSpout, noTemplate}) {
    Lab lab(scene, {{"Barrel", kBarrel}});
    lab.place("Player", {0, 0, 0});
    lab.frames(3);
    EXPECT_GE(lab.game->faultCount(), 1);
    EXPECT_EQ(lab.countNamed("Barrel"), 0);
  }
  Json noSpawner = spawnerScene(0, true);
  // This leaves ActivZoneSudy on an entity with no Sudy_Valej to switch. Two frames must give
  // exactly one fault, so it is reported once and not repeated each frame.
  noSpawner[0]["components"].erase(1);
  Lab lab(noSpawner, {{"Barrel", kBarrel}});
  lab.frames(2);
  EXPECT_EQ(lab.game->faultCount(), 1);
}

// --- lost things ---------------------------------------------------------------------------

TEST(LostThings, WhatMissesEveryEndZoneIsRemovedFarBeyondTheLevel) {
  // The ground spans x -5 to 5 with its top at y 0. The kept barrel drops onto it, while the lost
  // one at x 20 falls past its edge. The bomb at y 3 and the missile at y 5 start clear of the
  // barrels and of each other, so no contact removes them early.
  Json fallingBarrel = kBarrel;
  fallingBarrel["components"][0]["gravityScale"] = 1;
  Json kept = fallingBarrel, lost = fallingBarrel;
  kept["name"] = "Kept Barrel";
  kept["position"] = {0, 2, 0};
  lost["position"] = {20, 2, 0};
  Lab lab(Json::array(
              {leveltest::ground({0, -0.5f, 0}, {10, 1}), kept, lost, bomb({0, 3, 0}), missile({0, 5, 0}, 90, 0.2f)}),
          {{"Boom", kBoom}});
  lab.frames(1);
  const host::Bounds level = LevelBounds::of(*lab.game).level();
  EXPECT_NEAR(level.min().x, -5, 1e-4f);
  // A top of 0 shows that barrels, bomb and missile, which all start higher, do not count as part
  // of the level. If they did, the bounds would stretch along with the very things meant to leave
  // them.
  EXPECT_NEAR(level.max().y, 0, 1e-4f);
  lab.seconds(1);
  EXPECT_EQ(lab.countNamed("Barrel"), 1) << "still falling, not far enough yet";
  // After one second the bomb is at x -9.5, already 4.5 beyond the level's edge, yet must still
  // exist: removal waits for a much greater distance.
  EXPECT_EQ(lab.countNamed("Bomb"), 1);
  lab.seconds(4);
  EXPECT_EQ(lab.countNamed("Barrel"), 0);
  EXPECT_EQ(lab.countNamed("Bomb"), 0);
  EXPECT_EQ(lab.countNamed("Missile"), 0);
  EXPECT_EQ(lab.countNamed("Kept Barrel"), 1) << "a barrel resting on the level stays";
  EXPECT_EQ(lab.countNamed("Boom"), 0) << "removed quietly";
  EXPECT_EQ(lab.game->faultCount(), 0);
}

// --- effects -------------------------------------------------------------------------------

TEST(Effects, DestroyAtTimeRemovesOnTime) {
  struct Case {
    float time;
    int presentAfter, goneAfter;
  } cases[] = {{0, 0, 1}, {0.5f, 29, 31}, {2, 119, 121}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    Lab lab(Json::array({entity("Puff", {0, 0, 0}, Json::array({Json{{"type", "DestroyAtTime"}, {"time", c.time}}}))}));
    lab.frames(c.presentAfter);
    EXPECT_EQ(lab.countNamed("Puff"), 1);
    lab.frames(c.goneAfter - c.presentAfter);
    EXPECT_EQ(lab.countNamed("Puff"), 0);
  }
}

Json dustZone(float targetTimes) {
  // The effect is component 1, the index at which the last test clears its PlaceEffect. The player
  // starts outside the zone, whose half width is 2.
  return Json::array({entity("Dust Zone", {0, 0, 0},
                             Json::array({box({4, 4}, true), Json{{"type", "enemyRunEffect"},
                                                                  {"RunEffect", "Dust"},
                                                                  {"PlaceEffect", "Feet"},
                                                                  {"targetTimes", targetTimes}}}),
                             Json::array({entity("Feet", {0.5f, -1, 0})})),
                      leveltest::player({20, 0, 0})});
}
// A life of 5 s, or 300 frames, outlasts the 110 frames counted after the first puff can appear.
// No puff vanishes meanwhile, so a falling count cannot hide a new one from dustFrames.
const Json kDust = {{"name", "Dust"}, {"components", Json::array({Json{{"type", "DestroyAtTime"}, {"time", 5}}})}};

std::vector<int> dustFrames(Lab& lab, int n) {
  std::vector<int> at;
  int seen = lab.countNamed("Dust");
  for (int i = 1; i <= n; ++i) {
    lab.frames(1);
    int now = lab.countNamed("Dust");
    if (now > seen) at.push_back(i);
    seen = now;
  }
  return at;
}

TEST(Effects, RunDustAtOnceThenEveryTargetTimesOfPresence) {
  Lab lab(dustZone(0.2f), {{"Dust", kDust}});
  EXPECT_TRUE(dustFrames(lab, 30).empty());
  lab.place("Player", {0, 0, 0});
  auto at = dustFrames(lab, 60);
  ASSERT_GE(at.size(), 4u);
  EXPECT_EQ(at[0], 1) << "the first frame inside";
  // 0.2 s is 12 frames; rounding in the summed frame times may push a puff to the 13th.
  for (size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 12);
    EXPECT_LE(at[i] - at[i - 1], 13);
  }
  host::Entity& dust = lab.named("Dust");
  EXPECT_NEAR(dust.position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(dust.position().y, -1, 1e-4f);
  // Leave 5 frames after a puff, come back: the rest of the countdown, not a puff at once.
  int sinceLast = 60 - at.back();
  lab.place("Player", {20, 0, 0});
  // The 30 frames away are longer than a whole countdown, so a timer that kept running would puff
  // in the first frame back, which the check for more than 1 rules out.
  EXPECT_TRUE(dustFrames(lab, 30).empty());
  lab.place("Player", {0, 0, 0});
  auto again = dustFrames(lab, 20);
  ASSERT_FALSE(again.empty());
  EXPECT_GT(again[0], 1);
  // Frames inside before and after the absence must add up to one period. If the last puff came at
  // frame 53, 7 frames were already spent, and the next is accepted 4 to 7 frames after the
  // return.
  EXPECT_NEAR(again[0] + sinceLast, 12.5, 1.6);
  EXPECT_EQ(lab.game->faultCount(), 0);
}

// The first puff is due as soon as the player is inside, so two frames are enough to reach the
// missing spawn point.
TEST(Effects, RunDustWithoutItsSpawnPointIsAReportedFault) {
  Json scene = dustZone(0.2f);
  scene[0]["components"][1]["PlaceEffect"] = nullptr;
  Lab lab(scene, {{"Dust", kDust}});
  lab.place("Player", {0, 0, 0});
  lab.frames(2);
  EXPECT_GE(lab.game->faultCount(), 1);
  EXPECT_EQ(lab.countNamed("Dust"), 0);
}

}  // namespace
