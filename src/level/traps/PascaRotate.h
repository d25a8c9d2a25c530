#pragma once
// A swinging trap arm: from its rest angle it turns clockwise (negative z) at moveSpeedUp
// degrees a second until it has swung out about 83.6 degrees, then comes back at
// moveSpeedDown degrees a second until it passes its rest angle, and again. Runs in the physics
// tick. PascaRotate1 is the mirror image on the counter-clockwise side.
//
// How far the arm has turned is read from its world rotation as four numbers (x, y, z, w), taken
// with w >= 0 (level/traps/SwingMeasure.h): m = 180 * z, which for a turn by t within +-180
// degrees about z alone is 180 * sin(t / 2); an arm authored at 270 degrees is one at -90. The outward stroke ends
// when m drops below -120 (t = -83.6 degrees), the return stroke when m rises above 0.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace host {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace host

class PascaRotate : public host::Component {
 private:
  bool Ende = true;  // on the outward stroke (false: coming back)

 public:
  float moveSpeedUp = 10.0f;             // outward speed, degrees a second
  float moveSpeedDown = 20.0f;           // return speed, degrees a second
  host::Ref<host::Entity> objectToMove;  // the arm that turns

 private:
  float moveSpeed = 0.0f;  // signed speed in use; on-start takes moveSpeedUp
  float number = 0.0f;     // the last measured value m

 public:
  static void describe(host::TypeBuilder<PascaRotate>& t);
  void onStart() override;
  void physicsTick() override;

  /// True on the outward stroke.
  bool outward() const { return Ende; }
  /// The last measured value m (180 * the z number of the arm's world rotation).
  float measured() const { return number; }
};
