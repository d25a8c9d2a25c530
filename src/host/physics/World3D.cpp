// The small 3D physics: world boxes of the volumes, their pairs, and the character mover.

#include "host/physics/World3D.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "host/core/DebugDraw.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/physics/CharacterMover.h"
#include "host/physics/Collider3D.h"

namespace host {

// --- volumes -----------------------------------------------------------------------------

Box3 Collider3D::worldBox() const {
  const Entity& e = entity();
  // A mirrored entity has a negative scale; the absolute value keeps that sign out of the half
  // size.
  Vec3 half = localHalfSize() * glm::abs(e.lossyScale());
  glm::mat3 r = glm::mat3_cast(e.rotation());
  Vec3 ext{0, 0, 0};
  // The columns of the matrix are the volume's own axes in world space. Summing their absolute
  // values, weighted by the half sizes, gives the smallest axis-aligned box around the turned one:
  // half sizes of 1, 1, 1 turned 45 degrees about y become 1.414, 1, 1.414.
  for (int col = 0; col < 3; ++col) ext += glm::abs(r[col]) * half[col];
  return Box3{e.transformPoint(center), ext};
}

void Collider3D::describe(TypeBuilder<Collider3D>& t) {
  t.field("isTrigger", &Collider3D::isTrigger,
          "A trigger volume reports overlaps (trigger hooks) and is never pushed or pushes.")
      .field("center", &Collider3D::center, "offset of the volume from the entity, world units");
}

void Collider3D::onEnable() {
  if (auto* p = game().findSystem<World3D>()) p->add(*this);
}

void Collider3D::onDisable() {
  if (physics_) physics_->remove(*this);
}

void BoxVolume::describe(TypeBuilder<BoxVolume>& t) {
  t.inherit<Collider3D>();
  t.field("size", &BoxVolume::size, "width, height and depth, world units");
}

Vec3 CapsuleVolume::localHalfSize() const {
  const float r = std::abs(radius);
  // The height includes both round ends, so it cannot be less than two radii: radius 0.5 with
  // height 0.6 gives a half height of 0.5, and with height 2 gives 1.
  return {r, std::max(std::abs(height), 2 * r) * 0.5f, r};
}

void CapsuleVolume::describe(TypeBuilder<CapsuleVolume>& t) {
  t.inherit<Collider3D>();
  t.field("radius", &CapsuleVolume::radius, "world units")
      .field("height", &CapsuleVolume::height, "world units, end to end");
}

// --- the world ---------------------------------------------------------------------------

struct World3D::Impl {
  // Not owned. A volume must go through remove() before it is destroyed, because physicsStep()
  // dereferences each pointer here.
  std::vector<Collider3D*> volumes;
  // Only grows, so a volume enabled again gets a new serial and sorts after the others.
  std::uint64_t nextSerial = 1;
  struct Pair {
    Collider3D* a;
    Collider3D* b;
    Vec3 normal;  // a towards b
    Vec3 point;
  };
  using Key = std::pair<std::uint64_t, std::uint64_t>;
  // The pairs found by the last step, sorted by key. The merge in physicsStep() relies on that
  // order, and erasing entries in remove() keeps it.
  std::vector<std::pair<Key, Pair>> triggers, contacts;
};

World3D::World3D() : impl_(std::make_unique<Impl>()) {}

// The game destroys its components before its services: nothing here may touch them.
World3D::~World3D() = default;

const std::vector<Collider3D*>& World3D::volumes() const { return impl_->volumes; }

void World3D::add(Collider3D& c) {
  if (c.physics_) return;
  c.physics_ = this;
  c.serial_ = impl_->nextSerial++;
  // Not updated afterwards: once the entity's version differs, the volume counts as moving until
  // it is removed and added again.
  c.placedVersion_ = c.entity().transformVersion();
  impl_->volumes.push_back(&c);
}

void World3D::remove(Collider3D& c) {
  if (c.physics_ != this) return;
  c.physics_ = nullptr;
  std::erase(impl_->volumes, &c);
  // Dropping the stored pairs here keeps the next step from reporting an exit through a pointer to
  // a volume that has left.
  for (auto* v : {&impl_->triggers, &impl_->contacts})
    std::erase_if(*v, [&](const auto& kp) { return kp.second.a == &c || kp.second.b == &c; });
}

namespace {

/// Largest gap between two boxes along any axis (negative: they overlap on every axis).
float gapOf(const Box3& a, const Box3& b, Vec3& normal) {
  Vec3 d = b.center - a.center;
  // Centre distance less both half sizes, per axis: centres 3 apart with half sizes 1 and 1.5
  // leave a gap of 0.5. The axis with the largest gap is the one where the boxes are separated
  // most or overlap least, so it supplies the normal.
  Vec3 gap = glm::abs(d) - (a.extents + b.extents);
  int axis = 0;
  for (int i = 1; i < 3; ++i)
    if (gap[i] > gap[axis]) axis = i;
  normal = Vec3(0);
  // Equal centres count as positive, so the normal is a unit vector even for boxes in the same
  // place.
  normal[axis] = d[axis] >= 0 ? 1.0f : -1.0f;
  return gap[axis];
}

}  // namespace

// Takes a snapshot of the boxes, sweeps along x for pairs, compares them with the last step's
// pairs and only then calls hooks. Hooks may enable, disable or destroy volumes, so they must not
// run while the loops index into the volume list.
void World3D::physicsStep(Game& game, float) {
  Impl& m = *impl_;
  const size_t n = m.volumes.size();
  std::vector<Box3> boxes(n);
  std::vector<char> moving(n);
  for (size_t i = 0; i < n; ++i) {
    Collider3D& v = *m.volumes[i];
    boxes[i] = v.worldBox();
    moving[i] = v.entity().transformVersion() != v.placedVersion_ || v.findComponent<CharacterMover>() != nullptr;
  }
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Sorting indices by left edge leaves boxes, moving and volumes lined up with each other and
  // lets the inner loop stop early.
  std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return boxes[x].min().x < boxes[y].min().x; });

  using Entry = std::pair<Impl::Key, Impl::Pair>;
  std::vector<Entry> triggers, contacts;
  for (size_t oi = 0; oi < n; ++oi) {
    size_t i = order[oi];
    for (size_t oj = oi + 1; oj < n; ++oj) {
      size_t j = order[oj];
      // Later boxes start at least as far right, so none of them can reach box i either. The
      // margin lets near touches through to the contact test: if i ends at 1, a box starting at
      // 1.005 is tested and one at 1.02 ends the loop.
      if (boxes[j].min().x > boxes[i].max().x + kTouch3D) break;
      Collider3D* a = m.volumes[i];
      Collider3D* b = m.volumes[j];
      if (&a->entity() == &b->entity() || (!moving[i] && !moving[j])) continue;
      const Box3* ba = &boxes[i];
      const Box3* bb = &boxes[j];
      // The sweep order changes as volumes move. Ordering by serial gives a pair the same key in
      // each step and points its normal from the earlier enabled volume to the later one.
      if (b->serial_ < a->serial_) {
        std::swap(a, b);
        std::swap(ba, bb);
      }
      Vec3 normal;
      const float gap = gapOf(*ba, *bb, normal);
      const bool trigger = a->isTrigger || b->isTrigger;
      // Triggers need a gap of zero or less, so flush faces count as overlapping; solids may be up
      // to kTouch3D apart.
      if (trigger ? gap > 0 : gap > kTouch3D) continue;
      // The middle of the overlap, or of the small gap when the boxes do not quite meet.
      Vec3 lo = glm::max(ba->min(), bb->min()), hi = glm::min(ba->max(), bb->max());
      (trigger ? triggers : contacts).push_back({{a->serial_, b->serial_}, {a, b, normal, (lo + hi) * 0.5f}});
    }
  }
  auto byKey = [](const Entry& x, const Entry& y) { return x.first < y.first; };
  std::sort(triggers.begin(), triggers.end(), byKey);
  std::sort(contacts.begin(), contacts.end(), byKey);

  enum class Ev { Enter, Stay, Exit, ContactEnter, ContactExit };
  struct Event {
    Ev ev;
    Ref<Collider3D> a, b;
    Impl::Pair pair;
  };
  // One list per event kind, indexed by the value of Ev, so the order of the enum is the order of
  // the hooks and the array size must match it.
  std::vector<Event> lists[5];
  auto diff = [&](const std::vector<Entry>& before, const std::vector<Entry>& now, Ev onNew, Ev* onBoth, Ev onGone) {
    auto push = [&](Ev ev, const Entry& e) {
      lists[static_cast<int>(ev)].push_back({ev, Ref<Collider3D>(e.second.a), Ref<Collider3D>(e.second.b), e.second});
    };
    // Merges two lists sorted by key. With pairs 1-2 and 1-3 before and 1-3 and 2-3 now, 1-2 is
    // gone, 1-3 is in both and 2-3 is new.
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
      if (j == now.size() || (i < before.size() && before[i].first < now[j].first))
        push(onGone, before[i++]);
      else if (i == before.size() || now[j].first < before[i].first)
        push(onNew, now[j++]);
      else {
        if (onBoth) push(*onBoth, now[j]);
        ++i;
        ++j;
      }
    }
  };
  Ev stay = Ev::Stay;
  diff(m.triggers, triggers, Ev::Enter, &stay, Ev::Exit);
  diff(m.contacts, contacts, Ev::ContactEnter, nullptr, Ev::ContactExit);
  // Stored before any hook runs, so that a volume removed by a hook is also erased from the new
  // pairs.
  m.triggers = std::move(triggers);
  m.contacts = std::move(contacts);

  auto side = [&](Ev ev, Collider3D& self, Collider3D& other, Vec3 normal, Vec3 point) {
    // An earlier hook of this step may have disabled either volume; its remaining events are then
    // dropped.
    if (!self.physics_ || !other.physics_) return;
    Contact3D contact{&self, &other, normal, point};
    Entity& e = self.entity();
    switch (ev) {
      case Ev::Enter:
        game.callOnEntity(e, "3D trigger-enter", [&](Component& c) { c.onTriggerEnter3D(other); });
        break;
      case Ev::Stay:
        game.callOnEntity(e, "3D trigger-stay", [&](Component& c) { c.onTriggerStay3D(other); });
        break;
      case Ev::Exit:
        game.callOnEntity(e, "3D trigger-exit", [&](Component& c) { c.onTriggerExit3D(other); });
        break;
      case Ev::ContactEnter:
        game.callOnEntity(e, "3D contact-enter", [&](Component& c) { c.onContactEnter3D(contact); });
        break;
      case Ev::ContactExit:
        game.callOnEntity(e, "3D contact-exit", [&](Component& c) { c.onContactExit3D(contact); });
        break;
    }
  };
  for (auto& list : lists)
    for (Event& ev : list) {
      if (Collider3D* a = ev.a.get(); a && ev.b.get()) side(ev.ev, *a, *ev.b.get(), ev.pair.normal, ev.pair.point);
      // Both references are looked up again because the first side's hooks may have destroyed a
      // volume. The normal is flipped so that each side sees it pointing from itself to the other.
      if (Collider3D* b = ev.b.get(); b && ev.a.get()) side(ev.ev, *b, *ev.a.get(), -ev.pair.normal, ev.pair.point);
    }
}

void World3D::endGui(Game&) {
  if (!DebugDraw::enabled()) return;
  for (Collider3D* c : impl_->volumes) {
    Box3 b = c->worldBox();
    DebugDraw::box(b.center, b.extents * 2.0f, c->isTrigger ? Color::yellow() : Color::green());
  }
}

// --- the character mover -----------------------------------------------------------------

void CharacterMover::describe(TypeBuilder<CharacterMover>&) {}

void CharacterMover::move(Vec3 d) {
  if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z))
    fault("move: the displacement is not a finite number");
  // The flags describe this call alone: a move with no y part leaves grounded_ false even when
  // standing on a floor.
  grounded_ = sides_ = above_ = false;
  Entity& e = entity();
  Box3 me;
  if (auto* own = findComponent<Collider3D>()) {
    me = own->worldBox();
  } else {
    // Without a volume of its own the mover takes the default capsule's size, centred on the
    // entity and not turned with it.
    CapsuleVolume shape;
    me = Box3{e.position(), shape.localHalfSize() * glm::abs(e.lossyScale())};
  }
  std::vector<Box3> solids;
  if (auto* physics = game().findSystem<World3D>())
    for (Collider3D* v : physics->volumes()) {
      if (v->isTrigger) continue;
      bool own = false;  // the mover's own entity and its children do not block it
      for (const Entity* p = &v->entity(); p && !own; p = p->parent()) own = p == &e;
      if (!own) solids.push_back(v->worldBox());
    }

  constexpr float eps = 1e-4f;
  Vec3 moved{0, 0, 0};
  // Each axis starts from where the previous one ended, so a blocked axis does not stop the others
  // and the mover slides along walls. Going up comes before going sideways, which lets a combined
  // move clear a ledge.
  for (int axis : {1, 0, 2}) {
    float delta = d[axis];
    if (delta == 0) continue;
    bool clipped = false;
    for (const Box3& o : solids) {
      bool across = true;
      for (int k = 0; k < 3; ++k)
        if (k != axis && !(me.min()[k] < o.max()[k] - eps && me.max()[k] > o.min()[k] + eps)) across = false;
      if (!across) continue;
      // Only solids ahead of the mover count, so one it is already inside does not hold it.
      if (delta > 0 && me.max()[axis] <= o.min()[axis] + eps) {
        float room = std::max(0.0f, o.min()[axis] - me.max()[axis]);
        if (room < delta) {
          delta = room;
          clipped = true;
        }
      } else if (delta < 0 && me.min()[axis] >= o.max()[axis] - eps) {
        // With the mover's underside at 1, a floor top at 0 and a delta of -3, room is -1 and the
        // fall is cut to -1. The clamp to zero keeps an overlap within eps from pushing the mover
        // back.
        float room = std::min(0.0f, o.max()[axis] - me.min()[axis]);
        if (room > delta) {
          delta = room;
          clipped = true;
        }
      }
    }
    if (clipped) {
      if (axis == 1)
        (d.y < 0 ? grounded_ : above_) = true;
      else
        sides_ = true;
    }
    me.center[axis] += delta;
    moved[axis] = delta;
  }
  if (moved != Vec3(0)) e.setPosition(e.position() + moved);
}

}  // namespace host

HOST_COMPONENT_NAMED(host::Collider3D, "Collider3D");
HOST_COMPONENT_NAMED(host::BoxVolume, "BoxVolume");
HOST_COMPONENT_NAMED(host::CapsuleVolume, "CapsuleVolume");
HOST_COMPONENT_NAMED(host::CharacterMover, "CharacterMover");
