#pragma once
#include <cstdint>

namespace host {

/// Times this close count as reached: a tick, a delayed call, a routine's wake-up or a
/// component's own deadline due at a time the frame's float sums just miss still comes in
/// that frame.
inline constexpr double kTimeEpsilon = 1e-6;

/// The clock of a running game. Read it through Component::time() or Game::time().
struct Time {
  /// Seconds covered by the current tick: the fixed step inside a physics tick, otherwise the
  /// frame's delta (capped at maxFrameDelta, times timeScale).
  float deltaTime = 0;
  /// The frame's delta before scaling and capping.
  float unscaledDeltaTime = 0;
  /// Seconds per physics tick (from assets/project.json).
  float fixedStep = 1.0f / 60.0f;
  /// Seconds of game time since the game started, as of the current frame. Kept exact for any
  /// length of play: while frames of one length follow each other it is the start of that run
  /// plus their count times the length (one rounding), never a sum of a million deltas.
  double time = 0;
  /// Multiplies every delta; 0 pauses physics ticks, delayed calls and waits.
  float timeScale = 1;
  /// Longest delta one frame may count, so a stall does not cause a burst of physics ticks.
  float maxFrameDelta = 0.1f;
  /// Frames completed (1 during the first frame).
  std::uint64_t frame = 0;
  /// True while physics ticks and their trigger and contact hooks run.
  bool inPhysicsTick = false;

  /// Whether game time has come to `due`, a moment kept as `time + seconds` (in double, as
  /// `time` is: a float moment loses whole frames' worth of precision late in a long game).
  /// A wait of n frames ends on its n-th frame however late in the game it starts.
  bool reached(double due) const { return time + kTimeEpsilon >= due; }
  /// Whether game time is past `moment`: the first frame after it, not the frame of it.
  bool passed(double moment) const { return time > moment + kTimeEpsilon; }
};

}  // namespace host
