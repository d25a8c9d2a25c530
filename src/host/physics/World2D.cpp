// The 2D world: colliders become Box2D fixtures, bodies Box2D bodies; transforms set by code
// are pushed in lazily (before any query or step), poses of moving bodies are written back
// after each step, and trigger and contact pairs are found from the broad phase.

#include "host/physics/World2D.h"

#include "host/core/DebugDraw.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/physics/Body2D.h"
#include "host/physics/Collider.h"
#include "host/physics/FixedJoint.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace host {

namespace {

constexpr float kPi = 3.14159265358979f;
/// Rays longer than this are cast in two goes (see raycast), since Box2D reports hits as a
/// fraction of the ray's length and long rays would lose precision.
constexpr float kShortRay = 64.0f;
constexpr float kLongestRay = 1.0e6f;
/// A kinematic body moved farther than this by code within one step is teleported rather
/// than swept (so a respawn does not fling what it touched).
constexpr float kTeleportDistance = 1.0f;
/// Likewise for turns, in radians per step (10 degrees).
constexpr float kSweptTurn = 0.17453292f;
/// Solid colliders closer than this count as touching (pairs that Box2D does not solve;
/// pairs with a dynamic body touch when Box2D says so).
constexpr float kTouchGap = b2_linearSlop;

/// The 2D placement of an entity: the xy part of its world matrix.
struct Affine2 {
  Vec2 col0{1, 0}, col1{0, 1}, t{0, 0};
  Vec2 apply(Vec2 p) const { return col0 * p.x + col1 * p.y + t; }
};

Affine2 affineOf(const Entity& e) {
  glm::mat4 m = e.localToWorld();
  return {{m[0][0], m[0][1]}, {m[1][0], m[1][1]}, {m[3][0], m[3][1]}};
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// Body pose (origin, angle in radians) of an entity. A mirrored placement (a negative x
/// scale, or a turn of 180 degrees about y) keeps the angle of its up axis, so turning
/// around is no rotation for the body: the mirror goes into the shapes instead.
void poseOf(const Affine2& a, b2Vec2& pos, float& angle) {
  pos.Set(a.t.x, a.t.y);
  const float det = a.col0.x * a.col1.y - a.col0.y * a.col1.x;
  if (det >= 0) angle = (a.col0.x == 0 && a.col0.y == 0) ? 0.0f : std::atan2(a.col0.y, a.col0.x);
  else angle = std::atan2(-a.col1.x, a.col1.y);
}

float wrapAngle(float a) {
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}

/// Local-to-body placement of a collider entity: collider space -> body space.
glm::mat3 shapeKeyOf(const Affine2& collider, const b2Transform& body) {
  auto toBody = [&](Vec2 v) { return Vec2(body.q.c * v.x + body.q.s * v.y, -body.q.s * v.x + body.q.c * v.y); };
  Vec2 c0 = toBody(collider.col0), c1 = toBody(collider.col1);
  Vec2 t = toBody(collider.t - Vec2(body.p.x, body.p.y));
  return glm::mat3(c0.x, c0.y, 0, c1.x, c1.y, 0, t.x, t.y, 1);
}

/// The collider's outline in body space under a placement key; returns the circle radius
/// (0 for polygons).
float bodyOutline(const Collider& c, const glm::mat3& key, std::vector<Vec2>& out) {
  c.localOutline(out);
  for (Vec2& p : out) {
    glm::vec3 r = key * glm::vec3(p.x, p.y, 1);
    p = {r.x, r.y};
  }
  const float radius = c.localRadius();
  if (radius > 0 || out.size() == 1) {
    float sx = glm::length(Vec2(key[0][0], key[0][1])), sy = glm::length(Vec2(key[1][0], key[1][1]));
    return std::max(radius, 0.0f) * std::max(sx, sy);
  }
  return 0;
}

/// Same points in any order (a mirrored symmetric shape is the same shape).
bool sameOutline(std::vector<Vec2> a, std::vector<Vec2> b) {
  if (a.size() != b.size()) return false;
  auto less = [](Vec2 u, Vec2 v) { return u.x != v.x ? u.x < v.x : u.y < v.y; };
  std::sort(a.begin(), a.end(), less);
  std::sort(b.begin(), b.end(), less);
  for (size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i].x - b[i].x) > 1e-5f || std::abs(a[i].y - b[i].y) > 1e-5f) return false;
  return true;
}

bool sameKey(const glm::mat3& a, const glm::mat3& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::abs(a[i][j] - b[i][j]) > 1e-6f) return false;
  return true;
}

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
    if (std::abs(c) < 1e-12) continue;
    int s = c > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}

/// Ear clipping of a simple polygon (counter-clockwise) into triangles.
std::vector<std::array<Vec2, 3>> triangulate(std::vector<Vec2> p) {
  std::vector<std::array<Vec2, 3>> out;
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
  if (p.size() == 3 && cross(p[0], p[1], p[2]) > 0) out.push_back({p[0], p[1], p[2]});
  return out;
}

/// A convex polygon Box2D accepts: at least 3 welded points, some area, at most 8 corners.
bool usablePolygon(const std::vector<Vec2>& p) {
  return p.size() >= 3 && p.size() <= static_cast<size_t>(b2_maxPolygonVertices) && std::abs(signedArea(p)) > 1e-5;  // Box2D asserts on slivers
}

template <class T>
T* componentOn(const Entity& e) {
  for (auto& c : e.components())
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

}  // namespace

// --- the world's records -----------------------------------------------------------------

struct World2D::Impl {
  b2World world{b2Vec2(0, -9.81f)};
  struct EntityRec {
    std::vector<Collider*> colliders;
    Body2D* body = nullptr;
    bool dirty = false;
  };
  std::unordered_map<const Entity*, EntityRec> tracked;
  std::vector<Entity*> pending;
  std::vector<Collider*> colliders;  // in the world (any order; hooks go by serial)
  std::vector<Body2D*> bodies;
  std::vector<FixedJoint*> joints;
  std::uint64_t nextSerial = 1;
  Body2D* writer = nullptr;  // the body writing its pose back (its own moves are not news)

  /// Removes an element from an unordered list that keeps each element's place in index_.
  template <class T>
  static void swapRemove(std::vector<T*>& list, T& x) {
    std::size_t i = x.index_;
    if (i >= list.size() || list[i] != &x) return;
    list[i] = list.back();
    list[i]->index_ = i;
    list.pop_back();
  }

  struct Pair {
    Collider* a;
    Collider* b;
    Vec2 normal{0, 0};  // a towards b
    Vec2 point{0, 0};
    // While the normal is still to be worked out: Box2D's contact (flipped when its fixture A
    // is b's), or the two touching fixtures of a pair Box2D does not solve.
    b2Contact* box2d = nullptr;
    bool flipped = false;
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;
  };
  using Key = std::pair<std::uint64_t, std::uint64_t>;
  std::vector<std::pair<Key, Pair>> triggers;  // sorted by key
  std::vector<std::pair<Key, Pair>> contacts;
};

World2D::World2D() : impl_(std::make_unique<Impl>()) {}

World2D::World2D(const Project& project) : World2D() {
  const Json& s = project.section("physics");
  const std::string file = (project.assets / "project.json").string();
  auto bad = [&](const char* key, const char* expected) {
    throw LoadError(file + ": physics." + key + ": expected " + expected);
  };
  if (s.contains("gravity")) {
    const Json& g = s["gravity"];
    if (!g.is_array() || g.size() != 2 || !g[0].is_number() || !g[1].is_number()) bad("gravity", "[x, y]");
    gravity = {g[0].get<float>(), g[1].get<float>()};
    if (!finite(gravity)) bad("gravity", "finite numbers");
  }
  for (auto [key, flag] : {std::pair{"raysStartInColliders", &raysStartInColliders}, std::pair{"raysHitTriggers", &raysHitTriggers}}) {
    if (!s.contains(key)) continue;
    if (!s[key].is_boolean()) bad(key, "true or false");
    *flag = s[key].get<bool>();
  }
  for (auto [key, value] : {std::pair{"velocityIterations", &velocityIterations}, std::pair{"positionIterations", &positionIterations}}) {
    if (!s.contains(key)) continue;
    if (!s[key].is_number_integer() || s[key].get<int>() < 1 || s[key].get<int>() > 100) bad(key, "a whole number from 1 to 100");
    *value = s[key].get<int>();
  }
}

// The game destroys its components before its services, without on-disable: nothing here
// may touch them.
World2D::~World2D() = default;

b2World& World2D::world() { return impl_->world; }
int World2D::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

const std::string& RayHit::tag() const {
  static const std::string none;
  return collider ? collider->entity().tag() : none;
}

// --- building shapes ---------------------------------------------------------------------

namespace {

/// The nearest body in the world on the collider's entity or an ancestor.
Body2D* nearestBody(const Collider& c) {
  for (const Entity* e = &c.entity(); e; e = e->parent())
    for (auto& comp : e->components())
      if (auto* b = dynamic_cast<Body2D*>(comp.get()))
        if (b->inWorld()) return b;
  return nullptr;
}


}  // namespace

// Fixture building and tearing down, shared by the calls below.
namespace {

struct Builder {
  static void destroyFixtures(Collider& c, std::vector<b2Fixture*>& fixtures) {
    for (b2Fixture* f : fixtures) f->GetBody()->DestroyFixture(f);
    fixtures.clear();
  }

  static void build(Collider& c, b2Body* body, const glm::mat3& key, std::vector<b2Fixture*>& out) {
    b2FixtureDef def;
    def.density = 1;
    def.friction = 0.4f;
    def.isSensor = c.isTrigger;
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
      float r = radius * std::max(sx, sy);
      Vec2 p = toBody(outline[0]);
      if (!(r > 0.5f * b2_linearSlop) || !finite(p) || !std::isfinite(r)) return;
      b2CircleShape shape;
      shape.m_p.Set(p.x, p.y);
      shape.m_radius = r;
      def.shape = &shape;
      out.push_back(body->CreateFixture(&def));
      return;
    }
    for (Vec2& p : outline) p = toBody(p);
    std::vector<Vec2> pts = weld(outline);
    auto addPolygon = [&](const std::vector<Vec2>& poly) {
      if (!usablePolygon(poly)) return;
      std::vector<b2Vec2> v;
      for (Vec2 p : poly) v.push_back({p.x, p.y});
      b2PolygonShape shape;
      shape.Set(v.data(), static_cast<int32>(v.size()));
      def.shape = &shape;
      out.push_back(body->CreateFixture(&def));
    };
    if (pts.size() < 3) return;
    if (pts.size() <= static_cast<size_t>(b2_maxPolygonVertices) && isConvex(pts)) {
      addPolygon(pts);
      return;
    }
    for (auto& tri : triangulate(pts)) addPolygon({tri[0], tri[1], tri[2]});
  }
};

/// Total mass `mass`, distributed as the shapes' areas say.
void applyMass(Body2D& b, b2Body* body) {
  if (body->GetType() != b2_dynamicBody) return;
  body->SetFixedRotation(b.freezeRotation);
  body->ResetMassData();
  b2MassData md;
  body->GetMassData(&md);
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
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: return b2_dynamicBody;
  }
  return b2_staticBody;
}

}  // namespace

// --- colliders ---------------------------------------------------------------------------

void World2D::addCollider(Collider& c) {
  if (c.physics_) return;
  Impl& m = *impl_;
  c.physics_ = this;
  c.serial_ = m.nextSerial++;
  c.index_ = m.colliders.size();
  m.colliders.push_back(&c);
  m.tracked[&c.entity()].colliders.push_back(&c);
  attach(c, nearestBody(c));
}

void World2D::attach(Collider& c, Body2D* body) {
  Impl& m = *impl_;
  detach(c);
  c.body_ = body;
  Affine2 a = affineOf(c.entity());
  b2Body* target;
  if (body) {
    target = body->b2_;
    body->attached_.push_back(&c);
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
  c.shapeKey_ = shapeKeyOf(a, target->GetTransform());
  Builder::build(c, target, c.shapeKey_, c.fixtures_);
  c.dirty_ = false;
  if (body) applyMass(*body, body->b2_);
}

void World2D::detach(Collider& c) {
  Impl& m = *impl_;
  Builder::destroyFixtures(c, c.fixtures_);
  if (c.ownBody_) {
    m.world.DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
  }
  if (Body2D* b = c.body_) {
    std::erase(b->attached_, &c);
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
  if (finite({p.x, p.y})) def.position = p;
  if (std::isfinite(angle)) def.angle = angle;
  def.gravityScale = std::isfinite(b.gravityScale) ? b.gravityScale : 1.0f;
  def.fixedRotation = b.freezeRotation;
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
      if (auto* c = dynamic_cast<Collider*>(comp.get()))
        if (c->physics_ == this && c->body_ != &b && nearestBody(*c) == &b) attach(*c, &b);
    for (Entity* ch : e->children()) stack.push_back(ch);
  }
  applyMass(b, b.b2_);
}

void World2D::removeBody(Body2D& b) {
  if (b.physics_ != this) return;
  Impl& m = *impl_;
  for (FixedJoint* j : m.joints)
    if (j->b2_ && (j->b2_->GetBodyA() == b.b2_ || j->b2_->GetBodyB() == b.b2_)) {
      m.world.DestroyJoint(j->b2_);
      j->b2_ = nullptr;
      j->formedWith_ = nullptr;
    }
  b.pendingVelocity_ = b.velocity();
  b.pendingAngular_ = b.angularVelocity();
  std::vector<Collider*> orphans = b.attached_;
  for (Collider* c : orphans) detach(*c);
  m.world.DestroyBody(b.b2_);
  b.b2_ = nullptr;
  b.physics_ = nullptr;
  Impl::swapRemove(m.bodies, b);
  for (Collider* c : orphans) attach(*c, nearestBody(*c));
  auto it = m.tracked.find(&b.entity());
  if (it != m.tracked.end()) {
    it->second.body = nullptr;
    if (it->second.colliders.empty()) m.tracked.erase(it);
  }
}

// --- joints ------------------------------------------------------------------------------

void World2D::addJoint(FixedJoint& j) {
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

void World2D::syncJoints() {
  Impl& m = *impl_;
  for (FixedJoint* j : m.joints) {
    Body2D* own = nullptr;
    for (const Entity* e = &j->entity(); e && !own; e = e->parent())
      if (auto* b = componentOn<Body2D>(*e); b && b->inWorld()) own = b;
    Body2D* other = j->connectedBody.get();
    if (other && !other->inWorld()) other = nullptr;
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
    def.Initialize(own->b2_, other->b2_, own->b2_->GetPosition());
    def.stiffness = 0;
    def.damping = 0;
    def.collideConnected = false;
    j->b2_ = m.world.CreateJoint(&def);
    j->formedWith_ = other;
    own->b2_->SetAwake(true);
    other->b2_->SetAwake(true);
  }
}

// --- transforms --------------------------------------------------------------------------

void World2D::transformChanged(Entity& e) {
  Impl& m = *impl_;
  if (m.writer && &e == &m.writer->entity()) return;  // the body writing its own pose back
  auto it = m.tracked.find(&e);
  if (it == m.tracked.end() || it->second.dirty) return;
  if (m.writer) {
    // A body writing its pose back moves its own colliders with it: nothing to push.
    bool own = !it->second.body || it->second.body == m.writer;
    for (Collider* c : it->second.colliders) own = own && c->body_ == m.writer;
    if (own) return;
  }
  it->second.dirty = true;
  m.pending.push_back(&e);
}

void World2D::flush() {
  Impl& m = *impl_;
  if (m.pending.empty()) return;
  std::vector<Entity*> work;
  work.swap(m.pending);
  // Bodies first, so colliders compare against the bodies' new poses.
  std::vector<Impl::EntityRec*> recs;
  for (Entity* e : work) {
    auto it = m.tracked.find(e);
    if (it == m.tracked.end() || !it->second.dirty) continue;
    it->second.dirty = false;
    recs.push_back(&it->second);
    Body2D* b = it->second.body;
    if (!b || !b->b2_) continue;
    b2Vec2 p;
    float angle;
    poseOf(affineOf(b->entity()), p, angle);
    if (!finite({p.x, p.y}) || !std::isfinite(angle)) continue;
    const b2Transform& xf = b->b2_->GetTransform();
    if (xf.p == p && std::abs(wrapAngle(b->b2_->GetAngle() - angle)) < 1e-7f) continue;
    b->b2_->SetTransform(p, angle);
    b->syncedPos_ = {p.x, p.y};
    b->syncedAngle_ = angle;
    b->frozenPos_ = {p.x, p.y};
    if (b->b2_->GetType() == b2_kinematicBody) b->movedByCode_ = true;
    else b->b2_->SetAwake(true);
    // Its colliders on child entities keep their placement; a scale change needs new shapes.
    for (Collider* c : b->attached_) {
      auto ct = m.tracked.find(&c->entity());
      if (ct != m.tracked.end() && &ct->second != &it->second && !ct->second.dirty) {
        ct->second.dirty = true;  // revisited below through its own record
        recs.push_back(&ct->second);
      }
    }
  }
  for (Impl::EntityRec* rec : recs) {
    rec->dirty = false;
    std::vector<Collider*> cs = rec->colliders;
    for (Collider* c : cs) {
      if (c->physics_ != this) continue;
      Body2D* want = nearestBody(*c);
      if (want != c->body_ || c->dirty_) {
        attach(*c, want);
        continue;
      }
      Affine2 a = affineOf(c->entity());
      b2Body* target = c->ownBody_ ? c->ownBody_ : c->body_->b2_;
      if (c->ownBody_) {
        b2Vec2 p;
        float angle;
        poseOf(a, p, angle);
        if (finite({p.x, p.y}) && std::isfinite(angle)) c->ownBody_->SetTransform(p, angle);
      }
      glm::mat3 key = shapeKeyOf(a, target->GetTransform());
      if (sameKey(key, c->shapeKey_)) continue;
      // A new placement; the shape itself may still be the same (a symmetric one mirrored).
      std::vector<Vec2> before, after;
      const float r0 = bodyOutline(*c, c->shapeKey_, before), r1 = bodyOutline(*c, key, after);
      if (std::abs(r0 - r1) <= 1e-6f && sameOutline(before, after)) c->shapeKey_ = key;
      else attach(*c, want);
    }
  }
}

// --- queries -----------------------------------------------------------------------------

namespace {

struct RayCallback {
  const b2BroadPhase* broadPhase;
  LayerMask mask;
  bool startInside;
  bool hitTriggers;
  b2Fixture* best = nullptr;
  float fraction = 1;
  b2Vec2 normal{0, 0};
  bool inside = false;

  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
    b2Fixture* f = proxy->fixture;
    auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
    if (!mask.contains(c->entity().layer())) return input.maxFraction;
    if (c->isTrigger && !hitTriggers) return input.maxFraction;
    b2RayCastOutput out;
    if (f->RayCast(&out, input, proxy->childIndex)) {
      best = f;
      fraction = out.fraction;
      normal = out.normal;
      inside = false;
      return out.fraction;
    }
    if (startInside && f->TestPoint(input.p1)) {
      best = f;
      fraction = 0;
      inside = true;
      return 0;
    }
    return input.maxFraction;
  }
};

}  // namespace

RayHit World2D::raycast(Vec2 origin, Vec2 dir, float maxDistance, LayerMask mask) {
  flush();
  RayHit hit;
  if (!finite(origin) || !finite(dir) || std::isnan(maxDistance) || maxDistance < 0) return hit;
  const float len = glm::length(dir);
  if (len <= 0) return hit;
  dir /= len;
  Impl& m = *impl_;
  const b2BroadPhase& bp = m.world.GetContactManager().m_broadPhase;
  RayCallback cb{&bp, mask, raysStartInColliders, raysHitTriggers};
  const float total = std::min(maxDistance, kLongestRay);
  if (total < 1e-6f) {
    // No length to cast along (Box2D needs one): only a collider around the origin counts.
    if (Collider* c = raysStartInColliders ? overlapPoint(origin, mask) : nullptr) {
      hit.collider = c;
      hit.entity = &c->bodyEntity();
      hit.point = origin;
      hit.normal = -dir;
    }
    return hit;
  }
  // Long rays lose precision as fractions of their length: cast the near part first.
  float reach = std::min(total, kShortRay);
  b2RayCastInput in;
  in.p1.Set(origin.x, origin.y);
  in.maxFraction = 1;
  in.p2.Set(origin.x + dir.x * reach, origin.y + dir.y * reach);
  bp.RayCast(&cb, in);
  if (!cb.best && total > reach) {
    reach = total;
    in.p2.Set(origin.x + dir.x * reach, origin.y + dir.y * reach);
    bp.RayCast(&cb, in);
    if (cb.best && !cb.inside) {
      // Measure again along a ray just past the hit, for a precise distance.
      const float near = cb.fraction * reach + 1.0f;
      b2RayCastInput again = in;
      again.p2.Set(origin.x + dir.x * near, origin.y + dir.y * near);
      b2RayCastOutput out;
      for (int32 i = 0; i < cb.best->GetShape()->GetChildCount(); ++i)
        if (cb.best->RayCast(&out, again, i)) {
          cb.fraction = out.fraction * near / reach;
          cb.normal = out.normal;
          break;
        }
    }
  }
  if (cb.best) {
    hit.collider = reinterpret_cast<Collider*>(cb.best->GetUserData().pointer);
    hit.entity = &hit.collider->bodyEntity();
    hit.distance = cb.inside ? 0.0f : cb.fraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = cb.inside ? -dir : Vec2(cb.normal.x, cb.normal.y);
  }
  if (DebugDraw::enabled()) {
    float shown = hit ? hit.distance : std::min(total, 100.0f);
    DebugDraw::line(Vec3(origin, 0), Vec3(origin + dir * shown, 0), hit ? Color::red() : Color::green());
  }
  return hit;
}

Collider* World2D::overlapPoint(Vec2 point, LayerMask mask) {
  flush();
  if (!finite(point)) return nullptr;
  struct Cb : b2QueryCallback {
    b2Vec2 p;
    LayerMask mask;
    bool triggers;
    Collider* best = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
      if (!mask.contains(c->entity().layer()) || (c->isTrigger && !triggers)) return true;
      if (f->TestPoint(p) && (!best || c->serial_ < best->serial_)) best = c;
      return true;
    }
  } cb;
  cb.p.Set(point.x, point.y);
  cb.mask = mask;
  cb.triggers = raysHitTriggers;
  b2AABB box;
  box.lowerBound = cb.p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = cb.p + b2Vec2(1e-4f, 1e-4f);
  impl_->world.QueryAABB(&cb, box);
  return cb.best;
}

// --- the step ----------------------------------------------------------------------------

void World2D::syncBodies(float step) {
  for (Body2D* b : impl_->bodies) {
    b2Body* body = b->b2_;
    if (b->bodyType != b->appliedType_) {
      body->SetType(b2TypeOf(b->bodyType));
      b->appliedType_ = b->bodyType;
      b->appliedMass_ = -1;
      b->movedByCode_ = false;
      body->SetAwake(true);
    }
    if (b->freezeRotation != b->appliedFreezeRot_ || b->mass != b->appliedMass_) {
      b->appliedFreezeRot_ = b->freezeRotation;
      b->appliedMass_ = b->mass;
      body->SetFixedRotation(b->freezeRotation);
      applyMass(*b, body);
      body->SetAwake(true);
    }
    if (b->gravityScale != b->appliedGravity_) {
      b->appliedGravity_ = b->gravityScale;
      body->SetGravityScale(std::isfinite(b->gravityScale) ? b->gravityScale : 1.0f);
      body->SetAwake(true);
    }
    if (b->freezeX != b->appliedFreezeX_ || b->freezeY != b->appliedFreezeY_) {
      b->appliedFreezeX_ = b->freezeX;
      b->appliedFreezeY_ = b->freezeY;
      b->frozenPos_ = {body->GetPosition().x, body->GetPosition().y};
      body->SetAwake(true);
    }
    if (b->freezeX || b->freezeY) {
      b2Vec2 v = body->GetLinearVelocity();
      if (b->freezeX) v.x = 0;
      if (b->freezeY) v.y = 0;
      body->SetLinearVelocity(v);
    }
    if (body->GetType() == b2_kinematicBody && b->movedByCode_) {
      // Sweep the code's move through the step, so the body pushes and carries what it meets.
      b2Vec2 target = body->GetPosition();
      float targetAngle = body->GetAngle();
      b2Vec2 start(b->stepStartPos_.x, b->stepStartPos_.y);
      b2Vec2 d = target - start;
      if (d.Length() > kTeleportDistance) {
        b->movedByCode_ = false;
        continue;
      }
      b->codeVelocity_ = {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
      b->codeAngular_ = body->GetAngularVelocity();
      body->SetTransform(start, b->stepStartAngle_);
      body->SetLinearVelocity(body->GetLinearVelocity() + (1.0f / step) * d);
      // Small turns are swept too (rotating platforms carry what stands on them); a big one
      // is a jump.
      const float turn = wrapAngle(targetAngle - b->stepStartAngle_);
      if (std::abs(turn) <= kSweptTurn) {
        body->SetAngularVelocity(body->GetAngularVelocity() + turn / step);
      } else {
        body->SetTransform(start, targetAngle);
        b->stepStartAngle_ = targetAngle;
      }
      b->syncedPos_ = {target.x, target.y};  // where the step will leave it
      b->syncedAngle_ = targetAngle;
    }
  }
}

void World2D::writeBack(float step) {
  Impl& m = *impl_;
  for (size_t i = 0; i < m.bodies.size(); ++i) {
    Body2D* b = m.bodies[i];
    b2Body* body = b->b2_;
    if (!body) continue;
    if (body->GetType() == b2_kinematicBody && b->movedByCode_) {
      b->movedByCode_ = false;
      b2Vec2 codeVel(b->codeVelocity_.x, b->codeVelocity_.y);
      float codeAngular = b->codeAngular_;
      body->SetLinearVelocity(codeVel);
      body->SetAngularVelocity(codeAngular);
      // Land exactly where the code put it (plus what its own velocity adds).
      b2Vec2 exact(b->syncedPos_.x + codeVel.x * step, b->syncedPos_.y + codeVel.y * step);
      body->SetTransform(exact, b->syncedAngle_ + codeAngular * step);
    }
    if ((b->freezeX || b->freezeY) && body->GetType() != b2_staticBody) {
      b2Vec2 p = body->GetPosition();
      if (b->freezeX) p.x = b->frozenPos_.x;
      if (b->freezeY) p.y = b->frozenPos_.y;
      if (!(p == body->GetPosition())) body->SetTransform(p, body->GetAngle());
      b2Vec2 v = body->GetLinearVelocity();
      if (b->freezeX) v.x = 0;
      if (b->freezeY) v.y = 0;
      body->SetLinearVelocity(v);
    }
    b2Vec2 p = body->GetPosition();
    float angle = body->GetAngle();
    b->stepStartPos_ = {p.x, p.y};
    b->stepStartAngle_ = angle;
    if (body->GetType() == b2_staticBody) continue;
    if (Vec2(p.x, p.y) == b->syncedPos_ && angle == b->syncedAngle_) continue;
    Entity& e = b->entity();
    m.writer = b;
    Vec3 old = e.position();
    e.setPosition(Vec3(p.x, p.y, old.z));
    const float turn = wrapAngle(angle - b->syncedAngle_);
    if (turn != 0) e.setRotation(quatAngleAxis(turn * kRad2Deg, Vec3(0, 0, 1)) * e.rotation());
    m.writer = nullptr;
    b->syncedPos_ = {p.x, p.y};
    b->syncedAngle_ = angle;
  }
}

namespace {

bool movesByPhysics(const Collider& c) { return c.body() && c.body()->bodyType != BodyType::Static; }

/// Gap between two fixtures' shapes (negative or zero when they overlap), with the closest
/// points. Polygon skins are left out; circles count with their radius.
float gapBetween(b2Fixture* fa, b2Fixture* fb, Vec2& pa, Vec2& pb) {
  b2DistanceInput in;
  in.proxyA.Set(fa->GetShape(), 0);
  in.proxyB.Set(fb->GetShape(), 0);
  in.transformA = fa->GetBody()->GetTransform();
  in.transformB = fb->GetBody()->GetTransform();
  in.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  float ra = fa->GetType() == b2Shape::e_circle ? fa->GetShape()->m_radius : 0.0f;
  float rb = fb->GetType() == b2Shape::e_circle ? fb->GetShape()->m_radius : 0.0f;
  pa = {out.pointA.x, out.pointA.y};
  pb = {out.pointB.x, out.pointB.y};
  return out.distance - ra - rb;
}

/// Normal (from fa towards fb) and point of two touching fixtures, the way Box2D's own
/// contacts find them; the closest points when the shapes are apart.
void contactOf(b2Fixture* fa, b2Fixture* fb, Vec2& normal, Vec2& point) {
  b2Shape* sa = fa->GetShape();
  b2Shape* sb = fb->GetShape();
  const b2Transform& xa = fa->GetBody()->GetTransform();
  const b2Transform& xb = fb->GetBody()->GetTransform();
  b2Manifold man;
  man.pointCount = 0;
  bool flip = false;
  const bool circleA = sa->GetType() == b2Shape::e_circle, circleB = sb->GetType() == b2Shape::e_circle;
  if (circleA && circleB) {
    b2CollideCircles(&man, static_cast<b2CircleShape*>(sa), xa, static_cast<b2CircleShape*>(sb), xb);
  } else if (!circleA && circleB) {
    b2CollidePolygonAndCircle(&man, static_cast<b2PolygonShape*>(sa), xa, static_cast<b2CircleShape*>(sb), xb);
  } else if (circleA && !circleB) {
    b2CollidePolygonAndCircle(&man, static_cast<b2PolygonShape*>(sb), xb, static_cast<b2CircleShape*>(sa), xa);
    flip = true;
  } else {
    b2CollidePolygons(&man, static_cast<b2PolygonShape*>(sa), xa, static_cast<b2PolygonShape*>(sb), xb);
  }
  if (man.pointCount > 0) {
    b2WorldManifold wm;
    if (flip) wm.Initialize(&man, xb, sb->m_radius, xa, sa->m_radius);
    else wm.Initialize(&man, xa, sa->m_radius, xb, sb->m_radius);
    normal = flip ? -Vec2(wm.normal.x, wm.normal.y) : Vec2(wm.normal.x, wm.normal.y);
    point = {wm.points[0].x, wm.points[0].y};
    if (man.pointCount > 1) point = (point + Vec2(wm.points[1].x, wm.points[1].y)) * 0.5f;
    return;
  }
  Vec2 pa, pb;
  gapBetween(fa, fb, pa, pb);
  Vec2 n = pb - pa;
  if (glm::dot(n, n) <= 1e-12f) {
    b2Vec2 ca = fa->GetAABB(0).GetCenter(), cb = fb->GetAABB(0).GetCenter();
    n = {cb.x - ca.x, cb.y - ca.y};
  }
  normal = glm::dot(n, n) > 1e-12f ? glm::normalize(n) : Vec2(0, 1);
  point = (pa + pb) * 0.5f;
}

}  // namespace

void World2D::physicsStep(Game& game, float step) {
  Impl& m = *impl_;
  flush();
  syncBodies(step);
  syncJoints();
  if (finite(gravity)) m.world.SetGravity({gravity.x, gravity.y});
  m.world.Step(step, velocityIterations, positionIterations);
  writeBack(step);
  flush();  // anything that moved with the written-back bodies

  // --- pairs of this tick ---
  using Entry = std::pair<Impl::Key, Impl::Pair>;
  std::vector<Entry> triggers, contacts;
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      return true;
    }
  } q;
  // Pairs are looked for from the trigger side and from solid colliders of kinematic bodies;
  // solid pairs with a dynamic body are Box2D's own contacts (taken below). Together that is
  // every pair the rules ask for.
  for (Collider* c : m.colliders) {
    if (!c->isTrigger && !(c->body() && c->body()->bodyType == BodyType::Kinematic)) continue;
    for (b2Fixture* f : c->fixtures_) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
      box.lowerBound -= b2Vec2(kTouchGap, kTouchGap);
      box.upperBound += b2Vec2(kTouchGap, kTouchGap);
      q.found.clear();
      m.world.QueryAABB(&q, box);
      for (b2Fixture* g : q.found) {
        auto* d = reinterpret_cast<Collider*>(g->GetUserData().pointer);
        if (d == c || (d->body() && d->body() == c->body())) continue;
        if (!movesByPhysics(*c) && !movesByPhysics(*d)) continue;
        const bool trigger = c->isTrigger || d->isTrigger;
        // Box2D solves and reports pairs with a dynamic body; they are taken below.
        if (!trigger && (f->GetBody()->GetType() == b2_dynamicBody || g->GetBody()->GetType() == b2_dynamicBody)) continue;
        Vec2 pa, pb;
        const float gap = gapBetween(f, g, pa, pb);
        if (trigger ? gap > 0 : gap > kTouchGap) continue;
        Collider* a = c->serial_ < d->serial_ ? c : d;
        Collider* b = a == c ? d : c;
        Impl::Pair pair{a, b};
        if (!trigger) {
          // Normal and point are worked out only for pairs that begin (see resolve below).
          pair.fixtureA = a == c ? f : g;
          pair.fixtureB = a == c ? g : f;
        }
        (trigger ? triggers : contacts).push_back({{a->serial_, b->serial_}, pair});
      }
    }
  }
  for (b2Contact* k = m.world.GetContactList(); k; k = k->GetNext()) {
    if (!k->IsTouching() || !k->IsEnabled() || k->GetFixtureA()->IsSensor() || k->GetFixtureB()->IsSensor()) continue;
    auto* c = reinterpret_cast<Collider*>(k->GetFixtureA()->GetUserData().pointer);
    auto* d = reinterpret_cast<Collider*>(k->GetFixtureB()->GetUserData().pointer);
    Impl::Pair pair{c, d};
    pair.box2d = k;  // normal and point are worked out only for pairs that begin
    if (d->serial_ < c->serial_) {
      std::swap(pair.a, pair.b);
      pair.flipped = true;
    }
    contacts.push_back({{pair.a->serial_, pair.b->serial_}, pair});
  }
  auto tidy = [](std::vector<Entry>& v) {
    std::stable_sort(v.begin(), v.end(), [](const Entry& x, const Entry& y) { return x.first < y.first; });
    v.erase(std::unique(v.begin(), v.end(), [](const Entry& x, const Entry& y) { return x.first == y.first; }), v.end());
  };
  tidy(triggers);
  tidy(contacts);

  // --- what changed ---
  enum class Ev { TriggerEnter, TriggerStay, TriggerExit, ContactEnter, ContactExit };
  struct Event {
    Ev ev;
    Ref<Collider> a, b;
    Impl::Pair pair;
  };
  std::vector<Event> enters, stays, exits, cEnters, cExits;
  auto diff = [](const std::vector<Entry>& before, std::vector<Entry>& now, auto&& onNew, auto&& onBoth, auto&& onGone) {
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
      if (j == now.size() || (i < before.size() && before[i].first < now[j].first)) onGone(before[i++]);
      else if (i == before.size() || now[j].first < before[i].first) onNew(now[j++]);
      else {
        onBoth(now[j]);
        ++i;
        ++j;
      }
    }
  };
  auto make = [](Ev ev, const Entry& e) { return Event{ev, Ref<Collider>(e.second.a), Ref<Collider>(e.second.b), e.second}; };
  diff(m.triggers, triggers, [&](const Entry& e) { enters.push_back(make(Ev::TriggerEnter, e)); },
       [&](const Entry& e) { stays.push_back(make(Ev::TriggerStay, e)); },
       [&](const Entry& e) { exits.push_back(make(Ev::TriggerExit, e)); });
  auto resolve = [](Entry& e) {
    Impl::Pair& p = e.second;
    if (p.box2d) {
      b2WorldManifold wm;
      p.box2d->GetWorldManifold(&wm);
      Vec2 n(wm.normal.x, wm.normal.y);  // from Box2D's A to B
      Vec2 point(wm.points[0].x, wm.points[0].y);
      if (p.box2d->GetManifold()->pointCount > 1) point = (point + Vec2(wm.points[1].x, wm.points[1].y)) * 0.5f;
      p.normal = p.flipped ? -n : n;
      p.point = point;
    } else if (p.fixtureA && p.fixtureB) {
      contactOf(p.fixtureA, p.fixtureB, p.normal, p.point);
    }
    p.box2d = nullptr;
    p.fixtureA = p.fixtureB = nullptr;
  };
  size_t carried = 0;
  diff(m.contacts, contacts,
       [&](Entry& e) {
         resolve(e);
         cEnters.push_back(make(Ev::ContactEnter, e));
       },
       [&](Entry& now) {
         // Keeps the normal found when the pair began.
         while (carried < m.contacts.size() && m.contacts[carried].first < now.first) ++carried;
         now.second.normal = m.contacts[carried].second.normal;
         now.second.point = m.contacts[carried].second.point;
         now.second.box2d = nullptr;
       },
       [&](const Entry& e) { cExits.push_back(make(Ev::ContactExit, e)); });
  m.triggers = std::move(triggers);
  m.contacts = std::move(contacts);

  // --- delivery ---
  auto deliverSide = [&](Ev ev, Collider& self, Collider& other, Vec2 normal, Vec2 point) {
    Entity* first = &self.entity();
    Entity* second = self.body() && &self.body()->entity() != first ? &self.body()->entity() : nullptr;
    for (Entity* e : {first, second}) {
      if (!e) continue;
      if (!self.inWorld() || !other.inWorld()) return;  // the pair ended during delivery
      Contact2D contact{&self, &other, normal, point};
      switch (ev) {
        case Ev::TriggerEnter: game.callOnEntity(*e, "trigger-enter", [&](Component& c) { c.onTriggerEnter(other); }); break;
        case Ev::TriggerStay: game.callOnEntity(*e, "trigger-stay", [&](Component& c) { c.onTriggerStay(other); }); break;
        case Ev::TriggerExit: game.callOnEntity(*e, "trigger-exit", [&](Component& c) { c.onTriggerExit(other); }); break;
        case Ev::ContactEnter: game.callOnEntity(*e, "contact-enter", [&](Component& c) { c.onContactEnter(contact); }); break;
        case Ev::ContactExit: game.callOnEntity(*e, "contact-exit", [&](Component& c) { c.onContactExit(contact); }); break;
      }
    }
  };
  for (auto* list : {&enters, &stays, &exits, &cEnters, &cExits})
    for (Event& ev : *list) {
      Collider* a = ev.a.get();
      Collider* b = ev.b.get();
      if (!a || !b || !a->inWorld() || !b->inWorld()) continue;
      deliverSide(ev.ev, *a, *b, ev.pair.normal, ev.pair.point);
      a = ev.a.get();
      b = ev.b.get();
      if (!a || !b) continue;
      deliverSide(ev.ev, *b, *a, -ev.pair.normal, ev.pair.point);
    }
}

// --- debug drawing -----------------------------------------------------------------------

void World2D::endGui(Game&) {
  if (!DebugDraw::enabled()) return;
  std::vector<Vec2> outline;
  for (Collider* c : impl_->colliders) {
    Color col = c->isTrigger ? Color::yellow() : (movesByPhysics(*c) ? Color{0.3f, 0.6f, 1, 1} : Color::green());
    for (b2Fixture* f : c->fixtures_) {
      const b2Transform& xf = f->GetBody()->GetTransform();
      outline.clear();
      if (f->GetType() == b2Shape::e_polygon) {
        auto* s = static_cast<b2PolygonShape*>(f->GetShape());
        for (int i = 0; i < s->m_count; ++i) {
          b2Vec2 w = b2Mul(xf, s->m_vertices[i]);
          outline.push_back({w.x, w.y});
        }
      } else if (f->GetType() == b2Shape::e_circle) {
        auto* s = static_cast<b2CircleShape*>(f->GetShape());
        b2Vec2 ctr = b2Mul(xf, s->m_p);
        for (int i = 0; i < 16; ++i) {
          float a = 2 * kPi * float(i) / 16;
          outline.push_back({ctr.x + s->m_radius * std::cos(a), ctr.y + s->m_radius * std::sin(a)});
        }
      }
      for (size_t i = 0; i < outline.size(); ++i)
        DebugDraw::line(Vec3(outline[i], 0), Vec3(outline[(i + 1) % outline.size()], 0), col);
    }
  }
}

}  // namespace host
