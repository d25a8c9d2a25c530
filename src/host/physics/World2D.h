#pragma once
// The 2D physics of a running game: one Box2D world, stepped at the fixed physics step.
//
// Units: world units (metres-like), seconds, y up; angles in data are degrees, Box2D works in
// radians inside. Gravity is in world units per second squared.
//
// Each physics tick (System::physicsStep): transforms set by code are pushed to the world,
// the world steps, dynamic (and moving kinematic) bodies write their pose back to their
// entities, and the trigger and contact hooks of the tick are delivered.
//
// Pairs, found from the broad phase each tick (Box2D itself makes no contacts between two
// non-dynamic bodies):
//  - trigger pair: overlapping colliders of two different bodies, at least one a trigger and
//    at least one on a kinematic or dynamic body -> onTriggerEnter / Stay / Exit;
//  - contact pair: touching solid colliders, at least one on a kinematic or dynamic body ->
//    onContactEnter / onContactExit.
// Each hook goes to every component (enabled or not) of the collider's entity and, when the
// collider belongs to a body on another entity, of the body's entity too; never to inactive
// entities. Enter, stay and exit come at most once per pair and tick. Order per tick: trigger
// enters, trigger stays, trigger exits, contact enters, contact exits; within each, pairs in
// the order their colliders joined the world (never by memory address). A collider that
// leaves the world (disabled, its entity switched off or destroyed) ends its pairs silently.
//
// Ray casts see the world as of the call: pending transform changes are pushed first (a
// cheap check when nothing moved).

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "host/core/Math.h"
#include "host/core/Project.h"
#include "host/core/System.h"

class b2World;

namespace host {

class Body2D;
class Collider;
class Entity;
class FixedJoint;

/// The first collider a ray met.
struct RayHit {
  Collider* collider = nullptr;
  /// The body's entity when the collider belongs to a body, else the collider's entity.
  Entity* entity = nullptr;
  Vec2 point{0, 0};
  /// Surface normal at the hit (unit length); for a ray that starts inside, minus its direction.
  Vec2 normal{0, 0};
  /// From the ray's origin to the hit, in world units; 0 for a ray that starts inside.
  float distance = 0;

  explicit operator bool() const { return collider != nullptr; }
  /// The tag of the hit collider's own entity ("" when nothing was hit).
  const std::string& tag() const;
};

class World2D : public System {
 public:
  /// Defaults: gravity (0, -9.81), rays start in colliders, rays hit triggers.
  World2D();
  /// Takes its settings from the "physics" section of assets/project.json (PhysicsSettings:
  /// gravity, raysStartInColliders, raysHitTriggers, velocityIterations, positionIterations).
  /// A bad value is a LoadError naming the file and key.
  explicit World2D(const Project& project);
  ~World2D() override;

  /// Casts a ray from origin along the unit direction dir for up to maxDistance world units
  /// (std::numeric_limits<float>::infinity() for no limit), against colliders whose entity's
  /// layer is in mask. Returns the nearest hit, or an empty RayHit.
  /// With raysStartInColliders on, a collider that contains the origin is the hit, at
  /// distance 0; with it off, such colliders are ignored.
  RayHit raycast(Vec2 origin, Vec2 dir, float maxDistance, LayerMask mask = LayerMask::all());

  /// Whether a collider that a ray on the mask's layers could hit lies near the box from min
  /// to max: its bounds (as the broad phase keeps them, a little larger than the shape)
  /// overlap the box. False means no ray inside the box can hit anything on those layers.
  bool anyNear(Vec2 min, Vec2 max, LayerMask mask);

  /// The nearest collider containing a point, on the mask's layers, or nullptr.
  Collider* overlapPoint(Vec2 point, LayerMask mask = LayerMask::all());

  /// Global setting: a ray that starts inside a collider reports it (true) or ignores it.
  bool raysStartInColliders = PhysicsSettings{}.raysStartInColliders;
  /// Whether rays and point queries see trigger volumes.
  bool raysHitTriggers = PhysicsSettings{}.raysHitTriggers;
  /// World gravity in units per second squared; read before each step.
  Vec2 gravity = PhysicsSettings{}.gravity;
  int velocityIterations = PhysicsSettings{}.velocityIterations;
  int positionIterations = PhysicsSettings{}.positionIterations;

  /// Pushes transforms set by code to the world now (queries and steps do this themselves).
  void flush();
  /// The Box2D world, for tools and benchmarks; game code uses the calls above.
  b2World& world();
  /// Colliders in the world.
  int colliderCount() const;
  /// Rays cast since the world was made (for benchmarks and reports).
  std::uint64_t raysCast() const { return raysCast_; }
  /// One ray as it was asked for.
  struct RayAsked {
    Vec2 origin, dir;
    float maxDistance;
    LayerMask mask;
  };
  /// For benchmarks: while set, every ray cast is also written here.
  std::vector<RayAsked>* rayLog = nullptr;

  // System
  void physicsStep(Game& game, float step) override;
  void transformChanged(Entity& e) override;
  /// Records the colliders' outlines for debug drawing (when it is on).
  void endGui(Game& game) override;

  struct Impl;

 private:
  friend class Collider;
  friend class Body2D;
  friend class FixedJoint;
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(Body2D& b);
  void removeBody(Body2D& b);
  void addJoint(FixedJoint& j);
  void removeJoint(FixedJoint& j);
  void markDirty(Collider& c);
  void attach(Collider& c, Body2D* body);
  void detach(Collider& c);
  void syncBodies(float step);
  void syncJoints();
  void writeBack(float step);
  /// Finds this tick's trigger and contact pairs and delivers their hooks (World2DPairs.cpp).
  void updatePairs(Game& game);

  std::unique_ptr<Impl> impl_;
  std::uint64_t raysCast_ = 0;
};

}  // namespace host
