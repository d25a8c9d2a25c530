// Enemies and attackers: the patrol's order, pauses and turns, the difficulty added to its
// speed, the walker's turns and 3D hits, and the flower's attack and rest phases.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LevelWorld.h"
#include "flow/ManagerNummers.h"
#include "host/core/Entity.h"
#include "host/core/Log.h"
#include "level/enemies/EnemyTest.h"
#include "level/enemies/Enemy_Script.h"
#include "level/enemies/FlowerAttack.h"
#include "level/enemies/HealthstPlayer.h"
#include "level/enemies/ScriptEnemy.h"

namespace {

using host::Json;
using leveltest::entity;
using leveltest::kDt;
using leveltest::Lab;

/// An enemy of `type` at (x, 1, 3) patrolling the given point x values (points at y 5, z 0).
Json patrolScene(const char* type, float x, const std::vector<float>& points, Json fields = Json::object(),
                 float difficult = 0) {
  Json list = Json::array(), entities = Json::array();
  entities.push_back(entity("Counters", {0, 0, 0},
                            Json::array({Json{{"type", "ManagerNummers"}, {"live", 5}, {"difficult", difficult}}})));
  for (size_t i = 0; i < points.size(); ++i) {
    std::string n = "P" + std::to_string(i);
    entities.push_back(entity(n, {points[i], 5, 0}));
    list.push_back(n);
  }
  Json c = {{"type", type}, {"patrolpoints", list}};
  c.update(fields);
  entities.push_back(entity("Enemy", {x, 1, 3}, Json::array({c})));
  return entities;
}

bool facesLeft(host::Entity& e) { return e.right().x < 0; }

struct Step {
  float x;
  bool left;
};

std::vector<Step> track(Lab& lab, int frames, float dt = kDt) {
  std::vector<Step> out;
  host::Entity& e = lab.named("Enemy");
  for (int i = 0; i < frames; ++i) {
    lab.frames(1, dt);
    out.push_back({e.position().x, facesLeft(e)});
  }
  return out;
}

TEST(Patrol, WalksToEachPointInOrderPausesThenTurns) {
  // From 0 towards 1 at 0.05 a frame: 20 frames to arrive, 1 s standing, a turn, 40 frames to -1.
  Lab lab(patrolScene("EnemyTest", 0, {1, -1}, {{"timestill", 1.0}}));
  auto steps = track(lab, 200);
  EXPECT_NEAR(steps[0].x, 0.05f, 1e-5f);
  EXPECT_FLOAT_EQ(steps[19].x, 1.0f);
  // Standing at the first point for a second, still facing it.
  for (int i = 19; i < 19 + 60; ++i) {
    EXPECT_FLOAT_EQ(steps[i].x, 1.0f) << i;
    EXPECT_FALSE(steps[i].left) << i;
  }
  // The turn comes with the first step towards the second point.
  const int leave = 19 + 61;
  EXPECT_TRUE(steps[leave].left);
  EXPECT_LT(steps[leave].x, 1.0f);
  EXPECT_NEAR(steps[leave].x, 0.95f, 1e-4f);
  EXPECT_FLOAT_EQ(steps[leave + 39].x, -1.0f);
  // Another second at -1, then back towards the first point.
  EXPECT_EQ(lab.get<EnemyTest>("Enemy").point(), 0);
  EXPECT_FLOAT_EQ(steps[leave + 39 + 60].x, -1.0f);
  EXPECT_GT(steps[199].x, -1.0f);
  EXPECT_FALSE(steps[199].left);
  // y and z never change, although the points lie higher.
  EXPECT_FLOAT_EQ(lab.named("Enemy").position().y, 1);
  EXPECT_FLOAT_EQ(lab.named("Enemy").position().z, 3);
  EXPECT_EQ(lab.game->faultCount(), 0);
}

TEST(Patrol, StandsExactlyOnPointsItsStepsDoNotLandOn) {
  // Steps of 0.05 from 0 add up to 2.99999833 after 60 frames, a hair short of a point at 3: the
  // 61st step lands on 3. The enemy stands exactly there for the frame it arrived and the 60
  // frames of its one-second pause, turns with its first step away, and does the same at -3
  // (120 steps end a hair short, the 121st lands).
  for (const char* type : {"EnemyTest", "ScriptEnemy"}) {
    SCOPED_TRACE(type);
    Lab lab(patrolScene(type, 0, {3, -3}, {{"timestill", 1.0}}));
    auto steps = track(lab, 310);
    struct Stop {
      int landed;  // the frame whose step lands on the point
      float x;
    };
    for (const Stop stop : {Stop{60, 3}, Stop{60 + 61 + 120, -3}}) {
      const int leave = stop.landed + 61;
      EXPECT_NE(steps[stop.landed - 1].x, stop.x) << "a hair short the frame before";
      EXPECT_NEAR(steps[stop.landed - 1].x, stop.x, 1e-5f);
      const bool facing = steps[stop.landed].left;
      for (int i = stop.landed; i < leave; ++i) {
        ASSERT_EQ(steps[i].x, stop.x) << "frame " << i;
        ASSERT_EQ(steps[i].left, facing) << "frame " << i;
      }
      EXPECT_NE(steps[leave].left, facing) << "turned";
      EXPECT_NEAR(steps[leave].x, stop.x - 0.05f * (stop.x > 0 ? 1.0f : -1.0f), 1e-5f);
    }
    EXPECT_EQ(lab.game->faultCount(), 0);
  }
}

TEST(Patrol, AfterTheLastPointItHeadsForTheFirstAgain) {
  Lab lab(patrolScene("EnemyTest", 0, {1, -1}, {{"timestill", 0.5}}));
  auto steps = track(lab, 20 + 31 + 40 + 31 + 40);
  // 0 -> 1 (20 frames), stand, -> -1 (40), stand, -> 1 again (40).
  float maxAfter = -10;
  for (size_t i = 20 + 31 + 40 + 31; i < steps.size(); ++i) maxAfter = std::max(maxAfter, steps[i].x);
  EXPECT_FLOAT_EQ(maxAfter, 1.0f);
  EXPECT_FALSE(steps.back().left);
}

TEST(Patrol, StartingOnItsFirstPointItWaitsTurnsAndWalksOn) {
  Lab lab(patrolScene("EnemyTest", 2, {2, 4}, {{"timestill", 2.0}}));
  auto steps = track(lab, 125);
  for (int i = 0; i < 119; ++i) EXPECT_FLOAT_EQ(steps[i].x, 2.0f) << i;
  EXPECT_TRUE(steps[121].left);   // turned, as after every arrival
  EXPECT_GT(steps[121].x, 2.0f);  // and on to the second point, to the right
}

TEST(Patrol, OnePointStandsThereTurningEveryPause) {
  Lab lab(patrolScene("EnemyTest", 0, {0.5f}, {{"timestill", 0.5}}));
  auto steps = track(lab, 10 + 31 * 4);
  std::vector<int> turns;
  for (size_t i = 1; i < steps.size(); ++i)
    if (steps[i].left != steps[i - 1].left) turns.push_back(static_cast<int>(i));
  ASSERT_GE(turns.size(), 3u);
  for (size_t i = 1; i < turns.size(); ++i) EXPECT_NEAR(turns[i] - turns[i - 1], 31, 1);
  for (size_t i = 10; i < steps.size(); ++i) EXPECT_FLOAT_EQ(steps[i].x, 0.5f);
}

TEST(Patrol, StepIsPerFrameNotPerSecond) {
  struct Case {
    const char* type;
    float speed, difficult, dt, perFrame;
  } cases[] = {
      {"EnemyTest", 1, 0, 1.0f / 60, 0.05f},        // 3 units a second at 60 frames a second
      {"EnemyTest", 1, 0, 1.0f / 30, 0.05f},        // 1.5 at 30
      {"EnemyTest", 1, 2, 1.0f / 60, 0.05f},        // the plain enemy ignores the difficulty
      {"ScriptEnemy", 1, 1.5f, 1.0f / 60, 0.125f},  // (1 + 1.5) / 20
      {"ScriptEnemy", 2, 0, 1.0f / 30, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " speed " + std::to_string(c.speed) + " difficult " +
                 std::to_string(c.difficult) + " dt " + std::to_string(c.dt));
    Lab lab(patrolScene(c.type, 0, {100, -100}, {{"speed", c.speed}}, c.difficult));
    auto steps = track(lab, 10, c.dt);
    EXPECT_NEAR(steps[9].x - steps[4].x, 5 * c.perFrame, 1e-4f);
  }
}

TEST(Patrol, ScriptEnemyReadsTheDifficultyOnceAtStart) {
  Lab lab(patrolScene("ScriptEnemy", 0, {100, -100}, {{"speed", 1}}, 1.5f));
  lab.frames(1);
  ScriptEnemy& enemy = lab.get<ScriptEnemy>("Enemy");
  EXPECT_FLOAT_EQ(enemy.SSpeed, 2.5f);
  lab.game->require<ManagerNummers>().difficult = 10;
  float before = lab.named("Enemy").position().x;
  lab.frames(1);
  EXPECT_NEAR(lab.named("Enemy").position().x - before, 0.125f, 1e-5f);
}

TEST(Patrol, EmptyOrBrokenPointListIsAReportedFaultNotACrash) {
  struct Case {
    const char* name;
    Json points;
  } cases[] = {{"no points", Json::array()}, {"an empty point", Json::array({nullptr})}};
  for (const Case& c : cases) {
    for (const char* type : {"EnemyTest", "ScriptEnemy"}) {
      SCOPED_TRACE(std::string(c.name) + " " + type);
      host::Log::clear();
      Json scene = patrolScene(type, 0, {});
      scene.back()["components"][0]["patrolpoints"] = c.points;
      Lab lab(scene);
      lab.frames(30);
      EXPECT_EQ(lab.game->faultCount(), 1);  // reported once; the patrol ends
      EXPECT_TRUE(host::Log::contains("Enemy")) << "the message names the enemy";
      EXPECT_FLOAT_EQ(lab.named("Enemy").position().x, 0);
    }
  }
}

TEST(Patrol, UnderAMovedParentItStillArrivesAndTurns) {
  // A template group placed at an odd position: the enemy's world x passes through its parent.
  Json scene = Json::array({entity("Counters", {0, 0, 0}, Json::array({Json{{"type", "ManagerNummers"}}}))});
  Json group = entity(
      "Group", {13.37f, 0.7f, -2}, Json::array(),
      Json::array(
          {entity("P0", {1.3f, 0, 0}), entity("P1", {-1.1f, 0, 0}),
           entity("Enemy", {0, 0, 0},
                  Json::array({Json{{"type", "ScriptEnemy"}, {"patrolpoints", {"P0", "P1"}}, {"timestill", 0.2}}}))}));
  scene.push_back(group);
  Lab lab(scene);
  lab.seconds(3);
  EXPECT_GE(lab.get<ScriptEnemy>("Enemy").point(), 0);
  // It has been to both ends: now it is walking between them, not stuck at the first.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 120; ++i) {
    lab.frames(1);
    lo = std::min(lo, lab.named("Enemy").position().x);
    hi = std::max(hi, lab.named("Enemy").position().x);
  }
  EXPECT_NEAR(hi - lo, 2.4f, 0.05f);
}

// --- the walker ----------------------------------------------------------------------------

Json walkerScene(Json fields = Json::object()) {
  Json c = {{"type", "Enemy_Script"}};
  c.update(fields);
  Json walker = entity("Enemy", {0, 1, 0}, Json::array({c, leveltest::volume({1, 1, 1}, true)}));
  walker["rotation"] = {0, 90, 0};  // forward along +x
  Json hero = leveltest::tagged(
      entity("Player", {10, 1, 0}, Json::array({Json{{"type", "HealthstPlayer"}}, leveltest::volume({0.8f, 1, 0.8f})})),
      "Player");
  return Json::array({walker, hero});
}

TEST(Walker, WalksAlongItsForwardAxisAndTurnsEveryFlipTime) {
  Lab lab(walkerScene({{"flipTime", 5.0}, {"movementSpeed", 2.0}}));
  host::Entity& e = lab.named("Enemy");
  std::vector<int> turns;
  float forwardX = 1;
  for (int i = 1; i <= 60 * 16; ++i) {
    lab.frames(1);
    float f = e.forward().x;
    if ((f < 0) != (forwardX < 0)) turns.push_back(i);
    forwardX = f;
  }
  EXPECT_EQ(lab.get<Enemy_Script>("Enemy").facing(), -1);
  // No turn at the first frame; the first 5 s later (game time past the due time), then every 5 s.
  ASSERT_EQ(turns.size(), 3u);
  EXPECT_NEAR(turns[0], 301, 1);
  EXPECT_NEAR(turns[1] - turns[0], 300, 1);
  EXPECT_NEAR(turns[2] - turns[1], 300, 1);
  // Out 2 units a second for ~5 s, back for 5, out again for 5, back for the last second.
  EXPECT_NEAR(e.position().x, 2 * (5 - 5 + 5 - 1), 0.1f);
  EXPECT_FLOAT_EQ(e.position().y, 1);
  EXPECT_NEAR(e.position().z, 0, 1e-4f);
}

TEST(Walker, EachEntryOfThePlayerTakesDamagesNotStaying) {
  Lab lab(walkerScene({{"movementSpeed", 0.0}, {"damages", 5}}));
  HealthstPlayer& health = lab.get<HealthstPlayer>("Player");
  for (int i = 0; i < 21; ++i) {
    lab.place("Player", {0, 1, 0});
    lab.frames(3);
    lab.place("Player", {10, 1, 0});
    lab.frames(2);
  }
  EXPECT_EQ(health.healthBar, -5);  // no floor at 0, no other effect
  lab.place("Player", {0, 1, 0});
  lab.frames(60);  // staying inside takes nothing more
  EXPECT_EQ(health.healthBar, -10);
  EXPECT_EQ(lab.game->faultCount(), 0);
}

TEST(Walker, APlayerWithTwoVolumesIsHurtOncePerEntry) {
  Json scene = walkerScene({{"movementSpeed", 0.0}, {"damages", 5}});
  scene[1]["components"].push_back(leveltest::volume({0.5f, 0.5f, 0.5f}));
  Lab lab(scene);
  lab.place("Player", {0, 1, 0});
  lab.frames(2);
  EXPECT_EQ(lab.get<HealthstPlayer>("Player").healthBar, 95) << "two volumes, one entry, one hit";
}

TEST(Walker, APlayerWithoutHealthIsAReportedFault) {
  Json scene = walkerScene({{"movementSpeed", 0.0}});
  scene[1]["components"].erase(0);
  Lab lab(scene);
  lab.place("Player", {0, 1, 0});
  lab.frames(2);
  EXPECT_EQ(lab.game->faultCount(), 1);
}

// --- the flower ----------------------------------------------------------------------------

/// Frames (from 1) at which the attack entity switches, over n frames.
std::vector<int> flowerSwitches(float daley, int n, bool* firstActive = nullptr) {
  Lab lab(Json::array(
      {entity("Flower", {0, 0, 0}, Json::array({Json{{"type", "FlowerAttack"}, {"Daley", daley}, {"col", "Thorns"}}}),
              Json::array({entity("Thorns", {0, 1, 0})}))}));
  host::Entity& thorns = lab.named("Thorns");
  std::vector<int> at;
  bool was = true;
  for (int i = 1; i <= n; ++i) {
    lab.frames(1);
    if (i == 1 && firstActive) *firstActive = thorns.activeSelf();
    if (thorns.activeSelf() != was) at.push_back(i);
    was = thorns.activeSelf();
  }
  EXPECT_EQ(lab.game->faultCount(), 0);
  return at;
}

TEST(Flower, AttackAndRestPhasesLastDaleyLessFiveEach) {
  struct Case {
    float daley;
    int framesPerPhase;
  } cases[] = {{6, 60}, {8, 180}, {5.5f, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE("Daley " + std::to_string(c.daley));
    bool first = false;
    auto at = flowerSwitches(c.daley, c.framesPerPhase * 7, &first);
    EXPECT_TRUE(first) << "it begins with the attack";
    ASSERT_GE(at.size(), 5u);
    EXPECT_NEAR(at[0], c.framesPerPhase, 1);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], c.framesPerPhase, 2) << i;
  }
}

TEST(Flower, DaleyFiveOrLessAttacksForGood) {
  for (float d : {5.0f, 3.0f, 0.0f}) EXPECT_TRUE(flowerSwitches(d, 400).empty()) << d;
}

TEST(Flower, MissingAttackEntityIsAReportedFault) {
  Lab lab(Json::array({entity("Flower", {0, 0, 0}, Json::array({Json{{"type", "FlowerAttack"}}}))}));
  lab.frames(3);
  EXPECT_EQ(lab.game->faultCount(), 3);  // one per frame tick; the game goes on
}

}  // namespace
