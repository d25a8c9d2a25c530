#pragma once
// The contract between a carrier (a moving platform, a lift) and what rides it.
//
// A carrier moves each rider inside its own tick (the one it moves itself in) by calling carry()
// with the displacement it gives the rider in that tick: the rider moves by exactly that much,
// through its own collision handling, with no tick of lag. Carriers tick before riders
// (TickOrder::Carrier) within each tick, so a rider that moves in the same kind of tick starts
// from where it was carried to; a rider that moves in the physics ticks (which come first in a
// frame) starts its next move from there. The carry is neither lost nor applied twice.

#include "host/core/Math.h"

namespace host {

class Carried {
 public:
  /// Moves the rider by delta world units now, through its own collision handling.
  /// standingOnCarrier: the rider rests on top of the carrier (it counts as ground this step).
  virtual void carry(Vec3 delta, bool standingOnCarrier) = 0;

 protected:
  ~Carried() = default;
};

}  // namespace host
