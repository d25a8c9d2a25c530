#include "movement/boxpull.h"

#include <algorithm>
#include <cmath>

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/physics/Body2D.h"
#include "host/physics/Collider.h"
#include "host/physics/FixedJoint.h"
#include "host/physics/World2D.h"
#include "movement/RaycastController.h"

HOST_COMPONENT(boxpull);

void boxpull::describe(host::TypeBuilder<boxpull>& t) {
  t.field("defaultMass", &boxpull::defaultMass, "mass of the box while held, in mode 1")
      .field("imovableMass", &boxpull::imovableMass, "mass of the box while free, in mode 1")
      .field("beingPushed", &boxpull::beingPushed, "held by a character (written by playerpush)")
      .field("lastPos", &boxpull::lastPos, "the box's position when it started (set by code)")
      .field("mode", &boxpull::mode, "0: x locked while free; 1: light while held, heavy while free; other: neither")
      .field("colliding", &boxpull::colliding, "kept for the level data; unused");
  // A box settles its lock and its layer before the characters move in the same tick.
  t.tickOrder(host::TickOrder::Default - 1);
}

void boxpull::onStart() {
  const host::Vec3 p = entity().position();
  xPos = p.x;
  lastPos = p;
}

void boxpull::physicsTick() {
  keepLayer();
  if (mode == 1) {
    requireComponent<host::Body2D>().mass = beingPushed ? defaultMass : imovableMass;
  } else if (mode == 0) {
    const host::Vec3 p = entity().position();
    // The lock point follows a held box, and takes the x where it is let go: the last step it
    // moved while held is not undone (that would shove it back into the one who held it).
    if (beingPushed || wasPushed_) xPos = p.x;
    if (!beingPushed) lockX(p);
  }
  wasPushed_ = beingPushed;
}

// The box goes back to its locked x; the sideways speed that a push gave it goes too, or the
// next physics step would carry the box off again and it would shudder against the lock. It
// keeps its depth: a box on a level's play plane (z -2) would otherwise jump to z 0 and, under
// the perspective camera, float off the ground.
void boxpull::lockX(host::Vec3 p) {
  entity().setPosition(host::Vec3(xPos, p.y, p.z));
  if (auto* body = findComponent<host::Body2D>()) body->setVelocity(host::Vec2(0, body->velocity().y));
}

// --- what stops a held box -------------------------------------------------------------------

namespace {

const host::Body2D* holderOf(const host::Entity& box) {
  const host::FixedJoint* joint = box.findComponent<host::FixedJoint>();
  return joint ? joint->connectedBody.get() : nullptr;
}

}  // namespace

// Looks ahead of the box's far face (away from its holder) by a little more than the longest
// step its holder has made while holding it: anything solid there, on the layers the holder's rays see, stops the box,
// so the holder must stop before the box is shoved into it. This runs before the characters move in the tick, and a ray
// from inside the box itself finds nothing (rays from inside colliders are off while anybody grabs).
bool boxpull::stoppedAhead(const host::Body2D& holder, host::LayerMask mask) {
  const host::Vec3 holderAt = holder.entity().position();
  const float step = std::abs(holderAt.x - holderX_);
  holderX_ = holderAt.x;
  recentStep_ = std::min(std::max(step, recentStep_), kMaxLook);
  const host::Collider* own = findComponent<host::Collider>();
  if (!own) return false;
  const host::Bounds b = own->bounds();
  const float ahead = host::sign(b.center.x - holderAt.x);
  const float reach = std::max(recentStep_, kMinLook) + kMargin;
  const float faceX = b.center.x + ahead * b.extents.x;
  host::World2D& physics = game().system<host::World2D>();
  // Three rays along the face, kept off its bottom and top edges so that the floor it slides
  // on and a ceiling it passes under do not count.
  const float inset = std::min(0.05f, b.extents.y * 0.5f);
  for (float y : {b.min().y + inset, b.center.y, b.max().y - inset}) {
    const host::RayHit hit =
        physics.raycast(host::Vec2(faceX - ahead * kInside, y), host::Vec2(ahead, 0), reach + kInside, mask);
    if (hit && &hit.collider->bodyEntity() != &entity() && !hit.collider->isTrigger) return true;
  }
  return false;
}

void boxpull::keepLayer() {
  host::Entity& e = entity();
  if (!beingPushed) {
    if (heldLayer_ >= 0 && e.layer() == heldLayer_) e.setLayer(ownLayer_);
    heldLayer_ = -1;
    ownLayer_ = e.layer();
    blocked_ = false;
    recentStep_ = 0;
    return;
  }
  const host::Body2D* holder = holderOf(e);
  host::LayerMask mask = host::LayerMask::all();
  if (holder)
    if (const auto* rays = holder->entity().findComponent<RaycastController>()) mask = rays->collisionMask;
  if (heldLayer_ < 0) {
    // A spare layer: unnamed in the project and outside the holder's ray mask.
    ownLayer_ = e.layer();
    const auto& names = game().project().layers;
    for (int i = 31; i >= 0 && heldLayer_ < 0; --i)
      if (names[static_cast<size_t>(i)].empty() && !mask.contains(i) && i != ownLayer_) heldLayer_ = i;
    if (heldLayer_ < 0) heldLayer_ = ownLayer_;
    if (holder) holderX_ = holder->entity().position().x;
  }
  blocked_ = holder && stoppedAhead(*holder, mask);
  e.setLayer(blocked_ ? ownLayer_ : heldLayer_);
}
