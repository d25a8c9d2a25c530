// Delayed calls and stepped routines against game time.
#include <gtest/gtest.h>

#include <cmath>

#include "TestComponents.h"
#include "host/core/Project.h"

using namespace host;

namespace {

// A component with two routines and one plain method shows the tests when the game resumes work.
// Patrol and Tick write the game time into one shared list, and Patrol later counts frames, so a
// test steps the game by a fixed delta and reads both to tell what ran and when. The tests start
// this work through the strings registered in describe, so those must match the names the tests
// pass.
class Walker : public Component {
 public:
  std::vector<double> stamps;
  int frames = 0;
  Routine Patrol() {
    for (int i = 0; i < 3; ++i) {
      stamps.push_back(time().time);
      co_await waitSeconds(0.5);
    }
    while (true) {
      ++frames;
      co_await nextFrame();
    }
  }
  Routine Throws() {
    co_await nextFrame();
    fault("tripped");
  }
  void Tick() { stamps.push_back(time().time); }
  static void describe(TypeBuilder<Walker>& t) {
    t.routine("Patrol", &Walker::Patrol).routine("Throws", &Walker::Throws).method("Tick", &Walker::Tick);
  }
};
HOST_COMPONENT_NAMED(Walker, "Walker");

constexpr float kDt = 1.0f / 60.0f;

}  // namespace

TEST(Routines, WaitSecondsAndNextFrame) {
  Game game(Project::defaults());
  auto& w = game.createEntity("w").addComponent<Walker>();
  game.frame(kDt);
  w.startRoutine("Patrol");
  ASSERT_EQ(w.stamps.size(), 1u) << "runs at once up to its first wait";
  game.runFrames(30, kDt);
  ASSERT_EQ(w.stamps.size(), 2u);
  EXPECT_NEAR(w.stamps[1] - w.stamps[0], 0.5, 1e-4);
  game.runFrames(30, kDt);
  ASSERT_EQ(w.stamps.size(), 3u);
  // The third wait leaves no stamp. It ends 90 frames after the start, and the 31st frame here
  // gives one frame of margin before the per-frame count is read.
  game.runFrames(31, kDt);
  int before = w.frames;
  game.runFrames(5, kDt);
  EXPECT_EQ(w.frames - before, 5);
}

TEST(Routines, EndWithTheirComponentAndOnDeactivation) {
  Game game(Project::defaults());
  Entity& e = game.createEntity("w");
  auto& w = e.addComponent<Walker>();
  w.startRoutine("Patrol");
  // 100 frames outlast the three waits (90 frames), so the count is already rising and a routine
  // that survived the switch-off would show.
  game.runFrames(100, kDt);
  e.setActive(false);
  e.setActive(true);
  int frames = w.frames;
  game.runFrames(5, kDt);
  EXPECT_EQ(w.frames, frames) << "switching the entity off ends its routines";
  w.startRoutine("Patrol");
  game.destroy(e);
  game.runFrames(40, kDt);  // nothing resumes on a destroyed component
}

TEST(Routines, AThrowingRoutineIsAFaultAndEnds) {
  Game game(Project::defaults());
  auto& w = game.createEntity("w").addComponent<Walker>();
  w.startRoutine("Throws");
  game.runFrames(3, kDt);
  EXPECT_EQ(game.faultCount(), 1);
  EXPECT_THROW(w.startRoutine("Nope"), Fault);
}

TEST(DelayedCalls, RunOnceWhenDueInOrderAndCanBeCancelled) {
  Game game(Project::defaults());
  auto& w = game.createEntity("w").addComponent<Walker>();
  game.frame(kDt);
  w.invoke("Tick", 1.0f);
  w.invoke("Tick", 0.5f);
  EXPECT_TRUE(w.isInvoking("Tick"));
  // 29 frames make 0.483 s, just short of the 0.5 s call, which was queued second but is due
  // first.
  game.runFrames(29, kDt);
  EXPECT_TRUE(w.stamps.empty());
  game.runFrames(1, kDt);
  ASSERT_EQ(w.stamps.size(), 1u);
  EXPECT_NEAR(w.stamps[0], 0.5 + kDt, 1e-4);
  game.runFrames(30, kDt);
  ASSERT_EQ(w.stamps.size(), 2u);
  w.invoke("Tick", 0.1f);
  w.cancelInvoke("Tick");
  game.runFrames(30, kDt);
  EXPECT_EQ(w.stamps.size(), 2u);
  EXPECT_THROW(w.invoke("Nope", 1), Fault);
}

TEST(DelayedCalls, TimeScaleStretchesThem) {
  Game game(Project::defaults());
  auto& w = game.createEntity("w").addComponent<Walker>();
  game.setTimeScale(0.5f);
  w.invoke("Tick", 0.5f);
  // At half speed 59 frames give 0.492 s of game time, short of the 0.5 s delay.
  game.runFrames(59, kDt);
  EXPECT_TRUE(w.stamps.empty());
  game.runFrames(2, kDt);
  EXPECT_EQ(w.stamps.size(), 1u);
  // Out-of-range scales are kept in bounds rather than asking one frame for endless ticks.
  game.setTimeScale(1e30f);
  EXPECT_EQ(game.time().timeScale, Game::kMaxTimeScale);
  game.setTimeScale(std::nanf(""));
  EXPECT_EQ(game.time().timeScale, 0.0f);
  game.setTimeScale(-2);
  EXPECT_EQ(game.time().timeScale, 0.0f);
}
