#pragma once
// 2D colliders: the shapes of the physics world.
//
// Units: world units (metres-like), y up; angles in data are degrees. A collider's shape is
// given in its entity's local space (offset, size, radius, points) and follows the entity's
// world position, rotation and scale (the xy part of the entity's world transform, so an
// entity turned 180 degrees about y, or given a negative x scale, mirrors its shape). The
// collider's layer is its entity's layer.
//
// A collider belongs to the nearest enabled Body2D on its entity or an ancestor; a collider
// with no body above it is static. Colliders join the physics world in on-enable and leave it
// in on-disable; a disabled collider, or one on an inactive entity, is not in the world.
// A collider still reports bounds() while it is out of the world (or when the game has no
// World2D): they are computed from the transform.
//
// After changing the shape (size, radius, points, offset, isTrigger) of an enabled collider
// in code, call refresh() so the world picks the new shape up.

#include <cstdint>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Math.h"

class b2Body;
class b2Fixture;

namespace host {

template <class T>
class TypeBuilder;

class Body2D;
class World2D;

class Collider : public Component {
 public:
  /// A trigger volume reports overlaps (trigger hooks) and is never pushed or pushes.
  bool isTrigger = false;
  /// Centre of the shape in the entity's local space.
  Vec2 offset{0, 0};

  /// World-space axis-aligned bounding box (centre and half-extents), following the
  /// entity's position, scale and rotation.
  Bounds bounds() const;
  /// The body this collider belongs to, or nullptr when it is static.
  Body2D* body() const { return body_; }
  /// The entity hooks and ray hits name: the body's entity, or the collider's own.
  Entity& bodyEntity() const;
  /// Rebuilds the shape in the world after code changed its fields.
  void refresh();
  /// True while the collider is part of the physics world.
  bool inWorld() const { return physics_ != nullptr; }

  /// The outline in the entity's local space, for bounds, shapes and debug drawing: the
  /// polygon's corners in order, or (for circles) the centre with radius() > 0.
  virtual void localOutline(std::vector<Vec2>& out) const = 0;
  /// Radius of a circle in local units; 0 for polygon shapes.
  virtual float localRadius() const { return 0; }

  static void describe(TypeBuilder<Collider>& t);
  void onEnable() override;
  void onDisable() override;

 private:
  friend class World2D;
  World2D* physics_ = nullptr;
  Body2D* body_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  b2Body* ownBody_ = nullptr;  // the static body of a collider without a Body2D that moved
  int staticHost_ = -1;        // else the shared static body it is on (World2D::Impl::staticHosts)
  bool movedAlone_ = false;    // moved without a body once: keeps a static body of its own
  std::uint64_t serial_ = 0;   // order of joining the world: fixes the order of hooks
  std::size_t index_ = 0;      // place in the world's list
  glm::mat3 shapeKey_{0.0f};   // local-to-body placement the fixtures were built for
  bool dirty_ = false;
};

/// A rectangle of `size` centred on `offset`.
class BoxCollider : public Collider {
 public:
  Vec2 size{1, 1};
  void localOutline(std::vector<Vec2>& out) const override;
  static void describe(TypeBuilder<BoxCollider>& t);
};

/// A circle of `radius` centred on `offset`. Under non-uniform scale the larger of the x and
/// y scales applies.
class CircleCollider : public Collider {
 public:
  float radius = 0.5f;
  void localOutline(std::vector<Vec2>& out) const override;
  float localRadius() const override { return radius; }
  static void describe(TypeBuilder<CircleCollider>& t);
};

/// A polygon through `points` (local space, relative to `offset`), for slopes and odd shapes.
/// Convex polygons of up to 8 corners are one shape; others are split into triangles.
/// Fewer than 3 usable points give no shape (the collider has empty bounds at its offset).
class PolygonCollider : public Collider {
 public:
  std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  void localOutline(std::vector<Vec2>& out) const override;
  static void describe(TypeBuilder<PolygonCollider>& t);
};

/// A touching pair of solid colliders, as seen from one side.
struct Contact2D {
  Collider* collider = nullptr;  // this side
  Collider* other = nullptr;     // the other side
  Vec2 normal{0, 0};             // from this side towards the other
  Vec2 point{0, 0};              // world point between the two shapes
};

}  // namespace host
