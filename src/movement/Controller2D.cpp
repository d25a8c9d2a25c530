#include "movement/Controller2D.h"

#include <cmath>
#include <limits>

#include "host/core/DebugDraw.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/physics/World2D.h"

HOST_COMPONENT(Controller2D);

namespace {

const host::Vec2 kUp{0, 1};

/// Degrees between a surface normal and straight up: 0 for a floor, 90 for a wall.
float slopeAngleOf(const host::RayHit& hit) { return host::angle(hit.normal, kUp); }

float tanDeg(float degrees) { return std::tan(degrees * host::kDeg2Rad); }
float sinDeg(float degrees) { return std::sin(degrees * host::kDeg2Rad); }
float cosDeg(float degrees) { return std::cos(degrees * host::kDeg2Rad); }

void drawRay(host::Vec2 origin, host::Vec2 dir) {
  if (!host::DebugDraw::enabled()) return;
  host::DebugDraw::ray(host::Vec3(origin, 0), host::Vec3(dir, 0), 1.0f, host::Color::red());
}

}  // namespace

void Controller2D::describe(host::TypeBuilder<Controller2D>& t) {
  t.inherit<RaycastController>();
  t.field("fallingThroughPlatformResetTimer", &Controller2D::fallingThroughPlatformResetTimer,
          "Seconds from the start of a drop through a one-way platform until the drop ends (authored).");
  t.method("ResetFallingThroughPlatform", &Controller2D::ResetFallingThroughPlatform);
}

void Controller2D::CollisionInfo::describe(host::TypeBuilder<CollisionInfo>& t) {
  t.field("above", &CollisionInfo::above, "an upward ray stopped the move (ceiling)")
      .field("below", &CollisionInfo::below, "a downward ray stopped it, a slope was walked, or the")
      .field("left", &CollisionInfo::left, "a sideways ray stopped it while facing -x")
      .field("right", &CollisionInfo::right, "a sideways ray stopped it while facing +x")
      .field("climbingSlope", &CollisionInfo::climbingSlope, "the move walked up a slope")
      .field("descendingSlope", &CollisionInfo::descendingSlope, "the move followed a slope down")
      .field("slopeAngle", &CollisionInfo::slopeAngle, "degrees, of the slope walked in this move; 0 if none")
      .field("slopeAngleOld", &CollisionInfo::slopeAngleOld, "slopeAngle of the previous move")
      .field("moveAmountOld", &CollisionInfo::moveAmountOld, "the displacement as requested for this move")
      .field("faceDir", &CollisionInfo::faceDir, "sign of the last non-zero horizontal request; 1 after start")
      .field("fallingThroughPlatform", &CollisionInfo::fallingThroughPlatform, "dropping through one-way platforms");
}

void Controller2D::CollisionInfo::Reset() {
  above = below = false;
  left = right = false;
  climbingSlope = descendingSlope = false;
  slopeAngleOld = slopeAngle;
  slopeAngle = 0;
}

void Controller2D::onStart() {
  RaycastController::onStart();
  collisions.faceDir = 1;
}

void Controller2D::Move(host::Vec2 moveAmount, bool standingOnPlatform) {
  Move(moveAmount, host::Vec2(0, 0), standingOnPlatform);
}

void Controller2D::Move(host::Vec2 moveAmount, host::Vec2 input, bool standingOnPlatform) {
  UpdateRaycastOrigins();
  collisions.Reset();
  collisions.moveAmountOld = moveAmount;
  playerInput = input;

  if (moveAmount.x != 0) collisions.faceDir = static_cast<int>(host::sign(moveAmount.x));
  if (moveAmount.y < 0) DescendSlope(moveAmount);
  // Always, so that a wall the body touches is found even without a horizontal request.
  HorizontalCollisions(moveAmount);
  if (moveAmount.y != 0) VerticalCollisions(moveAmount);

  entity().translate(host::Vec3(moveAmount.x, moveAmount.y, 0), host::Space::Self);
  if (standingOnPlatform) collisions.below = true;
}

void Controller2D::HorizontalCollisions(host::Vec2& moveAmount) {
  host::World2D& physics = game().system<host::World2D>();
  const float dirX = static_cast<float>(collisions.faceDir);
  const host::Vec2 dir(dirX, 0);
  float rayLength = std::fabs(moveAmount.x) + skinWidth;
  if (std::fabs(moveAmount.x) < skinWidth) rayLength = 2 * skinWidth;

  const host::Vec2 corner = collisions.faceDir == -1 ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight;
  for (int i = 0; i < horizontalRayCount; ++i) {
    const host::Vec2 origin = corner + host::Vec2(0, horizontalRaySpacing * static_cast<float>(i));
    const host::RayHit hit = physics.raycast(origin, dir, rayLength, collisionMask);
    drawRay(origin, dir);
    // Nothing there, or a collider the body already overlaps (a platform that moved into it).
    if (!hit || hit.distance == 0) continue;

    const float slopeAngle = slopeAngleOf(hit);
    if (i == 0 && slopeAngle <= maxClimbAngle) {
      if (collisions.descendingSlope) {
        // A slope up ahead: undo this move's descent and climb instead.
        collisions.descendingSlope = false;
        moveAmount = collisions.moveAmountOld;
      }
      // On a new slope, walk flat up to its foot and climb only the rest of the step.
      float gapToSlope = 0;
      if (slopeAngle != collisions.slopeAngleOld) {
        gapToSlope = hit.distance - skinWidth;
        moveAmount.x -= gapToSlope * dirX;
      }
      ClimbSlope(moveAmount, slopeAngle);
      moveAmount.x += gapToSlope * dirX;
    }

    if (!collisions.climbingSlope || slopeAngle > maxClimbAngle) {
      moveAmount.x = (hit.distance - skinWidth) * dirX;
      rayLength = hit.distance;  // later rays only look for nearer obstacles
      // A wall cutting the step short while climbing: stay on the slope.
      if (collisions.climbingSlope) moveAmount.y = tanDeg(collisions.slopeAngle) * std::fabs(moveAmount.x);
      collisions.left = collisions.faceDir == -1;
      collisions.right = collisions.faceDir == 1;
    }
  }
}

void Controller2D::VerticalCollisions(host::Vec2& moveAmount) {
  host::World2D& physics = game().system<host::World2D>();
  const float dirY = host::sign(moveAmount.y);
  const host::Vec2 dir(0, dirY);
  float rayLength = std::fabs(moveAmount.y) + skinWidth;

  const host::Vec2 corner = dirY == -1 ? raycastOrigins.bottomLeft : raycastOrigins.topLeft;
  for (int i = 0; i < verticalRayCount; ++i) {
    // Probe where the body will be after its horizontal move.
    const host::Vec2 origin = corner + host::Vec2(verticalRaySpacing * static_cast<float>(i) + moveAmount.x, 0);
    const host::RayHit hit = physics.raycast(origin, dir, rayLength, collisionMask);
    drawRay(origin, dir);
    if (!hit) continue;

    if (hit.tag() == "Through") {
      // One-way platform: passed going up, while still inside it, and while dropping through.
      if (dirY == 1 || hit.distance == 0 || collisions.fallingThroughPlatform) continue;
      if (playerInput.y == -1) {
        collisions.fallingThroughPlatform = true;
        invoke("ResetFallingThroughPlatform", fallingThroughPlatformResetTimer);
        continue;
      }
    }

    moveAmount.y = (hit.distance - skinWidth) * dirY;
    rayLength = hit.distance;
    // A ceiling met while climbing shortens the step along the slope.
    if (collisions.climbingSlope)
      moveAmount.x = moveAmount.y / tanDeg(collisions.slopeAngle) * host::sign(moveAmount.x);
    collisions.below = dirY == -1;
    collisions.above = dirY == 1;
  }

  if (collisions.climbingSlope) {
    // A change of slope ahead, at the height the body reaches in this move: stop at its foot,
    // the next move climbs it. A gentler slope lies below this probe and is not hit.
    const float dirX = host::sign(moveAmount.x);
    const float reach = std::fabs(moveAmount.x) + skinWidth;
    const host::Vec2 origin =
        (dirX == -1 ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight) + host::Vec2(0, moveAmount.y);
    const host::RayHit hit = physics.raycast(origin, host::Vec2(dirX, 0), reach, collisionMask);
    if (hit) {
      const float slopeAngle = slopeAngleOf(hit);
      if (slopeAngle != collisions.slopeAngle) {
        moveAmount.x = (hit.distance - skinWidth) * dirX;
        collisions.slopeAngle = slopeAngle;
      }
    }
  }
}

void Controller2D::ClimbSlope(host::Vec2& moveAmount, float slopeAngle) {
  const float stepLength = std::fabs(moveAmount.x);
  const float riseY = sinDeg(slopeAngle) * stepLength;
  // Rising faster than the slope would lift the body (a jump): no climb.
  if (moveAmount.y <= riseY) {
    moveAmount.y = riseY;
    moveAmount.x = cosDeg(slopeAngle) * stepLength * host::sign(moveAmount.x);
    collisions.below = true;
    collisions.slopeAngle = slopeAngle;
    collisions.climbingSlope = true;
  }
}

void Controller2D::DescendSlope(host::Vec2& moveAmount) {
  const float dirX = host::sign(moveAmount.x);
  // The trailing bottom corner.
  const host::Vec2 origin = dirX == -1 ? raycastOrigins.bottomRight : raycastOrigins.bottomLeft;
  const host::RayHit hit = game().system<host::World2D>().raycast(
      origin, host::Vec2(0, -1), std::numeric_limits<float>::infinity(), collisionMask);
  if (!hit) return;

  const float slopeAngle = slopeAngleOf(hit);
  const bool walkable = slopeAngle != 0 && slopeAngle <= maxDescendAngle;
  const bool fallsAway = host::sign(hit.normal.x) == dirX;
  // Close enough to be on the slope after this step.
  const bool near = hit.distance - skinWidth <= tanDeg(slopeAngle) * std::fabs(moveAmount.x);
  if (walkable && fallsAway && near) {
    const float stepLength = std::fabs(moveAmount.x);
    const float dropY = sinDeg(slopeAngle) * stepLength;
    moveAmount.x = cosDeg(slopeAngle) * stepLength * host::sign(moveAmount.x);
    moveAmount.y -= dropY;
    collisions.slopeAngle = slopeAngle;
    collisions.descendingSlope = true;
    collisions.below = true;
  }
}

void Controller2D::ResetFallingThroughPlatform() { collisions.fallingThroughPlatform = false; }
