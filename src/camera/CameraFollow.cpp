/*
 * Follows a target with a box-shaped focus area that moves only when the target's collider pushes
 * against an edge. Each late tick updates the area first, then uses its shift and the player's
 * input to choose how far the camera should lead sideways, and finally smooths the lead and the
 * height before placing the camera. The smoothing speeds, the current lead and the stopped flag
 * carry over from frame to frame.
 */
#include "camera/CameraFollow.h"

#include "host/core/DebugDraw.h"
#include "host/core/Entity.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"
#include "host/physics/Collider.h"
#include "movement/Controller2D.h"

HOST_COMPONENT(CameraFollow);

void CameraFollow::describe(host::TypeBuilder<CameraFollow>& t) {
  t.field("target", &CameraFollow::target, "the collision controller whose box pushes the focus area")
      .field("verticalOffset", &CameraFollow::verticalOffset, "world units the camera sits above the area's centre")
      .field("lookAheadDstX", &CameraFollow::lookAheadDstX, "how far the camera leads sideways, world units")
      .field("lookSmoothTimeX", &CameraFollow::lookSmoothTimeX, "seconds the lead takes to build up, roughly")
      .field("verticalSmoothTime", &CameraFollow::verticalSmoothTime,
             "seconds the vertical follow takes to catch up, roughly")
      .field("focusAreaSize", &CameraFollow::focusAreaSize, "width and height of the focus area, world units");
  t.tickOrder(host::TickOrder::Camera);
}

void CameraFollow::FocusArea::describe(host::TypeBuilder<FocusArea>& t) {
  t.field("centre", &FocusArea::centre, "middle of the area, world units")
      .field("velocity", &FocusArea::velocity, "the shift of the last update, world units")
      .field("left", &FocusArea::left, "x of the left edge")
      .field("right", &FocusArea::right, "x of the right edge")
      .field("top", &FocusArea::top, "y of the top edge")
      .field("bottom", &FocusArea::bottom, "y of the bottom edge");
}

// The area is centred on the box sideways but stands on its bottom edge. A box centred at x 10
// with its bottom at y 2 and a size of 4 by 3 gives left 8, right 12, bottom 2 and top 5.
CameraFollow::FocusArea::FocusArea(const host::Bounds& b, host::Vec2 size) {
  left = b.center.x - size.x * 0.5f;
  right = b.center.x + size.x * 0.5f;
  bottom = b.min().y;
  top = b.min().y + size.y;
  velocity = {0, 0};
  centre = {(left + right) * 0.5f, (top + bottom) * 0.5f};
}

void CameraFollow::FocusArea::Update(const host::Bounds& b) {
  // Left before right, bottom before top: a box larger than the area is aligned on its
  // left and bottom edges.
  float shiftX = 0;
  if (b.min().x < left)
    shiftX = b.min().x - left;
  else if (b.max().x > right)
    shiftX = b.max().x - right;
  // Both edges move by the same shift, which keeps the width. With edges 8 and 12, a box reaching
  // to 12.5 shifts them by 0.5, to 8.5 and 12.5.
  left += shiftX;
  right += shiftX;

  float shiftY = 0;
  if (b.min().y < bottom)
    shiftY = b.min().y - bottom;
  else if (b.max().y > top)
    shiftY = b.max().y - top;
  top += shiftY;
  bottom += shiftY;

  centre = {(left + right) * 0.5f, (top + bottom) * 0.5f};
  // A distance for this update, not a speed per second; it is zero while the box stays inside.
  velocity = {shiftX, shiftY};
}

// target and its collider must be there by now, since the area is built from the collider's
// bounds. The size is read only here, so a later change of focusAreaSize does not resize the area.
void CameraFollow::onStart() { focusArea = FocusArea(target->coll->bounds(), focusAreaSize); }

void CameraFollow::lateTick() {
  focusArea.Update(target->coll->bounds());

  host::Vec2 focusPosition = focusArea.centre + host::Vec2(0, verticalOffset);

  // While the area stands still sideways, the lead's target keeps its last value.
  if (focusArea.velocity.x != 0) {
    lookAheadDirX = host::sign(focusArea.velocity.x);
    const float inputX = target->playerInput.x;
    // The separate zero test keeps an absent input from counting as a push in the area's
    // direction, whatever sign returns for 0.
    if (host::sign(inputX) == host::sign(focusArea.velocity.x) && inputX != 0) {
      lookAheadStopped = false;
      targetLookAheadX = lookAheadDirX * lookAheadDstX;
    } else if (!lookAheadStopped) {
      // Let go while the area still moves: go a quarter of the remaining way, then hold.
      lookAheadStopped = true;
      // Moving right with a lead distance of 4 and a current lead of 2, the target becomes 2 + (4
      // - 2) / 4 = 2.5. The flag makes this happen once per release; repeated every frame, it
      // would creep on towards the full lead.
      targetLookAheadX = currentLookAheadX + (lookAheadDirX * lookAheadDstX - currentLookAheadX) / 4;
    }
  }

  const float dt = time().deltaTime;
  currentLookAheadX = host::smoothDamp(currentLookAheadX, targetLookAheadX, smoothLookVelocityX, lookSmoothTimeX, dt);
  // The height is smoothed from where the camera is now. Sideways only the lead is smoothed, and
  // the area's own x is followed at once.
  focusPosition.y = host::smoothDamp(entity().position().y, focusPosition.y, smoothVelocityY, verticalSmoothTime, dt);
  focusPosition.x += currentLookAheadX;
  // z is set to -10 each time, so a depth given to the entity elsewhere does not last.
  entity().setPosition({focusPosition.x, focusPosition.y, -10.0f});
}

void CameraFollow::debugDrawPass() {
  host::DebugDraw::box({focusArea.centre.x, focusArea.centre.y, 0}, {focusAreaSize.x, focusAreaSize.y, 0},
                       host::Color{1, 0, 0, 0.5f}, true);
}
