/*
 * Prepares the geometry that ray-casting movers share: where rays start on the collider's box and
 * how many leave each side. onCreate finds the collider, then onStart derives counts and spacings
 * from its size. Those stay fixed until CalculateRaySpacing is called again, whereas the origins
 * follow the collider only when UpdateRaycastOrigins is called, so a mover must refresh them after
 * its position changes.
 */
#include "movement/RaycastController.h"

#include <string>

#include "host/core/Entity.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/physics/BoxCollider.h"

HOST_COMPONENT(RaycastController);

void RaycastController::describe(host::TypeBuilder<RaycastController>& t) {
  t.field("collisionMask", &RaycastController::collisionMask,
          "Layers that every ray of this mover can hit (authored).");
  t.companion<host::BoxCollider>();
}

void RaycastController::onCreate() { coll = findComponent<host::BoxCollider>(); }

void RaycastController::onStart() { CalculateRaySpacing(); }

host::Bounds RaycastController::colliderBounds() const {
  const host::BoxCollider* box = coll.get();
  // Raises a fault that names the entity and its component type, so a badly set up object can be
  // found from the message.
  if (!box) host::fault("entity '" + entity().name() + "' has no BoxCollider for its " + typeName());
  return box->bounds();
}

host::Bounds RaycastController::shrunk(host::Bounds bounds) {
  // The amount changes the whole size, so twice the skin width takes one skin width off each face:
  // a 1 x 2 box becomes 0.97 x 1.97.
  bounds.expand(skinWidth * -2);
  return bounds;
}

void RaycastController::UpdateRaycastOrigins() { UpdateRaycastOrigins(colliderBounds()); }

void RaycastController::UpdateRaycastOrigins(const host::Bounds& bounds) {
  const host::Bounds box = shrunk(bounds);
  const host::Vec2 min = box.min();
  const host::Vec2 max = box.max();
  raycastOrigins.bottomLeft = {min.x, min.y};
  raycastOrigins.bottomRight = {max.x, min.y};
  raycastOrigins.topLeft = {min.x, max.y};
  raycastOrigins.topRight = {max.x, max.y};
}

void RaycastController::CalculateRaySpacing() {
  const host::Bounds bounds = colliderBounds();
  if (!CalculateRaySpacing(bounds))
    host::Log::warning("entity '" + entity().name() + "': its " + typeName() + " collider of " +
                       std::to_string(bounds.size().x) + " x " + std::to_string(bounds.size().y) +
                       " is too small for the ray spacing; it gets one ray at each corner of a "
                       "short side");
}

bool RaycastController::CalculateRaySpacing(const host::Bounds& bounds) {
  const host::Vec2 size = shrunk(bounds).size();
  // Sideways rays are stacked along the height, so their count comes from size.y. For a height of
  // 1.97, 1.97 / 0.25 = 7.88 rounds to 8 rays.
  horizontalRayCount = host::roundToInt(size.y / dstBetweenRays);
  verticalRayCount = host::roundToInt(size.x / dstBetweenRays);

  // A box under 1.5 ray distances on a side would get fewer than two rays there: one ray has
  // no finite spacing, and none would let the body pass through everything. Such a side still
  // gets a ray at each of its corners.
  const bool enough = horizontalRayCount >= 2 && verticalRayCount >= 2;
  if (horizontalRayCount < 2) horizontalRayCount = 2;
  if (verticalRayCount < 2) verticalRayCount = 2;
  // The first and last rays sit on the corners, so n rays leave n - 1 gaps: 1.97 / 7 is about
  // 0.281, near the 0.25 target but not equal to it.
  horizontalRaySpacing = size.y / static_cast<float>(horizontalRayCount - 1);
  verticalRaySpacing = size.x / static_cast<float>(verticalRayCount - 1);
  return enough;
}
