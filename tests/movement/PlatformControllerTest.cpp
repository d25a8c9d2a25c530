// The waypoint platform: its path, easing and waits, and the riders and bodies it carries and
// pushes through their own collision controllers, against real Box2D.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "MoverWorld.h"
#include "host/core/DebugDraw.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/physics/BoxCollider.h"
#include "movement/PlatformController.h"

using host::Vec2;
using host::Vec3;
using movetest::feetOf;
using movetest::MoverWorld;

class PlatformProbe {
 public:
  static const std::vector<Vec3>& globalWaypoints(const PlatformController& p) { return p.globalWaypoints; }
  static int fromIndex(const PlatformController& p) { return p.fromWaypointIndex; }
  static float percent(const PlatformController& p) { return p.percentBetweenWaypoints; }
  static std::size_t cacheSize(const PlatformController& p) { return p.passengerDictionary.size(); }
  static const std::vector<PlatformController::PassengerMovement>& plans(const PlatformController& p) {
    return p.passengerMovement;
  }
};

namespace {

constexpr float kSkin = RaycastController::skinWidth;
constexpr float kStep = movetest::kStep;

struct PathSpec {
  std::vector<Vec3> waypoints;
  float speed = 1;
  bool cyclic = false;
  float waitTime = 0;
  float easeAmount = 0;
};

/// A 3 x 0.5 platform on the ground layer, centred at `center`, carrying the player layer.
PlatformController& platform(MoverWorld& w, Vec2 center, const PathSpec& path, Vec2 size = {3, 0.5f}) {
  host::Entity& e = w.game.createEntity("Platform");
  e.setLayer(movetest::kGround);
  e.setPosition({center, 0});
  auto& p = e.addComponent<PlatformController>();
  p.coll->size = size;
  p.coll->refresh();
  p.passengerMask = host::LayerMask::of(movetest::kPlayer);
  p.localWaypoints = path.waypoints;
  p.speed = path.speed;
  p.cyclic = path.cyclic;
  p.waitTime = path.waitTime;
  p.easeAmount = path.easeAmount;
  return p;
}

Vec2 at(const PlatformController& p) { return Vec2(p.entity().position()); }
float topOf(const PlatformController& p) { return p.coll->bounds().max().y; }

/// Steps until the current segment ends (its progress starts again from 0); the steps taken.
int runSegment(MoverWorld& w, const PlatformController& p, int most = 1000) {
  for (int i = 1; i <= most; ++i) {
    w.run(1);
    if (PlatformProbe::percent(p) == 0) return i;
  }
  return -1;
}

/// Runs `frames` steps; the lengths of the runs of steps in which the platform did not move,
/// each counted once it moves again.
std::vector<int> stillRuns(MoverWorld& w, const PlatformController& p, int frames) {
  std::vector<int> stills;
  int still = 0;
  Vec2 last = at(p);
  for (int i = 0; i < frames; ++i) {
    w.run(1);
    const Vec2 now = at(p);
    if (now == last) {
      ++still;
    } else {
      if (still > 0) stills.push_back(still);
      still = 0;
    }
    last = now;
  }
  return stills;
}

/// Frame times, used in turn and then again from the first.
using Frames = std::vector<float>;
const Frames k60Fps{kStep};
const Frames k16Fps{1.0f / 16.0f};
// Frames with no physics step (144, 120 and 90 a second), with one, and with up to six.
const Frames kUneven{1.0f / 60, 1.0f / 16, 1.0f / 144, 0.03f, 1.0f / 90, 0.1f, 0.045f, 1.0f / 120};

struct FrameRate {
  const char* name;
  const Frames& frames;
};
const FrameRate kFrameRates[] = {
    {"60 frames a second", k60Fps}, {"16 frames a second", k16Fps}, {"uneven frames", kUneven}};

/// Runs the i-th frame of `frames` (taken in turn).
void frameOf(MoverWorld& w, const Frames& frames, int i) {
  w.game.frame(frames[static_cast<std::size_t>(i) % frames.size()]);
}

// --- the path -------------------------------------------------------------------------------

TEST(PlatformEase, EndsMiddleAndCurve) {
  struct Case {
    float easeAmount, x, expected;
  };
  const Case cases[] = {
      {0, 0, 0}, {0, 0.25f, 0.25f}, {0, 0.5f, 0.5f}, {0, 1, 1},
      {1, 0, 0}, {1, 0.5f, 0.5f},   {1, 1, 1},       {1, 0.25f, 0.0625f / (0.0625f + 0.5625f)},
      {2, 0, 0}, {2, 0.5f, 0.5f},   {2, 1, 1},       {2, 0.25f, 0.015625f / (0.015625f + 0.421875f)},
  };
  for (const Case& c : cases) {
    PlatformController p;
    p.easeAmount = c.easeAmount;
    EXPECT_NEAR(p.Ease(c.x), c.expected, 1e-6f) << "easeAmount " << c.easeAmount << " x " << c.x;
    EXPECT_NEAR(p.Ease(1 - c.x), 1 - c.expected, 1e-6f) << "symmetry, easeAmount " << c.easeAmount;
  }
  PlatformController p;
  p.easeAmount = 2;
  EXPECT_NEAR(p.Ease(0.25f), 0.0357f, 1e-4f);
  // An exponent of 0 or less would give a constant or 0/0 at the ends: such a curve is linear.
  for (float bad : {-1.0f, -3.0f}) {
    p.easeAmount = bad;
    for (float x : {0.0f, 0.3f, 1.0f}) EXPECT_FLOAT_EQ(p.Ease(x), x) << bad;
  }
}

TEST(PlatformPath, LinearSegmentTakesDistanceOverSpeedAndLandsOnTheWaypoint) {
  MoverWorld w;
  PlatformController& p = platform(w, {0, 0}, {{{0, 0, 0}, {2, 0, 0}}, 2});  // 1 s per segment
  w.run(30);
  EXPECT_NEAR(at(p).x, 1.0f, 1e-4f);
  // 60 steps of 1/60 s, give or take the rounding of the sum.
  EXPECT_NEAR(30 + runSegment(w, p), 60, 1);
  EXPECT_EQ(at(p).x, 2.0f);
  EXPECT_EQ(PlatformProbe::fromIndex(p), 0);  // back and forth: reversed, from the far end again
  EXPECT_NEAR(PlatformProbe::globalWaypoints(p).front().x, 2.0f, 1e-6f);
}

TEST(PlatformPath, EasedSegmentIsSlowAtTheEndsAndTakesTheSameTime) {
  MoverWorld w;
  PlatformController& p = platform(w, {0, 0}, {{{0, 0, 0}, {4, 0, 0}}, 4, false, 0, 2});
  w.run(15);  // a quarter of the way in time
  EXPECT_NEAR(at(p).x, 4 * 0.0357f, 2e-3f);
  w.run(15);
  EXPECT_NEAR(at(p).x, 2.0f, 1e-4f);
  w.run(30);
  EXPECT_NEAR(at(p).x, 4.0f, 1e-5f);
}

TEST(PlatformPath, WaitsAtEveryWaypointIncludingBothEnds) {
  MoverWorld w;
  PlatformController& p = platform(w, {0, 0}, {{{0, 0, 0}, {1, 0, 0}}, 1, false, 1.0f});
  const std::vector<int> stills = stillRuns(w, p, 60 * 5);
  // 1 s to the far end, 1 s wait, 1 s back, 1 s wait, moving again in the fifth second.
  ASSERT_GE(stills.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(stills[i], 60, 1) << "wait " << i;
}

TEST(PlatformPath, AWaitLastsItsFramesAtAnyGameTime) {
  // A campaign reaches its last levels after many minutes of game time; a wait must end on the
  // same frame there as at the start of a game, every time, or a level plays differently.
  for (float wait : {0.6f, 1.0f, 1.5f}) {
    // The frame of arrival still moves; then wait * 60 - 1 frames stand still.
    const int expected = static_cast<int>(std::lround(wait * 60)) - 1;
    for (int idleFrames : {0, 4001, 30002}) {  // 0 s, 400 s, 50 min of game time before
      MoverWorld w;
      w.game.runFrames(idleFrames, 0.1f);
      PlatformController& p = platform(w, {0, 0}, {{{0, 0, 0}, {1, 0, 0}}, 1, false, wait});
      const std::vector<int> stills = stillRuns(w, p, 60 * 14);
      ASSERT_GE(stills.size(), 5u) << "wait " << wait << ", idle frames " << idleFrames;
      for (int n : stills) EXPECT_EQ(n, expected) << "wait " << wait << ", idle frames " << idleFrames;
    }
  }
}

TEST(PlatformPath, AWholeCycleEndsWhereItStartedInBothRunModes) {
  // Segments of length 1 at 1 unit a second: each takes 60 steps. Cyclic: a square loop
  // A-B-C-D-A; back and forth: A-B-C, then C-B-A.
  for (bool cyclic : {true, false}) {
    MoverWorld w;
    PathSpec path{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1, cyclic};
    if (cyclic) path.waypoints.push_back({0, 1, 0});
    PlatformController& p = platform(w, {5, 5}, path);
    const int segments = 4;
    std::vector<Vec2> ends;
    for (int s = 0; s < segments; ++s) {
      EXPECT_NEAR(runSegment(w, p), 60, 1);
      ends.push_back(at(p));
    }
    const std::vector<Vec2> expected =
        cyclic ? std::vector<Vec2>{{6, 5}, {6, 6}, {5, 6}, {5, 5}} : std::vector<Vec2>{{6, 5}, {6, 6}, {6, 5}, {5, 5}};
    for (int s = 0; s < segments; ++s) {
      EXPECT_NEAR(ends[s].x, expected[s].x, 1e-4f) << (cyclic ? "cyclic" : "back and forth") << " segment " << s;
      EXPECT_NEAR(ends[s].y, expected[s].y, 1e-4f) << (cyclic ? "cyclic" : "back and forth") << " segment " << s;
    }
    // And the second cycle repeats the first.
    runSegment(w, p);
    EXPECT_NEAR(at(p).x, expected[0].x, 1e-4f);
    EXPECT_NEAR(at(p).y, expected[0].y, 1e-4f);
  }
}

/// The path of a linear back-and-forth run between two waypoints as the rules give it, frame by
/// frame: progress grows by dt * speed / distance, the segment ends on the frame it reaches 1
/// (what is left of that frame is dropped), then the platform stands until game time reaches the
/// arrival's time plus the wait.
struct PathModel {
  Vec3 from, to;
  float speed, wait;
  float percent = 0;
  double time = 0, nextMoveTime = 0;
  Vec3 at = from;
  bool arrived = false;  // the segment ended in the last frame

  void frame(float dt) {
    time += dt;
    arrived = false;
    if (time + host::kTimeEpsilon < nextMoveTime) return;
    percent = std::min(1.0f, percent + dt * speed / glm::distance(from, to));
    at = from + (to - from) * percent;
    if (percent >= 1) {
      percent = 0;
      std::swap(from, to);
      nextMoveTime = time + wait;
      arrived = true;
    }
  }
};

TEST(PlatformPath, MovesByTheFramesTimeAtAnyFrameRateAndWaitsItsTime) {
  const Vec3 a{0, 0, 0}, b{2, 0, 0};
  const float speed = 1, wait = 0.5f;  // 2 s a segment, then half a second standing
  for (const FrameRate& rate : kFrameRates) {
    SCOPED_TRACE(rate.name);
    MoverWorld w;
    PlatformController& p = platform(w, {0, 0}, {{a, b}, speed, false, wait});
    PathModel model{a, b, speed, wait};
    model.time = w.game.time().time;
    std::vector<int> arrivals, stills;
    int still = 0;
    for (int i = 0; model.time < 8; ++i) {  // three segments and their waits
      const float x0 = at(p).x;
      frameOf(w, rate.frames, i);
      model.frame(rate.frames[static_cast<std::size_t>(i) % rate.frames.size()]);
      ASSERT_NEAR(at(p).x, model.at.x, 1e-5f) << "frame " << i;
      ASSERT_EQ(at(p).y, 0) << "frame " << i;
      if (model.arrived) {
        // Waypoints are reached at the end of a frame, exactly.
        ASSERT_EQ(at(p).x, model.at.x) << "frame " << i;
        arrivals.push_back(i);
      }
      if (at(p).x == x0) {
        ++still;
      } else if (still > 0) {
        stills.push_back(still);
        still = 0;
      }
    }
    ASSERT_GE(arrivals.size(), 3u);
    ASSERT_GE(stills.size(), 3u);
    if (&rate.frames == &k16Fps) {
      // 1/16 s frames: 32 frames a segment, the arrival frame moves, then 7 frames stand (the
      // eighth is half a second after the arrival and moves again).
      EXPECT_EQ(arrivals[0], 31);
      for (std::size_t k = 1; k < arrivals.size(); ++k) EXPECT_EQ(arrivals[k] - arrivals[k - 1], 7 + 32) << k;
      for (int n : stills) EXPECT_EQ(n, 7);
    }
    if (&rate.frames == &k60Fps) {
      // 120 frames a segment (give or take the float sum), then 29 still frames.
      EXPECT_NEAR(arrivals[0], 119, 1);
      for (int n : stills) EXPECT_EQ(n, 29);
    }
  }
}

TEST(PlatformPath, FewerThanTwoWaypointsStandStill) {
  for (std::size_t count : {0u, 1u}) {
    MoverWorld w;
    PathSpec path;
    path.waypoints.assign(count, Vec3(3, 0, 0));
    PlatformController& p = platform(w, {1, 2}, path);
    w.run(120);
    EXPECT_EQ(at(p), Vec2(1, 2)) << count << " waypoints";
    EXPECT_EQ(w.game.faultCount(), 0) << count << " waypoints";
  }
}

TEST(PlatformPath, EqualWaypointsAreAFinishedSegmentNotANumberThatIsNot) {
  for (float speed : {1.0f, 0.0f}) {  // 1/0 and 0/0 both
    MoverWorld w;
    PlatformController& p = platform(w, {0, 0}, {{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, speed, true});
    for (int i = 0; i < 180; ++i) {
      w.run(1);
      ASSERT_TRUE(std::isfinite(at(p).x) && std::isfinite(at(p).y)) << "speed " << speed << " frame " << i;
    }
    if (speed > 0) {
      // The empty segment ends on its first frame, then the platform goes on to x = 1 and back.
      EXPECT_GT(PlatformProbe::fromIndex(p), 0);
    }
    EXPECT_EQ(w.game.faultCount(), 0);
  }
}

// --- passengers -------------------------------------------------------------------------------

/// A bare rider (no driver of its own) resting on the platform's top.
Controller2D& riderOn(MoverWorld& w, const PlatformController& p, float dx = 0) {
  return w.mover({at(p).x + dx, topOf(p)}, {0.8f, 1});
}

TEST(PlatformPassengers, OneStepMovesAsTheRulesSay) {
  struct Case {
    const char* what;
    Vec3 step;      // the platform's displacement in the first step
    Vec2 offset;    // where the character's feet stand, from the platform's top centre
    Vec2 expected;  // the character's move
  };
  const float gap = 0.05f;
  const Case cases[] = {
      {"rising by 0.1 lifts the rider", {0, 0.1f, 0}, {0, 0}, {0, 0.1f}},
      {"sinking by 0.1 takes the rider down", {0, -0.1f, 0}, {0, 0}, {0, -0.1f}},
      {"sideways by 0.2 carries the rider", {0.2f, 0, 0}, {0, 0}, {0.2f, 0}},
      {"rising and sideways carries fully", {0.2f, 0.1f, 0}, {0, 0}, {0.2f, 0.1f}},
      // A body 0.8 wide with its left face 0.05 right of the platform's right face, in the air.
      {"sideways into a body pushes it by the step less the gap",
       {0.2f, 0, 0},
       {1.5f + gap + 0.4f, -0.5f},
       {0.2f - gap, -kSkin}},
  };
  for (const Case& c : cases) {
    MoverWorld w;
    // Speed chosen so the first step is exactly c.step: 60 steps a second.
    const float len = glm::length(c.step);
    PlatformController& p = platform(w, {0, 0}, {{{0, 0, 0}, c.step * 100.0f}, len * 60});
    const Vec2 feet{at(p).x + c.offset.x, topOf(p) + c.offset.y};
    const bool side = c.offset.x != 0;
    Controller2D& rider = w.mover(feet, {0.8f, 1});
    const Vec2 before = feetOf(rider);
    w.run(1);
    const Vec2 moved = feetOf(rider) - before;
    EXPECT_NEAR(moved.x, c.expected.x, 1e-5f) << c.what;
    EXPECT_NEAR(moved.y, c.expected.y, 1e-5f) << c.what;
    EXPECT_NEAR(at(p).x, c.step.x, 1e-6f) << c.what;
    EXPECT_NEAR(at(p).y, c.step.y, 1e-6f) << c.what;
    if (!side) {
      EXPECT_TRUE(rider.collisions.below) << c.what << ": carried as standing on the platform";
    }
  }
}

/// A rider standing still with gravity on a platform: each frame it moves by exactly the
/// platform's displacement, keeps its feet on the platform's top and never falls through; with
/// no wait on the path, the platform moves on every frame (a frame with no physics step too).
void expectRidesExactly(const PathSpec& path, int frames, bool riderFirst, const Frames& times = k60Fps) {
  MoverWorld w;
  movetest::TestWalker* walker = nullptr;
  PlatformController* p = nullptr;
  const Vec2 start{0, 0};
  if (riderFirst) walker = &w.walker({start.x, start.y + 0.25f}, {0.8f, 1});
  p = &platform(w, start, path);
  if (!riderFirst) walker = &w.walker({start.x, topOf(*p)}, {0.8f, 1});
  Controller2D& rider = *walker->findComponent<Controller2D>();
  w.run(1);  // settle: start hooks, the first step
  for (int i = 0; i < frames; ++i) {
    const Vec2 platformBefore = at(*p);
    const Vec2 riderBefore = feetOf(rider);
    frameOf(w, times, i);
    const Vec2 platformMove = at(*p) - platformBefore;
    const Vec2 riderMove = feetOf(rider) - riderBefore;
    ASSERT_NEAR(riderMove.x, platformMove.x, 1e-5f) << "frame " << i;
    ASSERT_NEAR(riderMove.y, platformMove.y, 1e-5f) << "frame " << i;
    ASSERT_NEAR(feetOf(rider).y, topOf(*p), 1e-4f) << "frame " << i << ": feet off the top";
    ASSERT_TRUE(rider.collisions.below) << "frame " << i;
    if (path.waitTime == 0) {
      ASSERT_NE(platformMove, Vec2(0, 0)) << "frame " << i << ": the platform stood still";
    }
  }
  EXPECT_EQ(w.game.faultCount(), 0);
}

TEST(PlatformPassengers, ARiderMovesByExactlyThePlatformsDisplacementEveryFrameAtAnyFrameRate) {
  struct Case {
    const char* what;
    PathSpec path;
  };
  const Case cases[] = {
      {"up and down", {{{0, 0, 0}, {0, 3, 0}}, 2}},
      {"sideways and back", {{{0, 0, 0}, {4, 0, 0}}, 3}},
      {"diagonal", {{{0, 0, 0}, {3, 2, 0}}, 2.5f}},
      {"fast down", {{{0, 0, 0}, {0, -6, 0}}, 8}},
      {"eased, waiting at the ends", {{{0, 0, 0}, {0, 3, 0}}, 2, false, 0.5f, 1}},
  };
  for (const FrameRate& rate : kFrameRates) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + rate.name);
      // Four seconds of 60 frames (or as many frames of another rate): every case reverses at
      // least once.
      expectRidesExactly(c.path, rate.frames.size() == 1 && rate.frames[0] > kStep ? 64 : 240, false, rate.frames);
    }
  }
}

TEST(PlatformPassengers, TheRiderKeepsPaceWhateverOrderTheyWereMadeIn) {
  // The rider is made before the platform: riders in the physics tick move before any frame
  // tick anyway, and the carrier's tick order keeps it so for riders of the frame tick.
  expectRidesExactly({{{0, 0, 0}, {0, 3, 0}}, 2}, 240, true);
  expectRidesExactly({{{0, 0, 0}, {4, 0, 0}}, 3}, 240, true);
}

TEST(PlatformPassengers, APushedBodyIsMovedOutOfThePathAndNeverOverlapped) {
  MoverWorld w;
  w.box({0, -0.5f}, {40, 1});  // floor
  PlatformController& p = platform(w, {0, 0.5f}, {{{0, 0, 0}, {6, 0, 0}}, 3}, {1, 1});
  movetest::TestWalker& body = w.walker({1.2f, 0}, {0.6f, 1});
  Controller2D& c = *body.findComponent<Controller2D>();
  for (int i = 0; i < 110; ++i) {
    w.run(1);
    const float platformRight = p.coll->bounds().max().x;
    const float bodyLeft = c.coll->bounds().min().x;
    ASSERT_GE(bodyLeft, platformRight - 1e-4f) << "step " << i << ": the platform went into the body";
    ASSERT_NEAR(feetOf(c).y, 0, 1e-4f) << "step " << i << ": the body left the floor";
  }
  EXPECT_GT(feetOf(c).x, 5.0f);  // pushed along most of the path
}

TEST(PlatformPassengers, ABodyInFrontIsPushedOnceAFrameAtAnyFrameRate) {
  // A body in the air 0.02 right of a platform moving right at 3 a second: each frame it is
  // pushed once, so it is pressed down by 0.015 once a frame whatever the frame's length, and
  // its left face keeps to the platform's right face.
  for (const FrameRate& rate : kFrameRates) {
    SCOPED_TRACE(rate.name);
    MoverWorld w;
    PlatformController& p = platform(w, {0, 0}, {{{0, 0, 0}, {6, 0, 0}}, 3}, {1, 1});
    Controller2D& body = w.mover({0.5f + 0.02f + 0.3f, -0.5f}, {0.6f, 1});
    for (int i = 0; i < 24; ++i) {
      const Vec2 before = feetOf(body);
      const float platformBefore = at(p).x;
      frameOf(w, rate.frames, i);
      const float platformMove = at(p).x - platformBefore;
      ASSERT_GT(platformMove, i == 0 ? 0.02f : 0.0f) << "frame " << i;
      const Vec2 moved = feetOf(body) - before;
      ASSERT_NEAR(moved.y, -kSkin, 1e-6f) << "frame " << i << ": pressed down once";
      ASSERT_NEAR(moved.x, platformMove - (i == 0 ? 0.02f : 0), 1e-5f) << "frame " << i;
      ASSERT_NEAR(body.coll->bounds().min().x, p.coll->bounds().max().x, 1e-5f) << "frame " << i;
    }
  }
}

TEST(PlatformPassengers, ABodyUnderASinkingPlatformIsMovedBeforeItAtAnyFrameRate) {
  // A body hanging 0.02 under a platform that sinks at 2 a second: found by the rays down from
  // the platform's bottom edge and pushed down by the sink less the gap before the platform
  // moves, once a frame, so the platform never enters it.
  for (const FrameRate& rate : kFrameRates) {
    SCOPED_TRACE(rate.name);
    MoverWorld w;
    PlatformController& p = platform(w, {0, 0}, {{{0, 0, 0}, {0, -6, 0}}, 2});
    Controller2D& body = w.mover({0, -0.25f - 0.02f - 1}, {0.8f, 1});
    for (int i = 0; i < 24; ++i) {
      const float before = feetOf(body).y;
      const float platformBefore = at(p).y;
      frameOf(w, rate.frames, i);
      const float platformMove = at(p).y - platformBefore;
      ASSERT_LT(platformMove, i == 0 ? -0.02f : 0.0f) << "frame " << i;
      ASSERT_NEAR(feetOf(body).y - before, platformMove + (i == 0 ? 0.02f : 0), 1e-5f) << "frame " << i;
      ASSERT_NEAR(body.coll->bounds().max().y, p.coll->bounds().min().y, 1e-5f) << "frame " << i;
      const auto& plans = PlatformProbe::plans(p);
      ASSERT_EQ(plans.size(), 1u) << "frame " << i;
      EXPECT_EQ(plans[0].transform.get(), &body.entity());
      EXPECT_TRUE(plans[0].moveBeforePlatform) << "frame " << i;
      EXPECT_FALSE(plans[0].standingOnPlatform) << "frame " << i;
    }
  }
}

TEST(PlatformPassengers, ACeilingStopsARiderButNotThePlatform) {
  MoverWorld w;
  PlatformController& p = platform(w, {0, 0}, {{{0, 0, 0}, {0, 2, 0}}, 1});
  Controller2D& rider = riderOn(w, p);
  w.box({0, 0.25f + 1 + 0.5f + 0.5f}, {4, 1});  // ceiling 0.5 above the rider's head
  w.run(40);
  EXPECT_GT(at(p).y, 0.6f);                                            // the platform kept rising
  EXPECT_NEAR(rider.coll->bounds().max().y, 0.25f + 1 + 0.5f, 1e-4f);  // the rider stopped at the ceiling
}

TEST(PlatformPassengers, APassengerWithoutACollisionControllerIsSkippedAndReportedOnce) {
  MoverWorld w;
  host::Log::clear();
  PlatformController& p = platform(w, {0, 0}, {{{0, 0, 0}, {0, 2, 0}}, 1});
  host::Entity& crate = w.box({0, topOf(p) + 0.5f}, {0.8f, 1}, 0, movetest::kPlayer);
  crate.setName("Crate");
  w.run(60);
  EXPECT_EQ(w.game.faultCount(), 0);
  EXPECT_NEAR(at(p).y, 1, 1e-4f);
  int warnings = 0;
  for (const auto& line : host::Log::lines())
    if (line.text.find("'Crate' has no Controller2D") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
}

TEST(PlatformPassengers, ANewPassengerNeverGetsADestroyedOnesCacheEntry) {
  MoverWorld w;
  PlatformController& p = platform(w, {0, 0}, {{{0, 0, 0}, {0, 4, 0}}, 1});
  // One without a controller first, then riders that come and go on the same spot: freed
  // memory is handed out again, so a cache keyed by address would mix them up.
  host::Entity& crate = w.box({0, topOf(p) + 0.5f}, {0.8f, 1}, 0, movetest::kPlayer);
  w.run(5);
  w.game.destroy(crate);
  w.run(1);
  for (int round = 0; round < 4; ++round) {
    Controller2D& rider = riderOn(w, p);
    const float before = feetOf(rider).y;
    const float platformBefore = at(p).y;
    w.run(10);
    EXPECT_NEAR(feetOf(rider).y - before, at(p).y - platformBefore, 1e-4f) << "round " << round;
    w.game.destroy(rider.entity());
    w.run(1);
  }
  EXPECT_EQ(w.game.faultCount(), 0);
  EXPECT_LE(PlatformProbe::cacheSize(p), 5u);
}

TEST(PlatformDebugDraw, ARedCrossAtEveryWaypoint) {
  MoverWorld w;
  host::DebugDraw::setEnabled(true);
  host::DebugDraw::clear();
  platform(w, {2, 1}, {{{0, 0, 0}, {3, 0, 0}, {3, 2, 0}}, 0});
  w.run(1);
  std::vector<host::DebugShape> lines;
  for (const auto& s : host::DebugDraw::shapes())
    if (s.kind == host::DebugShape::Kind::Line && s.color == host::Color::red()) lines.push_back(s);
  host::DebugDraw::setEnabled(false);
  for (Vec3 p : {Vec3(2, 1, 0), Vec3(5, 1, 0), Vec3(5, 3, 0)}) {
    bool vertical = false, horizontal = false;
    for (const auto& l : lines) {
      vertical = vertical ||
                 (glm::distance(l.a, p - Vec3(0, 0.3f, 0)) < 1e-5f && glm::distance(l.b, p + Vec3(0, 0.3f, 0)) < 1e-5f);
      horizontal = horizontal || (glm::distance(l.a, p + Vec3(0.3f, 0, 0)) < 1e-5f &&
                                  glm::distance(l.b, p - Vec3(0.3f, 0, 0)) < 1e-5f);
    }
    EXPECT_TRUE(vertical && horizontal) << p.x << ", " << p.y;
  }
}

}  // namespace
