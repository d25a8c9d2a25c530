#pragma once
// Base of the movers that resolve collisions with ray casts instead of letting the physics
// world push bodies apart (Controller2D moves characters, PlatformController carries them).
//
// It owns the entity's box collider, works out once at start how many rays leave each side of
// the collider's box and how far apart they are, and before every move recomputes the corners
// of that box shrunk by skinWidth: every ray starts at one of those corners or on an edge
// between them. A body resting on a floor therefore finds it at distance skinWidth.

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace host {
class BoxCollider;
template <class T>
class TypeBuilder;
}  // namespace host

class RaycastController : public host::Component {
 public:
  /// The corners of the shrunk box, in world coordinates.
  struct RaycastOrigins {
    host::Vec2 topLeft{0, 0};
    host::Vec2 topRight{0, 0};
    host::Vec2 bottomLeft{0, 0};
    host::Vec2 bottomRight{0, 0};
  };

  /// Layers that every ray of this mover can hit (authored).
  host::LayerMask collisionMask{};
  /// Inset of the ray origins from the collider's surface, world units.
  static constexpr float skinWidth = 0.015f;

  // Set when the component starts (counts, spacings) or on create (coll); not authored.
  int horizontalRayCount = 0;         // sideways rays from the left or right edge
  int verticalRayCount = 0;           // rays up or down from the top or bottom edge
  float horizontalRaySpacing = 0;     // along y between neighbouring sideways rays
  float verticalRaySpacing = 0;       // along x between neighbouring vertical rays
  host::Ref<host::BoxCollider> coll;  // the entity's own box collider
  RaycastOrigins raycastOrigins;      // as of the last UpdateRaycastOrigins

  /// Looks up the entity's box collider.
  void onCreate() override;
  /// Works out the ray counts and spacings. Overrides call this first.
  void onStart() override;

  /// Recomputes raycastOrigins from the collider's current world bounds.
  void UpdateRaycastOrigins();
  /// Recomputes the ray counts and spacings from the collider's current world bounds.
  void CalculateRaySpacing();

  /// The same two computations from given world bounds (what the collider reports).
  void UpdateRaycastOrigins(const host::Bounds& bounds);
  /// False when a side was too short for two rays (it then gets one at each corner).
  bool CalculateRaySpacing(const host::Bounds& bounds);
  /// The box the rays guard: the bounds with every face moved inward by skinWidth.
  static host::Bounds shrunk(host::Bounds bounds);

  static void describe(host::TypeBuilder<RaycastController>& t);

 protected:
  /// The collider's world bounds; a fault naming the entity when it has no box collider.
  host::Bounds colliderBounds() const;

 private:
  /// Target distance between neighbouring parallel rays, world units.
  static constexpr float dstBetweenRays = 0.25f;
};
