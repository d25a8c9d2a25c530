// Trigger and contact pairs of the 2D world: found each tick from the broad phase and Box2D's
// contacts, compared with the last tick's, and delivered as hooks.

#include "host/physics/World2DImpl.h"

namespace host {

using namespace world2d;

namespace {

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
    if (flip)
      wm.Initialize(&man, xb, sb->m_radius, xa, sa->m_radius);
    else
      wm.Initialize(&man, xa, sa->m_radius, xb, sb->m_radius);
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

void World2D::updatePairs(Game& game) {
  Impl& m = *impl_;
  // --- pairs of this tick ---
  using Entry = std::pair<Impl::Key, Impl::Pair>;
  // This tick's lists are the ones the tick before last left (swapped below): no allocation.
  std::vector<Entry>& triggers = m.nextTriggers;
  std::vector<Entry>& contacts = m.nextContacts;
  triggers.clear();
  contacts.clear();
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*>& found;
    explicit Query(std::vector<b2Fixture*>& into) : found(into) {}
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      return true;
    }
  } q(m.queryFound);
  // Every pair has a side that moves (a kinematic or dynamic body): pairs are looked for from
  // the colliders of those bodies only, so static triggers and ground cost nothing while nothing
  // touches them. Solid pairs with a dynamic body are Box2D's own contacts (taken below).
  // Together that is every pair the rules ask for.
  for (Body2D* moving : m.bodies) {
    if (!moving->b2_ || moving->bodyType == BodyType::Static) continue;
    for (Collider* c : moving->attached_) {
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
          if (!trigger && (f->GetBody()->GetType() == b2_dynamicBody || g->GetBody()->GetType() == b2_dynamicBody))
            continue;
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
    v.erase(std::unique(v.begin(), v.end(), [](const Entry& x, const Entry& y) { return x.first == y.first; }),
            v.end());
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
  auto diff = [](const std::vector<Entry>& before, std::vector<Entry>& now, auto&& onNew, auto&& onBoth,
                 auto&& onGone) {
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
      if (j == now.size() || (i < before.size() && before[i].first < now[j].first))
        onGone(before[i++]);
      else if (i == before.size() || now[j].first < before[i].first)
        onNew(now[j++]);
      else {
        onBoth(now[j]);
        ++i;
        ++j;
      }
    }
  };
  auto make = [](Ev ev, const Entry& e) {
    return Event{ev, Ref<Collider>(e.second.a), Ref<Collider>(e.second.b), e.second};
  };
  diff(
      m.triggers, triggers, [&](const Entry& e) { enters.push_back(make(Ev::TriggerEnter, e)); },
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
  diff(
      m.contacts, contacts,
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
  m.triggers.swap(triggers);
  m.contacts.swap(contacts);

  // --- delivery ---
  auto deliverSide = [&](Ev ev, Collider& self, Collider& other, Vec2 normal, Vec2 point) {
    Entity* first = &self.entity();
    Entity* second = self.body() && &self.body()->entity() != first ? &self.body()->entity() : nullptr;
    for (Entity* e : {first, second}) {
      if (!e) continue;
      if (!self.inWorld() || !other.inWorld()) return;  // the pair ended during delivery
      Contact2D contact{&self, &other, normal, point};
      switch (ev) {
        case Ev::TriggerEnter:
          game.callOnEntity(*e, "trigger-enter", [&](Component& c) { c.onTriggerEnter(other); });
          break;
        case Ev::TriggerStay:
          game.callOnEntity(*e, "trigger-stay", [&](Component& c) { c.onTriggerStay(other); });
          break;
        case Ev::TriggerExit:
          game.callOnEntity(*e, "trigger-exit", [&](Component& c) { c.onTriggerExit(other); });
          break;
        case Ev::ContactEnter:
          game.callOnEntity(*e, "contact-enter", [&](Component& c) { c.onContactEnter(contact); });
          break;
        case Ev::ContactExit:
          game.callOnEntity(*e, "contact-exit", [&](Component& c) { c.onContactExit(contact); });
          break;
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

}  // namespace host
