#pragma once
#include "host/core/Codec.h"

namespace host {
class Game;
}

namespace app {

/// The --report object: active scene, frame, game time, run counters, player position,
/// health and score, the pushable boxes (position and start), and the faults logged.
host::Json buildReport(host::Game& game);

/// One --trace line: frame, time, scene, the player's position, velocity, ground contact,
/// health, and the lives of the run counters.
host::Json traceLine(host::Game& game);

}  // namespace app
