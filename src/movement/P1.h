#pragma once
// A self-contained platformer character: reads the raw axes and the "Jump" button itself,
// derives gravity and jump speeds from the jump heights, smooths its horizontal speed, jumps
// with a height that depends on how long the button is held (and once more in the air when
// canDoubleJump is on), and moves through its Controller2D once per frame.

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

class Controller2D;
namespace host {
template <class T>
class TypeBuilder;
}

class P1 : public host::Component {
 public:
  bool canDoubleJump = false;   // one more jump in the air (authored)
  float maxJumpHeight = 4;      // units, jump with the button held (authored)
  float minJumpHeight = 1;      // units, jump with the button released at once (authored)
  float timeToJumpApex = 0.4f;  // seconds from take-off to the top of a full jump (authored)

  void onStart() override;
  void frameTick() override;

  void SetDirectionalInput(host::Vec2 input);
  void OnJumpInputDown();
  /// Cuts the rise to minJumpVelocity.
  void OnJumpInputUp();

  // Read-only views for tools and tests.
  host::Vec3 currentVelocity() const { return velocity; }
  float currentGravity() const { return gravity; }
  float takeOffSpeed() const { return maxJumpVelocity; }
  float cutOffSpeed() const { return minJumpVelocity; }

  static void describe(host::TypeBuilder<P1>& t);

 private:
  host::Ref<Controller2D> controller;
  host::Vec2 directionalInput{0, 0};
  float velocityXSmoothing = 0;
  float accelerationTimeAirborne = 0.2f;
  float accelerationTimeGrounded = 0.1f;
  float gravity = 0;
  host::Vec3 velocity{0, 0, 0};
  float maxJumpVelocity = 0;
  float minJumpVelocity = 0;
  bool isDoubleJumping = false;
  float moveSpeed = 6;

  void CalculateVelocity();
};
