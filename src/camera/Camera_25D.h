#pragma once
// A slow chaser: every physics tick it steps toward its target at a constant 12 world units a
// second in the view plane (x and y only), adds the offset, and goes a quarter of the way to
// that point. With no offset it closes in at 3 units a second and, once nearer than a step,
// wobbles around the target by at most a step. It waits while the target is unset or gone.

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace host {
template <class T>
class TypeBuilder;
}

class Camera_25D : public host::Component {
 public:
  float interpVelocity = 0;  // kept for the level data; nothing reads it
  float minDistance = 0;     // kept for the level data; nothing reads it
  float followDistance = 0;  // kept for the level data; nothing reads it
  host::Ref<host::Entity> target;
  host::Vec3 offset{0, 0, 0};  // added to the stepped point before the quarter blend

  static constexpr float kStepSpeed = 12.0f;  // world units a second toward the target
  static constexpr float kBlend = 0.25f;      // share of the way taken each tick

  static void describe(host::TypeBuilder<Camera_25D>& t);
  void onStart() override;
  void physicsTick() override;

  host::Vec3 TargetPos() const { return targetPos; }

 private:
  host::Vec3 targetPos{0, 0, 0};  // the stepped point of the last tick
};
