#pragma once
// The per-frame rate both frame-rate displays average: time scale / frame delta time, which is
// the real rate of the frame whatever the time scale, since the delta is scaled by it.

#include <cmath>
#include <limits>
#include <optional>

#include "host/core/Time.h"

namespace framerate {

/// Frames per second this frame stands for. A paused frame (time scale 0, so no delta time)
/// counts at its unscaled, capped length, the value the quotient tends to as the scale goes to
/// 0; a frame that took no time at all counts as nothing (nullopt), never as a division by zero.
inline std::optional<float> sample(const host::Time& t) {
  if (t.deltaTime > 0) {
    float rate = t.timeScale / t.deltaTime;
    if (std::isfinite(rate)) return rate;
    return std::nullopt;
  }
  float frame = std::fmin(t.unscaledDeltaTime, t.maxFrameDelta);
  if (frame > 0) return 1.0f / frame;
  return std::nullopt;
}

/// An average of rates that reads 0 instead of not-a-number when nothing was counted.
inline float average(float sum, int count) {
  if (count <= 0) return 0;
  float rate = sum / static_cast<float>(count);
  return std::isfinite(rate) ? rate : 0.0f;
}

/// A rate as a whole number, truncated toward zero. Not-a-number and the infinities read 0 and
/// values beyond the integer range are held at its ends, so nothing undefined is converted.
inline int truncate(float rate) {
  if (!std::isfinite(rate)) return 0;
  if (rate >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (rate <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(rate);
}

}  // namespace framerate
