// The windowed loop's pacing, on made-up clock readings: frames keep a steady grid at the target
// rate, a late frame is not followed by a burst, and no target means no wait.

#include <gtest/gtest.h>

#include "host/render/FramePacer.h"

namespace {

using host::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::milliseconds;

long long us(Clock::duration d) { return duration_cast<microseconds>(d).count(); }

TEST(FramePacer, QuickFramesStartOnePeriodApart) {
  struct Case {
    int fps;
    long long periodUs;
  } cases[] = {{60, 16667}, {30, 33333}, {500, 2000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    FramePacer pacer;
    const Clock::time_point t0{};
    Clock::time_point now = t0 + milliseconds(1000);
    const Clock::time_point first = pacer.wait(now, c.fps);
    EXPECT_EQ(first, now);  // the first frame never waits
    Clock::time_point start = first;
    for (int i = 1; i <= c.fps; ++i) {
      now = start + microseconds(500);  // each frame takes half a millisecond to draw
      start = pacer.wait(now, c.fps);
    }
    // One second of frames at the target rate, on the grid (to the microsecond of rounding).
    EXPECT_NEAR(static_cast<double>(us(start - first)), 1e6, c.fps * 1.0);
  }
}

TEST(FramePacer, ALateFrameStartsAtOnceAndTheGridFollowsIt) {
  FramePacer pacer;
  Clock::time_point now{};
  Clock::time_point start = pacer.wait(now, 50);  // 20 ms a frame
  now = start + milliseconds(65);                 // a stall of three periods and more
  Clock::time_point late = pacer.wait(now, 50);
  EXPECT_EQ(late, now);
  // The next quick frame waits a full period after the late one: no catching up in a burst.
  now = late + milliseconds(1);
  EXPECT_EQ(us(pacer.wait(now, 50) - late), 20000);
}

TEST(FramePacer, NoTargetMeansNoWait) {
  FramePacer pacer;
  Clock::time_point now{};
  for (int fps : {0, -1}) {
    now += milliseconds(1);
    EXPECT_EQ(pacer.wait(now, fps), now);
  }
  // A target set later paces from the next frame on.
  now += milliseconds(1);
  EXPECT_EQ(pacer.wait(now, 100), now);
  EXPECT_EQ(us(pacer.wait(now + milliseconds(2), 100) - now), 10000);
}

}  // namespace
