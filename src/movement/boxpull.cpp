#include "movement/boxpull.h"

#include <algorithm>
#include <cmath>

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/physics/Body2D.h"
#include "host/physics/Collider.h"
#include "host/physics/Contact2D.h"
#include "host/physics/FixedJoint.h"
#include "movement/RaycastController.h"

HOST_COMPONENT(boxpull);

void boxpull::describe(host::TypeBuilder<boxpull>& t) {
  t.field("defaultMass", &boxpull::defaultMass)
      .field("imovableMass", &boxpull::imovableMass)
      .field("beingPushed", &boxpull::beingPushed)
      .field("lastPos", &boxpull::lastPos)
      .field("mode", &boxpull::mode)
      .field("colliding", &boxpull::colliding);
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
// next physics step would carry the box off again and it would shudder against the lock.
void boxpull::lockX(host::Vec3 p) {
  entity().setPosition(host::Vec3(xPos, p.y, 0));
  if (auto* body = findComponent<host::Body2D>()) body->setVelocity(host::Vec2(0, body->velocity().y));
}

// --- contacts: what stops a held box ---------------------------------------------------------

void boxpull::onContactEnter(const host::Contact2D& contact) {
  touching_.push_back({host::Ref<host::Collider>(contact.other), contact.normal, contact.point});
}

void boxpull::onContactExit(const host::Contact2D& contact) {
  std::erase_if(touching_, [&](const Touch& t) { return !t.other || t.other.get() == contact.other; });
}

namespace {

const host::Body2D* holderOf(const host::Entity& box) {
  const host::FixedJoint* joint = box.findComponent<host::FixedJoint>();
  return joint ? joint->connectedBody.get() : nullptr;
}

}  // namespace

bool boxpull::stoppedAhead() const {
  const host::Body2D* holder = holderOf(entity());
  if (!holder) return false;
  const float ahead = host::sign(entity().position().x - holder->entity().position().x);
  // Touches at the box's lowest edge are the floor it slides on (a seam between two floor
  // pieces can report a sideways normal there); what stops the box meets it higher up.
  float bottom = -INFINITY;
  if (const host::Collider* own = findComponent<host::Collider>()) bottom = own->bounds().min().y;
  for (const Touch& t : touching_) {
    const host::Collider* other = t.other.get();
    if (!other || !other->inWorld() || other->isTrigger || other->body() == holder) continue;
    if (std::abs(t.normal.x) < 0.7f || host::sign(t.normal.x) != ahead || t.point.y < bottom + 0.05f) continue;
    return true;
  }
  return false;
}

void boxpull::keepLayer() {
  host::Entity& e = entity();
  if (ownLayer_ < 0) ownLayer_ = e.layer();
  if (!beingPushed) {
    if (e.layer() != ownLayer_ && heldLayer_ >= 0 && e.layer() == heldLayer_) e.setLayer(ownLayer_);
    heldLayer_ = -1;
    ownLayer_ = e.layer();
    blocked_ = false;
    return;
  }
  if (heldLayer_ < 0) {
    // A spare layer: unnamed in the project and outside the holder's ray mask.
    host::LayerMask mask{};
    if (const host::Body2D* holder = holderOf(e))
      if (const auto* rays = holder->entity().findComponent<RaycastController>()) mask = rays->collisionMask;
    const auto& names = game().project().layers;
    for (int i = 31; i >= 0 && heldLayer_ < 0; --i)
      if (names[static_cast<size_t>(i)].empty() && !mask.contains(i) && i != ownLayer_) heldLayer_ = i;
    if (heldLayer_ < 0) heldLayer_ = ownLayer_;
  }
  blocked_ = stoppedAhead();
  e.setLayer(blocked_ ? ownLayer_ : heldLayer_);
}
