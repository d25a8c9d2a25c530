#pragma once
// Moves a box-shaped body by the displacement its caller worked out for one step, shortened so
// that the body ends the step against solid geometry instead of inside it: walls, floors and
// ceilings stop it, slopes up to maxClimbAngle are walked up, slopes up to maxDescendAngle are
// followed down, one-way platforms (tag "Through") let it pass upward and drop through them when
// the vertical input is -1. What the move touched is kept in `collisions`.
//
// The controller has no velocity or gravity of its own and moves its entity by setting its
// position; the physics world never pushes this body. The entity is expected to be unrotated.

#include "host/core/Carried.h"
#include "movement/RaycastController.h"

class Controller2D : public RaycastController, public host::Carried {
 public:
  /// What one move touched.
  struct CollisionInfo {
    bool above = false;  // an upward ray stopped the move (ceiling)
    bool below = false;  // a downward ray stopped it, a slope was walked, or the
                         // caller stands on a platform
    bool left = false;   // a sideways ray stopped it while facing -x
    bool right = false;  // a sideways ray stopped it while facing +x
    bool climbingSlope = false;
    bool descendingSlope = false;
    float slopeAngle = 0;                 // degrees, of the slope walked in this move; 0 if none
    float slopeAngleOld = 0;              // slopeAngle of the previous move
    host::Vec2 moveAmountOld{0, 0};       // the displacement as requested for this move
    int faceDir = 0;                      // sign of the last non-zero horizontal request; 1 after start
    bool fallingThroughPlatform = false;  // dropping through one-way platforms

    /// Clears the contact and slope flags for a new move; slopeAngle moves to slopeAngleOld.
    void Reset();
    /// The record's fields, for reports and inspectors (code sets them, level data does not).
    static void describe(host::TypeBuilder<CollisionInfo>& t);
  };

  /// Seconds from the start of a drop through a one-way platform until the drop ends (authored).
  float fallingThroughPlatformResetTimer = 0.1f;
  /// What the last move touched.
  CollisionInfo collisions;
  /// The input given to the last move: y = -1 drops through one-way platforms.
  host::Vec2 playerInput{0, 0};

  void onStart() override;

  /// Moves by moveAmount (world units for this step) with no input.
  void Move(host::Vec2 moveAmount, bool standingOnPlatform = false);
  /// Moves by moveAmount; input.y == -1 drops through one-way platforms; a caller standing on a
  /// platform gets collisions.below set whatever the rays found.
  void Move(host::Vec2 moveAmount, host::Vec2 input, bool standingOnPlatform = false);

  /// Carried by a platform: the carrier's displacement goes through Move, so walls still stop it.
  void carry(host::Vec3 delta, bool standingOnCarrier) override { Move({delta.x, delta.y}, standingOnCarrier); }

  static void describe(host::TypeBuilder<Controller2D>& t);

 private:
  float maxClimbAngle = 80;    // degrees; steeper surfaces are walls
  float maxDescendAngle = 80;  // degrees; steeper slopes are not followed down

  void HorizontalCollisions(host::Vec2& moveAmount);
  void VerticalCollisions(host::Vec2& moveAmount);
  void ClimbSlope(host::Vec2& moveAmount, float slopeAngle);
  void DescendSlope(host::Vec2& moveAmount);
  /// Reached through the delayed call of the same name.
  void ResetFallingThroughPlatform();
};
