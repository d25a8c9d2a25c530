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

// A browser calls the loop at the display's rate: nothing waits, calls before the next frame's
// time are skipped, and jitter or a slightly fast display never drops a frame.
TEST(FramePacer, DisplayPacedCallsRunAtTheTargetRate) {
  struct Case {
    double displayHz;
    int fps;
    int expectedOf120;  // frames run of 120 display calls
  } cases[] = {{60, 60, 120}, {60.5, 60, 120}, {59.5, 60, 120}, {120, 60, 60},
               {144, 60, 60}, {60, 30, 60},    {60, 0, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.displayHz << " Hz, target " << c.fps);
    FramePacer pacer;
    int ran = 0;
    for (int i = 0; i < 120; ++i) {
      // Each call is up to a millisecond off its refresh, as browsers deliver them.
      const double jitterMs = (i % 3 - 1) * 1.0;
      const auto now =
          Clock::time_point{} + microseconds(static_cast<long long>((i * 1000.0 / c.displayHz + jitterMs) * 1000));
      ran += pacer.due(now, c.fps);
    }
    EXPECT_EQ(ran, c.expectedOf120);
  }
}

}  // namespace
