#pragma once
// The 2D world's own records and the placement helpers its files share. Internal to
// host/physics:
//   World2D.cpp         settings, the step (transforms in, poses out), debug outlines
//   World2DBodies.cpp   colliders as Box2D fixtures, bodies, joints
//   World2DQueries.cpp  rays and point queries
//   World2DPairs.cpp    trigger and contact pairs: finding them, what changed, the hooks

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "host/core/DebugDraw.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/physics/Body2D.h"
#include "host/physics/Collider.h"
#include "host/physics/FixedJoint.h"
#include "host/physics/World2D.h"

namespace host::world2d {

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

inline Affine2 affineOf(const Entity& e) {
  glm::mat4 m = e.localToWorld();
  return {{m[0][0], m[0][1]}, {m[1][0], m[1][1]}, {m[3][0], m[3][1]}};
}

inline bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// Body pose (origin, angle in radians) of an entity. A mirrored placement (a negative x
/// scale, or a turn of 180 degrees about y) keeps the angle of its up axis, so turning
/// around is no rotation for the body: the mirror goes into the shapes instead.
inline void poseOf(const Affine2& a, b2Vec2& pos, float& angle) {
  pos.Set(a.t.x, a.t.y);
  const float det = a.col0.x * a.col1.y - a.col0.y * a.col1.x;
  if (det >= 0)
    angle = (a.col0.x == 0 && a.col0.y == 0) ? 0.0f : std::atan2(a.col0.y, a.col0.x);
  else
    angle = std::atan2(-a.col1.x, a.col1.y);
}

inline float wrapAngle(float a) {
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}

/// Local-to-body placement of a collider entity: collider space -> body space.
inline glm::mat3 shapeKeyOf(const Affine2& collider, const b2Transform& body) {
  auto toBody = [&](Vec2 v) { return Vec2(body.q.c * v.x + body.q.s * v.y, -body.q.s * v.x + body.q.c * v.y); };
  Vec2 c0 = toBody(collider.col0), c1 = toBody(collider.col1);
  Vec2 t = toBody(collider.t - Vec2(body.p.x, body.p.y));
  return glm::mat3(c0.x, c0.y, 0, c1.x, c1.y, 0, t.x, t.y, 1);
}

/// The collider's outline in body space under a placement key; returns the circle radius
/// (0 for polygons).
inline float bodyOutline(const Collider& c, const glm::mat3& key, std::vector<Vec2>& out) {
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
inline bool sameOutline(std::vector<Vec2> a, std::vector<Vec2> b) {
  if (a.size() != b.size()) return false;
  auto less = [](Vec2 u, Vec2 v) { return u.x != v.x ? u.x < v.x : u.y < v.y; };
  std::sort(a.begin(), a.end(), less);
  std::sort(b.begin(), b.end(), less);
  for (size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i].x - b[i].x) > 1e-5f || std::abs(a[i].y - b[i].y) > 1e-5f) return false;
  return true;
}

inline bool sameKey(const glm::mat3& a, const glm::mat3& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::abs(a[i][j] - b[i][j]) > 1e-6f) return false;
  return true;
}

/// The first component of type T on an entity, or nullptr.
template <class T>
T* componentOn(const Entity& e) {
  for (auto& c : e.components())
    if (auto* t = Entity::as<T>(*c)) return t;
  return nullptr;
}

/// The nearest body in the world on the collider's entity or an ancestor.
Body2D* nearestBody(const Collider& c);
bool movesByPhysics(const Collider& c);
/// Total mass `mass`, distributed as the shapes' areas say (dynamic bodies only).
void applyMass(Body2D& b, b2Body* body);
b2BodyType b2TypeOf(BodyType t);

}  // namespace host::world2d

namespace host {

struct World2D::Impl {
  b2World world{b2Vec2(0, -9.81f)};
  struct EntityRec {
    std::vector<Collider*> colliders;
    Body2D* body = nullptr;
    bool dirty = false;
  };
  std::unordered_map<const Entity*, EntityRec> tracked;
  std::vector<Entity*> pending;
  // flush's scratch lists, kept so that a flush makes no allocation.
  std::vector<Entity*> flushWork;
  std::vector<EntityRec*> flushRecs;
  std::vector<Collider*> flushColliders;
  std::vector<Collider*> colliders;  // in the world (any order; hooks go by serial)
  std::vector<Body2D*> bodies;
  std::vector<FixedJoint*> joints;
  std::uint64_t nextSerial = 1;
  Body2D* writer = nullptr;  // the body writing its pose back (its own moves are not news)

  /// Colliders without a body that stay where they were placed (ground, walls, pickups) share
  /// static Box2D bodies at the origin, their shapes placed in world space: Box2D visits every
  /// body each step, so one body per collider made static things cost per step. A host body
  /// takes at most kCollidersPerHost colliders (Box2D finds a fixture to remove by walking the
  /// body's list). A collider that moves gets a static body of its own (see World2D::flush).
  struct StaticHost {
    b2Body* body = nullptr;
    int colliders = 0;
  };
  static constexpr int kCollidersPerHost = 64;
  std::vector<StaticHost> staticHosts;
  std::size_t hostWithRoom = 0;  // no host before this one has room

  /// A shared static body with room for one more collider; its place in staticHosts.
  std::size_t takeStaticHost() {
    while (hostWithRoom < staticHosts.size() && staticHosts[hostWithRoom].colliders >= kCollidersPerHost)
      ++hostWithRoom;
    if (hostWithRoom == staticHosts.size()) {
      b2BodyDef def;
      def.type = b2_staticBody;
      staticHosts.push_back({world.CreateBody(&def), 0});
    }
    ++staticHosts[hostWithRoom].colliders;
    return hostWithRoom;
  }
  void releaseStaticHost(std::size_t i) {
    --staticHosts[i].colliders;
    hostWithRoom = std::min(hostWithRoom, i);
  }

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
  // updatePairs' scratch, kept from tick to tick: the pairs being found, the fixtures a query met.
  std::vector<std::pair<Key, Pair>> nextTriggers, nextContacts;
  std::vector<b2Fixture*> queryFound;
};

}  // namespace host
