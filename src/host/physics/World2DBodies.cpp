// Colliders become Box2D fixtures (on their body's Box2D body, or on a shared static one, or on
// a static one of their own once they moved without a body),
// bodies Box2D bodies; fixed joints weld two bodies.

#include "host/physics/World2DImpl.h"

namespace host {

namespace world2d {

// The search starts at the collider's own entity, so a body there wins over one on a parent. A
// body that is not in the world is passed over, and the search goes on upwards.
Body2D* nearestBody(const Collider& c) {
  for (const Entity* e = &c.entity(); e; e = e->parent())
    for (auto& comp : e->components())
      if (auto* b = Entity::as<Body2D>(*comp))
        if (b->inWorld()) return b;
  return nullptr;
}

// A collider without a body counts as not moving. updatePairs uses this to skip pairs in which
// neither side can move.
bool movesByPhysics(const Collider& c) { return c.body() && c.body()->bodyType != BodyType::Static; }

/// Total mass `mass`, distributed as the shapes' areas say.
void applyMass(Body2D& b, b2Body* body) {
  if (body->GetType() != b2_dynamicBody) return;
  body->SetFixedRotation(b.freezeRotation);
  // Recomputed from the fixtures first, so that a mass set by an earlier call is not scaled a
  // second time.
  body->ResetMassData();
  b2MassData md;
  body->GetMassData(&md);
  // Box2D needs a positive mass: zero, negative, tiny or non-finite values become 1e-4.
  const float m = std::isfinite(b.mass) && b.mass > 1e-4f ? b.mass : 1e-4f;
  const float cc = b2Dot(md.center, md.center);
  if (md.mass > 0) {
    const float ratio = m / md.mass;
    const float ic = std::max(0.0f, md.I - md.mass * cc);
    md.I = ic * ratio + m * cc;
  }
  md.mass = m;
  // Box2D takes the inertia about the centre as I - m |c|^2 and insists it is positive.
  if (b.freezeRotation || !(md.I - m * b2Dot(md.center, md.center) > 0)) md.I = 0;
  body->SetMassData(&md);
}

b2BodyType b2TypeOf(BodyType t) {
  switch (t) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      return b2_dynamicBody;
  }
  return b2_staticBody;
}

}  // namespace world2d

using namespace world2d;

// --- building shapes ---------------------------------------------------------------------

namespace {

// Twice the signed area of the triangle o, a, b: positive when they turn counter-clockwise, 0 when
// they lie on a line. Worked in double because nearly collinear points leave a tiny difference of
// products.
double cross(Vec2 o, Vec2 a, Vec2 b) {
  return double(a.x - o.x) * double(b.y - o.y) - double(a.y - o.y) * double(b.x - o.x);
}

double signedArea(const std::vector<Vec2>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % p.size()];
    a += double(u.x) * v.y - double(v.x) * u.y;
  }
  return a * 0.5;
}

/// Drops points closer than Box2D's weld distance to the previous kept one.
std::vector<Vec2> weld(const std::vector<Vec2>& in) {
  std::vector<Vec2> out;
  const float w = 0.5f * b2_linearSlop;
  for (Vec2 p : in) {
    if (!finite(p)) continue;
    bool close = false;
    // Each point is compared with all kept points, so a last point that repeats the first is
    // dropped too.
    for (Vec2 q : out)
      if (glm::dot(p - q, p - q) < w * w) close = true;
    if (!close) out.push_back(p);
  }
  return out;
}

bool isConvex(const std::vector<Vec2>& p) {
  int sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    double c = cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
    // Corners on a straight edge say nothing about the turning direction and are skipped. Either
    // winding passes, as only a change of sign counts.
    if (std::abs(c) < 1e-12) continue;
    int s = c > 0 ? 1 : -1;
    if (sign == 0)
      sign = s;
    else if (s != sign)
      return false;
  }
  return true;
}

/// Ear clipping of a simple polygon (counter-clockwise) into triangles.
std::vector<std::array<Vec2, 3>> triangulate(std::vector<Vec2> p) {
  std::vector<std::array<Vec2, 3>> out;
  // The ear tests below take a positive cross product as a convex corner, which holds only for
  // counter-clockwise order. A mirrored placement arrives clockwise.
  if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
  size_t guard = 0;
  while (p.size() > 3 && guard++ < 10000) {
    bool clipped = false;
    for (size_t i = 0; i < p.size(); ++i) {
      Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      if (cross(a, b, c) <= 0) continue;  // reflex corner
      bool inside = false;
      for (size_t k = 0; k < p.size() && !inside; ++k) {
        Vec2 q = p[k];
        // Compared by value, so another corner at the same place as a, b or c does not block the
        // ear.
        if (q == a || q == b || q == c) continue;
        inside = cross(a, b, q) > 0 && cross(b, c, q) > 0 && cross(c, a, q) > 0;
      }
      if (inside) continue;
      out.push_back({a, b, c});
      p.erase(p.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon: keep what was clipped
  }
  // The last three corners form the final triangle. An L shape with 6 corners gives 3 clipped ears
  // and this one, 4 in all.
  if (p.size() == 3 && cross(p[0], p[1], p[2]) > 0) out.push_back({p[0], p[1], p[2]});
  return out;
}

/// A convex polygon Box2D accepts: at least 3 welded points, some area, at most 8 corners.
bool usablePolygon(const std::vector<Vec2>& p) {
  return p.size() >= 3 && p.size() <= static_cast<size_t>(b2_maxPolygonVertices) &&
         std::abs(signedArea(p)) > 1e-5;  // Box2D asserts on slivers
}

struct Builder {
  static void destroyFixtures(Collider& c, std::vector<b2Fixture*>& fixtures) {
    for (b2Fixture* f : fixtures) f->GetBody()->DestroyFixture(f);
    fixtures.clear();
  }

  // Makes the collider's fixtures on body, with key taking collider space to body space.
  // Degenerate or non-finite shapes add nothing to out, so a collider can be in the world without
  // fixtures.
  static void build(Collider& c, b2Body* body, const glm::mat3& key, std::vector<b2Fixture*>& out) {
    b2FixtureDef def;
    // With density 1 a fixture's mass equals its area, which is what lets applyMass share out the
    // total by area.
    def.density = 1;
    def.friction = 0.4f;
    def.isSensor = c.isTrigger;
    // The way back from a fixture to its collider; updatePairs reads it for each fixture it meets.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    auto toBody = [&](Vec2 p) {
      glm::vec3 r = key * glm::vec3(p.x, p.y, 1);
      return Vec2(r.x, r.y);
    };
    std::vector<Vec2> outline;
    c.localOutline(outline);
    const float radius = c.localRadius();
    if (radius > 0 || outline.size() == 1) {
      if (outline.empty()) return;
      float sx = glm::length(Vec2(key[0][0], key[0][1])), sy = glm::length(Vec2(key[1][0], key[1][1]));
      // A circle cannot become an ellipse, so the larger scale counts: radius 0.5 under scale (2,
      // 1) gives 1.
      float r = radius * std::max(sx, sy);
      Vec2 p = toBody(outline[0]);
      // Written as a negated comparison so that a NaN radius is turned away as well.
      if (!(r > 0.5f * b2_linearSlop) || !finite(p) || !std::isfinite(r)) return;
      b2CircleShape shape;
      shape.m_p.Set(p.x, p.y);
      shape.m_radius = r;
      def.shape = &shape;
      // CreateFixture copies the shape, so the local one may go out of scope.
      out.push_back(body->CreateFixture(&def));
      return;
    }
    // Placed before welding, so that the weld distance and the area limit apply to the shape at
    // its final size.
    for (Vec2& p : outline) p = toBody(p);
    std::vector<Vec2> pts = weld(outline);
    auto addPolygon = [&](const std::vector<Vec2>& poly) {
      if (!usablePolygon(poly)) return;
      std::vector<b2Vec2> v;
      for (Vec2 p : poly) v.push_back({p.x, p.y});
      b2PolygonShape shape;
      // Set builds its own hull, so the winding of the points does not matter here.
      shape.Set(v.data(), static_cast<int32>(v.size()));
      def.shape = &shape;
      out.push_back(body->CreateFixture(&def));
    };
    if (pts.size() < 3) return;
    if (pts.size() <= static_cast<size_t>(b2_maxPolygonVertices) && isConvex(pts)) {
      addPolygon(pts);
      return;
    }
    // Concave outlines, and convex ones with too many corners, become several fixtures: 9 convex
    // corners give up to 7 triangles.
    for (auto& tri : triangulate(pts)) addPolygon({tri[0], tri[1], tri[2]});
  }
};

}  // namespace

// --- colliders ---------------------------------------------------------------------------

void World2D::addCollider(Collider& c) {
  if (c.physics_) return;
  Impl& m = *impl_;
  c.physics_ = this;
  // Serials only grow, and pairs are keyed and sorted by them. A collider that leaves and joins
  // again gets a new one and comes later in the order.
  c.serial_ = m.nextSerial++;
  c.index_ = m.colliders.size();
  m.colliders.push_back(&c);
  m.tracked[&c.entity()].colliders.push_back(&c);
  attach(c, nearestBody(c));
}

// Puts the collider on body, or on a static Box2D body when body is null. It detaches first, so it
// also serves to move a collider from one body to another.
void World2D::attach(Collider& c, Body2D* body) {
  Impl& m = *impl_;
  detach(c);
  c.body_ = body;
  Affine2 a = affineOf(c.entity());
  b2Body* target;
  if (body) {
    target = body->b2_;
    body->attached_.push_back(&c);
  } else if (!c.movedAlone_) {
    c.staticHost_ = static_cast<int>(m.takeStaticHost());
    target = m.staticHosts[c.staticHost_].body;
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    b2Vec2 p;
    float angle;
    poseOf(a, p, angle);
    if (finite({p.x, p.y})) def.position = p;
    if (std::isfinite(angle)) def.angle = angle;
    c.ownBody_ = m.world.CreateBody(&def);
    target = c.ownBody_;
  }
  // Relative to the chosen target: on a shared host at the origin this is the world placement, on
  // a body the offset from its pose.
  c.shapeKey_ = shapeKeyOf(a, target->GetTransform());
  Builder::build(c, target, c.shapeKey_, c.fixtures_);
  c.dirty_ = false;
  if (body) applyMass(*body, body->b2_);
}

void World2D::detach(Collider& c) {
  Impl& m = *impl_;
  // Fixtures go before the body that holds them, since DestroyBody would free them and leave the
  // pointers in fixtures_ dangling.
  Builder::destroyFixtures(c, c.fixtures_);
  if (c.ownBody_) {
    m.world.DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
  }
  if (c.staticHost_ >= 0) {
    m.releaseStaticHost(static_cast<std::size_t>(c.staticHost_));
    c.staticHost_ = -1;
  }
  if (Body2D* b = c.body_) {
    std::erase(b->attached_, &c);
    // The body has lost a shape, so its mass is spread again over those that remain.
    if (b->b2_) applyMass(*b, b->b2_);
  }
  c.body_ = nullptr;
}

void World2D::removeCollider(Collider& c) {
  if (c.physics_ != this) return;
  Impl& m = *impl_;
  detach(c);
  c.physics_ = nullptr;
  Impl::swapRemove(m.colliders, c);
  auto it = m.tracked.find(&c.entity());
  if (it != m.tracked.end()) {
    std::erase(it->second.colliders, &c);
    // The record stays while the entity still has another collider or a body.
    if (it->second.colliders.empty() && !it->second.body) m.tracked.erase(it);
  }
  // Its pairs end without a further hook.
  auto drop = [&](std::vector<std::pair<Impl::Key, Impl::Pair>>& v) {
    std::erase_if(v, [&](const auto& kp) { return kp.second.a == &c || kp.second.b == &c; });
  };
  drop(m.triggers);
  drop(m.contacts);
}

void World2D::markDirty(Collider& c) {
  c.dirty_ = true;
  Impl& m = *impl_;
  auto it = m.tracked.find(&c.entity());
  // The record's flag keeps an entity in pending once, however many of its colliders are marked.
  if (it != m.tracked.end() && !it->second.dirty) {
    it->second.dirty = true;
    m.pending.push_back(&c.entity());
  }
}

// --- bodies ------------------------------------------------------------------------------

void World2D::addBody(Body2D& b) {
  if (b.physics_) return;
  Impl& m = *impl_;
  b2BodyDef def;
  def.type = b2TypeOf(b.bodyType);
  Affine2 a = affineOf(b.entity());
  b2Vec2 p;
  float angle;
  poseOf(a, p, angle);
  // A non-finite position or angle is left out, and the body starts at Box2D's default of 0.
  if (finite({p.x, p.y})) def.position = p;
  if (std::isfinite(angle)) def.angle = angle;
  def.gravityScale = std::isfinite(b.gravityScale) ? b.gravityScale : 1.0f;
  def.fixedRotation = b.freezeRotation;
  // removeBody saves the velocities here, so a body that leaves and comes back keeps its motion.
  def.linearVelocity.Set(b.pendingVelocity_.x, b.pendingVelocity_.y);
  def.angularVelocity = b.pendingAngular_ * kDeg2Rad;
  def.bullet = false;
  b.b2_ = m.world.CreateBody(&def);
  b.physics_ = this;
  b.appliedType_ = b.bodyType;
  b.appliedMass_ = b.mass;
  b.appliedGravity_ = b.gravityScale;
  b.appliedFreezeRot_ = b.freezeRotation;
  b.appliedFreezeX_ = b.freezeX;
  b.appliedFreezeY_ = b.freezeY;
  b.frozenPos_ = {def.position.x, def.position.y};
  b.syncedPos_ = b.stepStartPos_ = {def.position.x, def.position.y};
  b.syncedAngle_ = b.stepStartAngle_ = def.angle;
  b.movedByCode_ = false;
  b.index_ = m.bodies.size();
  m.bodies.push_back(&b);
  m.tracked[&b.entity()].body = &b;
  // Claim the colliders below that now have this body as their nearest.
  std::vector<Entity*> stack{&b.entity()};
  while (!stack.empty()) {
    Entity* e = stack.back();
    stack.pop_back();
    for (auto& comp : e->components())
      if (auto* c = Entity::as<Collider>(*comp))
        if (c->physics_ == this && c->body_ != &b && nearestBody(*c) == &b) attach(*c, &b);
    for (Entity* ch : e->children()) stack.push_back(ch);
  }
  applyMass(b, b.b2_);
}

void World2D::removeBody(Body2D& b) {
  if (b.physics_ != this) return;
  Impl& m = *impl_;
  // DestroyBody would free the joints attached to this body as well, so they are destroyed here
  // and the pointers cleared. The FixedJoint stays in the list, and syncJoints can weld it again
  // later.
  for (FixedJoint* j : m.joints)
    if (j->b2_ && (j->b2_->GetBodyA() == b.b2_ || j->b2_->GetBodyB() == b.b2_)) {
      m.world.DestroyJoint(j->b2_);
      j->b2_ = nullptr;
      j->formedWith_ = nullptr;
    }
  b.pendingVelocity_ = b.velocity();
  b.pendingAngular_ = b.angularVelocity();
  // A copy, because detach erases from attached_ while the loop runs.
  std::vector<Collider*> orphans = b.attached_;
  for (Collider* c : orphans) detach(*c);
  m.world.DestroyBody(b.b2_);
  b.b2_ = nullptr;
  b.physics_ = nullptr;
  Impl::swapRemove(m.bodies, b);
  // Only now, with the body out of the world, can the search find the next one up; without one,
  // the collider goes to a static body.
  for (Collider* c : orphans) attach(*c, nearestBody(*c));
  auto it = m.tracked.find(&b.entity());
  if (it != m.tracked.end()) {
    it->second.body = nullptr;
    if (it->second.colliders.empty()) m.tracked.erase(it);
  }
}

// --- joints ------------------------------------------------------------------------------

void World2D::addJoint(FixedJoint& j) {
  // Only registers the joint; the weld itself is made in syncJoints, once both bodies are in the
  // world.
  if (j.physics_) return;
  j.physics_ = this;
  impl_->joints.push_back(&j);
}

void World2D::removeJoint(FixedJoint& j) {
  if (j.physics_ != this) return;
  if (j.b2_) impl_->world.DestroyJoint(j.b2_);
  j.b2_ = nullptr;
  j.formedWith_ = nullptr;
  j.physics_ = nullptr;
  std::erase(impl_->joints, &j);
}

// Brings each weld in line with the bodies as they are now: one that still joins the right two is
// kept, any other is destroyed and, when both ends exist, made anew.
void World2D::syncJoints() {
  Impl& m = *impl_;
  for (FixedJoint* j : m.joints) {
    Body2D* own = nullptr;
    for (const Entity* e = &j->entity(); e && !own; e = e->parent())
      if (auto* b = componentOn<Body2D>(*e); b && b->inWorld()) own = b;
    Body2D* other = j->connectedBody.get();
    if (other && !other->inWorld()) other = nullptr;
    // A body cannot be welded to itself.
    if (other == own) other = nullptr;
    const bool formedRight = j->b2_ && j->formedWith_ == other && other && j->b2_->GetBodyA() == own->b2_;
    if (formedRight) continue;
    if (j->b2_) {
      m.world.DestroyJoint(j->b2_);
      j->b2_ = nullptr;
      j->formedWith_ = nullptr;
    }
    if (!own || !other) continue;
    b2WeldJointDef def;
    // Initialize takes the bodies' current relative pose as the one to hold, anchored at own's
    // origin.
    def.Initialize(own->b2_, other->b2_, own->b2_->GetPosition());
    // Zero stiffness makes Box2D treat the weld's angle as rigid rather than as a spring.
    def.stiffness = 0;
    def.damping = 0;
    def.collideConnected = false;
    j->b2_ = m.world.CreateJoint(&def);
    j->formedWith_ = other;
    // Creating a joint does not wake sleeping bodies, and the solver skips a weld while both ends
    // sleep.
    own->b2_->SetAwake(true);
    other->b2_->SetAwake(true);
  }
}

}  // namespace host
