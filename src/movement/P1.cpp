/*
 * Turns input into a velocity each frame and hands velocity times frame time to the Controller2D.
 * The order matters: jump input is applied first, then smoothing and gravity, then the move, whose
 * contact flags clear the vertical speed. Those flags stay in the controller, so the ground checks
 * of the next frame read the result of this move.
 */
#include "movement/P1.h"

#include <cmath>
#include <string>

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"
#include "host/input/Input.h"
#include "movement/Controller2D.h"

HOST_COMPONENT(P1);

void P1::describe(host::TypeBuilder<P1>& t) {
  t.field("canDoubleJump", &P1::canDoubleJump, "one more jump in the air (authored)")
      .field("maxJumpHeight", &P1::maxJumpHeight, "units, jump with the button held (authored)")
      .field("minJumpHeight", &P1::minJumpHeight, "units, jump with the button released at once (authored)")
      .field("timeToJumpApex", &P1::timeToJumpApex, "seconds from take-off to the top of a full jump (authored)");
  t.companion<Controller2D>();
}

void P1::onStart() {
  controller = findComponent<Controller2D>();
  // A zero or negative apex time would make gravity infinite or point up.
  if (!(timeToJumpApex > 0))
    host::fault("P1.timeToJumpApex must be above 0 seconds, not " + std::to_string(timeToJumpApex));
  // With the defaults, height 4 and apex time 0.4 give gravity -8 / 0.16 = -50, a take-off speed
  // of 50 * 0.4 = 20 and, for height 1, a cut-off speed of sqrt(100 * 1) = 10.
  gravity = (-2 * maxJumpHeight) / (timeToJumpApex * timeToJumpApex);
  maxJumpVelocity = std::fabs(gravity) * timeToJumpApex;
  minJumpVelocity = std::sqrt((std::fabs(gravity) + std::fabs(gravity)) * minJumpHeight);
}

void P1::frameTick() {
  host::Input& input = game().system<host::Input>();
  const host::Vec2 in(input.axisRaw("Horizontal"), input.axisRaw("Vertical"));
  directionalInput = in;
  if (input.buttonDown("Jump")) OnJumpInputDown();
  // Only a fast rise is cut: 15 becomes 10 with the defaults, while 6 or a fall is left alone.
  if (input.buttonUp("Jump") && velocity.y > minJumpVelocity) velocity.y = minJumpVelocity;

  CalculateVelocity();
  const float dt = time().deltaTime;
  Controller2D& c = *controller;
  c.Move(host::Vec2(velocity.x * dt, velocity.y * dt), in, false);
  // Landing and bumping the head both stop the vertical speed.
  if (c.collisions.above || c.collisions.below) velocity.y = 0;
}

void P1::SetDirectionalInput(host::Vec2 input) { directionalInput = input; }

void P1::OnJumpInputDown() {
  const bool grounded = controller->collisions.below;
  if (grounded) {
    velocity.y = maxJumpVelocity;
    isDoubleJumping = false;
  }
  // The air jump replaces the vertical speed, so it rises equally from a fall or a climb. Taking
  // off from the ground makes it available again.
  if (canDoubleJump && !grounded && !isDoubleJumping) {
    velocity.y = maxJumpVelocity;
    isDoubleJumping = true;
  }
}

void P1::OnJumpInputUp() {
  if (velocity.y > minJumpVelocity) velocity.y = minJumpVelocity;
}

// Gravity is added on the ground too: the small downward move it causes lets the controller find
// the floor and set below again.
void P1::CalculateVelocity() {
  const float target = directionalInput.x * moveSpeed;
  const float smoothTime = controller->collisions.below ? accelerationTimeGrounded : accelerationTimeAirborne;
  velocity.x = host::smoothDamp(velocity.x, target, velocityXSmoothing, smoothTime, time().deltaTime);
  velocity.y += gravity * time().deltaTime;
}
