#pragma once
// A plank held by frozen constraints that falls (and tumbles) for good once the player has
// touched its trigger: from then on every frame tick clears the constraints of `rigid`.

#include "host/core/Component.h"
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

 public:
  host::Ref<host::Body2D> rigid;  // the body to free

  static void describe(host::TypeBuilder<PlatformDown>& t);
  void frameTick() override;
  void onTriggerEnter(host::Collider& other) override;
};
