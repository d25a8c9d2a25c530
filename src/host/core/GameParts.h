#pragma once
// What the game's own files share (Game.cpp, GameFrame.cpp, GameCalls.cpp, GameScenes.cpp);
// nothing outside host/core includes it.

namespace host::gameparts {

/// Times this close count as reached: a tick, a delayed call or a routine's wake-up due at a
/// time the frame's float sums just miss still runs in that frame.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace host::gameparts
