#pragma once
// A plank held by frozen constraints that falls (and tumbles) for good once the player has
// touched its trigger: from then on every frame tick clears the constraints of `rigid`.
//
// While it falls it carries whoever stands on it: each physics tick (as a carrier, before the
// characters) the riders found on its top face as it lay in the previous tick are moved by the
// move of the point they stand on, through their own Controller2D, and count as standing. So a
// rider keeps its footing, and can jump, for as long as it rides the plank down, as it would on
// a sinking waypoint platform; the plank's own fall (the physics world's) never outruns it.

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace host {
class Body2D;
template <class T>
class TypeBuilder;
}  // namespace host

class PlatformDown : public host::Component {
 private:
  friend class PlatformsProbe;
  bool platformtrue = false;  // touched; never reset

  /// Where the plank lay in the previous physics tick: its centre and its turn (radians).
  struct Pose {
    host::Vec2 at{0, 0};
    float angle = 0;
  };
  Pose last_;
  bool haveLast_ = false;

  Pose pose() const;
  void carryRiders(const Pose& from, const Pose& to);

 public:
  host::Ref<host::Body2D> rigid;            // the body to free
  host::LayerMask passengerMask{1u << 10};  // who rides it down (the Player layer)

  static void describe(host::TypeBuilder<PlatformDown>& t);
  void physicsTick() override;
  void frameTick() override;
  void onTriggerEnter(host::Collider& other) override;
};
