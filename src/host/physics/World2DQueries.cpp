// Queries of the 2D world: rays and points.

#include "host/physics/World2DImpl.h"

namespace host {

using namespace world2d;

// --- queries -----------------------------------------------------------------------------

namespace {

// Broad phase visitor behind raycast, called for proxies whose boxes the ray crosses. Box2D takes
// the return value as the new ray length: input.maxFraction leaves the ray as it is, a smaller
// value clips it, and 0 ends the cast. The result fields hold the last accepted hit.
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
    // The ray is already clipped to the nearest hit so far, so a hit here is no farther and may
    // overwrite best without comparing. After a hit at 0.4, later fixtures are tested with
    // maxFraction 0.4.
    if (f->RayCast(&out, input, proxy->childIndex)) {
      best = f;
      fraction = out.fraction;
      normal = out.normal;
      inside = false;
      return out.fraction;
    }
    // Solid shapes report no hit for a ray that starts inside them, so that case needs its own
    // point test.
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

// Casts once over the near part and, if that finds nothing, once over the whole length. The ray is
// counted and logged before its arguments are checked, so refused rays show up there too.
RayHit World2D::raycast(Vec2 origin, Vec2 dir, float maxDistance, LayerMask mask) {
  ++raysCast_;
  if (rayLog) rayLog->push_back({origin, dir, maxDistance, mask});
  flush();
  RayHit hit;
  // An infinite maxDistance passes this test and is cut to kLongestRay below.
  if (!finite(origin) || !finite(dir) || std::isnan(maxDistance) || maxDistance < 0) return hit;
  // Most rays come as unit directions: those need no division.
  if (const float len2 = glm::dot(dir, dir); len2 != 1.0f) {
    const float len = std::sqrt(len2);
    // A zero direction cannot be normalized and gives an empty hit. Otherwise (3, 4) has length 5
    // and becomes (0.6, 0.8), so that fraction times reach is a distance in world units.
    if (len <= 0) return hit;
    dir /= len;
  }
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
    // Fractions are relative to the ray that was cast, so reach has to change together with in.p2.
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
          // Scaled back to a fraction of reach, which the distance below multiplies by. With reach
          // 1000 and a first fraction of 0.499, near is 500; a precise 0.998 of that is 499 units,
          // stored as 0.499. If no child is hit again, the first measurement stays.
          cb.fraction = out.fraction * near / reach;
          cb.normal = out.normal;
          break;
        }
    }
  }
  if (cb.best) {
    hit.collider = reinterpret_cast<Collider*>(cb.best->GetUserData().pointer);
    // The mask was tested against the collider's own entity, while the hit reports bodyEntity().
    hit.entity = &hit.collider->bodyEntity();
    hit.distance = cb.inside ? 0.0f : cb.fraction * reach;
    hit.point = origin + dir * hit.distance;
    // A start inside a collider has no surface point to take a normal from, so the normal faces
    // back along the ray.
    hit.normal = cb.inside ? -dir : Vec2(cb.normal.x, cb.normal.y);
  }
  if (DebugDraw::enabled()) {
    float shown = hit ? hit.distance : std::min(total, 100.0f);
    DebugDraw::line(Vec3(origin, 0), Vec3(origin + dir * shown, 0), hit ? Color::red() : Color::green());
  }
  return hit;
}

// Compares boxes only and never tests the exact shapes, so true means something may be there,
// while false rules out colliders that pass the filters.
bool World2D::anyNear(Vec2 min, Vec2 max, LayerMask mask) {
  flush();
  if (!finite(min) || !finite(max)) return true;  // no box to rule anything out
  struct Cb {
    const b2BroadPhase* broadPhase;
    LayerMask mask;
    bool triggers;
    bool found = false;
    bool QueryCallback(int32 proxyId) {
      auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
      auto* c = reinterpret_cast<Collider*>(proxy->fixture->GetUserData().pointer);
      // In a Box2D query callback true means keep looking; the first match returns false and ends
      // the query.
      if (!mask.contains(c->entity().layer()) || (c->isTrigger && !triggers)) return true;
      found = true;
      return false;
    }
  };
  const b2BroadPhase& bp = impl_->world.GetContactManager().m_broadPhase;
  Cb cb{&bp, mask, raysHitTriggers};
  b2AABB box;
  // The corners may come in either order, but a b2AABB needs its lower bound below its upper one.
  box.lowerBound.Set(std::min(min.x, max.x), std::min(min.y, max.y));
  box.upperBound.Set(std::max(min.x, max.x), std::max(min.y, max.y));
  bp.Query(&cb, box);
  return cb.found;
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
      // Of several colliders around the point the lowest serial_ wins, so the answer does not
      // depend on the order in which the tree reports them. That is why the query is never stopped
      // early.
      if (f->TestPoint(p) && (!best || c->serial_ < best->serial_)) best = c;
      return true;
    }
  } cb;
  cb.p.Set(point.x, point.y);
  cb.mask = mask;
  cb.triggers = raysHitTriggers;
  b2AABB box;
  // The tiny box only gathers candidates; TestPoint on the exact point decides.
  box.lowerBound = cb.p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = cb.p + b2Vec2(1e-4f, 1e-4f);
  impl_->world.QueryAABB(&cb, box);
  return cb.best;
}

}  // namespace host
