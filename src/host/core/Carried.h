#pragma once
// The contract between a carrier (a moving platform, a lift) and what rides it.
//
// A carrier moves each rider inside its own physics tick by calling carry() with the
// displacement of this step. Carriers tick before riders (TickOrder::Carrier), so a rider's own
// move in the same step starts from where it was carried to: the carry is neither lost nor
// applied twice, and the rider keeps pace with the carrier with no step of lag.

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
