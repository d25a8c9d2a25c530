// The 2D physics components: colliders, bodies, the fixed joint. The world side of each is
// in World2D.cpp and its parts (World2DImpl.h lists them).

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/physics/Body2D.h"
#include "host/physics/Collider.h"
#include "host/physics/FixedJoint.h"
#include "host/physics/World2D.h"

namespace host {

// --- colliders ---------------------------------------------------------------------------

void Collider::describe(TypeBuilder<Collider>& t) {
  t.field("isTrigger", &Collider::isTrigger,
          "A trigger volume reports overlaps (trigger hooks) and is never pushed or pushes.")
      .field("offset", &Collider::offset, "Centre of the shape in the entity's local space.");
}

// Only the join is requested here. If the game has no World2D, physics_ stays null, so inWorld()
// is false and later refresh() and onDisable() calls do nothing.
void Collider::onEnable() {
  if (auto* p = game().findSystem<World2D>()) p->addCollider(*this);
}

void Collider::onDisable() {
  if (physics_) physics_->removeCollider(*this);
}

// Changes no shape itself: flush() sends a collider whose dirty_ is set through attach().
void Collider::refresh() {
  if (physics_) physics_->markDirty(*this);
}

Entity& Collider::bodyEntity() const { return body_ ? body_->entity() : entity(); }

// Works from the component's fields and the entity's transform, not from the Box2D fixtures, so a
// changed size or offset shows here even before refresh().
Bounds Collider::bounds() const {
  std::vector<Vec2> outline;
  localOutline(outline);
  const glm::mat4 m = entity().localToWorld();
  auto toWorld = [&](Vec2 p) {
    glm::vec4 w = m * glm::vec4(p.x, p.y, 0, 1);
    return Vec2(w.x, w.y);
  };
  // A polygon without points has no corner to start the min/max from, so it gets a zero-size box
  // at its offset.
  if (outline.empty()) return Bounds{toWorld(offset), {0, 0}};
  const float r = localRadius();
  if (r > 0 || outline.size() == 1) {
    Vec3 s = entity().lossyScale();
    // A mirrored entity has a negative scale, hence the absolute values: radius 0.5 under scale
    // (2, -3) gives 1.5. A negative radius counts as 0, so the half-extents never turn negative.
    float wr = std::max(0.0f, r) * std::max(std::abs(s.x), std::abs(s.y));
    return Bounds{toWorld(outline[0]), {wr, wr}};
  }
  // Corners are transformed before the min and max are taken, so the box encloses the turned
  // shape: a 1 x 1 box at 45 degrees gets half-extents of about 0.707.
  Vec2 lo = toWorld(outline[0]), hi = lo;
  for (size_t i = 1; i < outline.size(); ++i) {
    Vec2 w = toWorld(outline[i]);
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  t.inherit<Collider>();
  t.field("size", &BoxCollider::size, "width and height before scaling; (0, 0) takes it from the sprite");
}

void BoxCollider::localOutline(std::vector<Vec2>& out) const {
  // The sign of size is dropped, so (-2, 4) gives h = (1, 2) and the corners still run
  // counter-clockwise from the lower left.
  const Vec2 h = glm::abs(size) * 0.5f;
  out = {offset + Vec2(-h.x, -h.y), offset + Vec2(h.x, -h.y), offset + Vec2(h.x, h.y), offset + Vec2(-h.x, h.y)};
}

void CircleCollider::describe(TypeBuilder<CircleCollider>& t) {
  t.inherit<Collider>();
  t.field("radius", &CircleCollider::radius, "world units before scaling");
}

// A single point, the centre; bounds() pairs it with localRadius() to get the extents.
void CircleCollider::localOutline(std::vector<Vec2>& out) const { out = {offset}; }

void PolygonCollider::describe(TypeBuilder<PolygonCollider>& t) {
  t.inherit<Collider>();
  t.fieldAs<PolygonCodec>("points", &PolygonCollider::points,
                          "corners in the entity's own units (a simple outline; concave ones are split)");
}

void PolygonCollider::localOutline(std::vector<Vec2>& out) const {
  out.clear();
  out.reserve(points.size());
  for (Vec2 p : points) out.push_back(offset + p);
}

// --- bodies ------------------------------------------------------------------------------

void Body2D::describe(TypeBuilder<Body2D>& t) {
  // These fields need no setters: syncBodies() compares them with the applied copies before each
  // step and passes differences on to Box2D.
  t.field("bodyType", &Body2D::bodyType, "static, kinematic (moved by code) or dynamic (moved by the world)")
      .field("mass", &Body2D::mass, "Total mass; the colliders' areas only distribute it.")
      .field("gravityScale", &Body2D::gravityScale, "Multiplies the world's gravity for this body.")
      .field("freezeX", &Body2D::freezeX,
             "Constraints: a frozen axis keeps its world position, a frozen rotation its angle.")
      .field("freezeY", &Body2D::freezeY, "the world never moves it vertically")
      .field("freezeRotation", &Body2D::freezeRotation, "the world never turns it");
}

void Body2D::onEnable() {
  if (auto* p = game().findSystem<World2D>()) p->addBody(*this);
}

void Body2D::onDisable() {
  if (physics_) physics_->removeBody(*this);
}

Vec2 Body2D::velocity() const {
  // Without a Box2D body the answer is the stored value; with one it is the live velocity,
  // including what gravity and contacts did to it.
  if (!b2_) return pendingVelocity_;
  b2Vec2 v = b2_->GetLinearVelocity();
  return {v.x, v.y};
}

void Body2D::setVelocity(Vec2 v) {
  // Checked ahead of both writes, the stored copy and the Box2D body.
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) fault("setVelocity: the velocity is not a finite number");
  pendingVelocity_ = v;
  if (b2_) {
    b2_->SetLinearVelocity({v.x, v.y});
    // A zero velocity does not wake a sleeping body, so code that sets zero every frame lets it
    // stay at rest.
    if (v.x != 0 || v.y != 0) b2_->SetAwake(true);
  }
}

float Body2D::angularVelocity() const {
  if (!b2_) return pendingAngular_;
  return b2_->GetAngularVelocity() * kRad2Deg;
}

void Body2D::setAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) fault("setAngularVelocity: the value is not a finite number");
  // Kept in degrees, as angularVelocity() returns it unconverted when there is no Box2D body;
  // Box2D itself takes radians, so 90 is passed on as about 1.571.
  pendingAngular_ = degreesPerSecond;
  if (b2_) {
    b2_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
    if (degreesPerSecond != 0) b2_->SetAwake(true);
  }
}

// --- fixed joint -------------------------------------------------------------------------

void FixedJoint::describe(TypeBuilder<FixedJoint>& t) {
  t.field("connectedBody", &FixedJoint::connectedBody, "the body held in place relative to this one; empty: the world");
}

// The joint is handed to the world, whose physicsStep() runs syncJoints() after the bodies are
// synced and before Box2D steps.
void FixedJoint::onEnable() {
  if (auto* p = game().findSystem<World2D>()) p->addJoint(*this);
}

void FixedJoint::onDisable() {
  if (physics_) physics_->removeJoint(*this);
}

}  // namespace host

// Collider is abstract, since localOutline() is pure virtual; only the shapes derived from it can
// be created.
HOST_COMPONENT_NAMED(host::Collider, "Collider");
HOST_COMPONENT_NAMED(host::BoxCollider, "BoxCollider");
HOST_COMPONENT_NAMED(host::CircleCollider, "CircleCollider");
HOST_COMPONENT_NAMED(host::PolygonCollider, "PolygonCollider");
HOST_COMPONENT_NAMED(host::Body2D, "Body2D");
HOST_COMPONENT_NAMED(host::FixedJoint, "FixedJoint");
