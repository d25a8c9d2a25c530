#pragma once
// A 2D body: makes the colliders on its entity and its children (down to the next body)
// move as one.
//
// Units: world units, seconds, mass in kilograms-like units; velocity in world units per
// second; y up. Static bodies never move by physics. Kinematic bodies move only by code
// (transform or setVelocity) and push dynamic bodies. Dynamic bodies move under gravity,
// contacts and joints and write their pose back to the entity after each physics step.
// Fields may be changed by code at any time; the world picks them up before the next step.

#include <vector>

#include "host/core/Codec.h"
#include "host/core/Component.h"
#include "host/core/Math.h"

class b2Body;

namespace host {

template <class T>
class TypeBuilder;

class Collider;
class World2D;

enum class BodyType { Static, Kinematic, Dynamic };

class Body2D : public Component {
 public:
  BodyType bodyType = BodyType::Dynamic;
  /// Total mass; the colliders' areas only distribute it.
  float mass = 1;
  /// Multiplies the world's gravity for this body.
  float gravityScale = 1;
  /// Constraints: a frozen axis keeps its world position, a frozen rotation its angle.
  bool freezeX = false;
  bool freezeY = false;
  bool freezeRotation = false;

  /// Linear velocity in world units per second (zero while the body is out of the world).
  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  /// Angular velocity in degrees per second, counter-clockwise.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  bool inWorld() const { return physics_ != nullptr; }

  static void describe(TypeBuilder<Body2D>& t);
  void onEnable() override;
  void onDisable() override;

 private:
  friend class World2D;
  World2D* physics_ = nullptr;
  b2Body* b2_ = nullptr;
  std::size_t index_ = 0;  // place in the world's list
  Vec2 pendingVelocity_{0, 0};
  float pendingAngular_ = 0;
  // What the world was last told, to spot field changes made by code.
  BodyType appliedType_ = BodyType::Dynamic;
  float appliedMass_ = -1;
  float appliedGravity_ = 1;
  bool appliedFreezeRot_ = false;
  Vec2 frozenPos_{0, 0};
  bool appliedFreezeX_ = false, appliedFreezeY_ = false;
  // Kinematic bodies moved by code: where the step starts, so the step carries what they push.
  Vec2 stepStartPos_{0, 0};
  float stepStartAngle_ = 0;
  bool movedByCode_ = false;
  Vec2 codeVelocity_{0, 0};  // the velocity code gave it, kept aside while the step sweeps the move
  float codeAngular_ = 0;    // radians per second
  // The pose the entity and the world last agreed on (radians for the angle).
  Vec2 syncedPos_{0, 0};
  float syncedAngle_ = 0;
  std::vector<Collider*> attached_;  // colliders that belong to this body
};

}  // namespace host

HOST_ENUM_NAMES(host::BodyType, {host::BodyType::Static, "static"}, {host::BodyType::Kinematic, "kinematic"},
                {host::BodyType::Dynamic, "dynamic"});
