#pragma once
// The mirror image of PascaRotate: the arm swings out counter-clockwise (positive z) at
// moveSpeedUp degrees a second until m = 180 * (z number of its world rotation, taken with
// w >= 0) rises above 120, comes back at moveSpeedDown until m drops below 0, and again. Runs in the frame tick,
// with the frame's delta time.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace host {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace host

class PascaRotate1 : public host::Component {
 private:
  bool Ende = true;  // on the outward stroke (false: coming back)

 public:
  float moveSpeedUp = 10.0f;             // outward speed, degrees a second
  float moveSpeedDown = 20.0f;           // return speed, degrees a second
  host::Ref<host::Entity> objectToMove;  // the arm that turns

 private:
  float moveSpeed = 0.0f;  // signed speed in use; on-start takes moveSpeedUp

 public:
  float number = 0.0f;  // the last measured value m; written by the frame tick

  static void describe(host::TypeBuilder<PascaRotate1>& t);
  void onStart() override;
  void frameTick() override;

  /// True on the outward stroke.
  bool outward() const { return Ende; }
};
