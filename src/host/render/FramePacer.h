#pragma once
// Paces a windowed loop to a target frame rate: after each presented frame, wait() says until
// when to sleep. Frames are spaced one period apart on a steady grid; a frame that ran late
// starts the grid again from itself, so a stall never turns into a burst of unpaced frames.
// Only the pacing arithmetic lives here (the caller sleeps), so it can be checked with made-up
// clock readings.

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
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
    // A frame that is already late (or the first one) starts at once, and the grid from it.
    const Clock::time_point until = std::max(next_, now);
    next_ = until + period;
    return until;
  }

 private:
  Clock::time_point next_{};  // the earliest start of the next frame
};

}  // namespace host
