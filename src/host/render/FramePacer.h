#pragma once
// Paces a windowed loop to a target frame rate: after each presented frame, wait() says until
// when to sleep. Frames are spaced one period apart on a steady grid; a frame that ran late
// starts the grid again from itself, so a stall never turns into a burst of unpaced frames.
// Only the pacing arithmetic lives here (the caller sleeps), so it can be checked with made-up
// clock readings.
//
// A loop that something else calls at the display's rate (a browser's animation frames) must
// never wait; it asks due() instead and skips the calls that come before the next frame's slot.

#include <algorithm>
#include <chrono>

namespace host {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  /// The time to sleep until before the next frame may start, given the time now and the target
  /// in frames a second; `now` itself (no wait) when the target is 0 or less.
  Clock::time_point wait(Clock::time_point now, int targetFps) {
    if (targetFps <= 0) return now;
    const auto period = periodOf(targetFps);
    // A frame that is already late (or the first one) starts at once, and the grid from it.
    const Clock::time_point until = std::max(next_, now);
    next_ = until + period;
    return until;
  }

  /// For a loop called at the display's rate: whether a frame starts now. A frame starts when
  /// three quarters of a period or more have passed since the last one: a display at the target
  /// rate, give or take its jitter and drift, runs every call; a faster one skips the calls in
  /// between (a 120 Hz display aiming at 60 runs every second call).
  bool due(Clock::time_point now, int targetFps) {
    if (targetFps > 0 && started_ && now - last_ < periodOf(targetFps) * 3 / 4) return false;
    last_ = now;
    started_ = true;
    return true;
  }

 private:
  static Clock::duration periodOf(int targetFps) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
  }
  Clock::time_point next_{};  // the earliest start of the next frame
  Clock::time_point last_{};  // due(): when the last frame started
  bool started_ = false;
};

}  // namespace host
