/*
 * Frees a plank's body once the player touches it and moves its riders along as it falls. The
 * trigger hook only sets a flag; frameTick acts on it by clearing the constraints, and physicsTick
 * compares the plank's pose with the one stored a tick earlier. carryRiders turns that difference
 * into a separate move for each rider, found by rays cast from the old top face.
 */
#include "level/platforms/PlatformDown.h"

#include <cmath>
#include <unordered_set>

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/physics/Body2D.h"
#include "host/physics/Collider.h"
#include "host/physics/World2D.h"
#include "movement/Controller2D.h"

HOST_COMPONENT(PlatformDown);

namespace {

constexpr int kRays = 5;  // along the top face
// A rider's box rests on the face itself (its own rays start a skin width inside it): the rays
// start a skin width under the face and reach two skin widths past it.
constexpr float kInset = RaycastController::skinWidth;
constexpr float kReach = 3 * RaycastController::skinWidth;

host::Vec2 turned(host::Vec2 v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

void PlatformDown::describe(host::TypeBuilder<PlatformDown>& t) {
  t.field("rigid", &PlatformDown::rigid, "the body freed at the player's first touch")
      .field("passengerMask", &PlatformDown::passengerMask,
             "layers whose characters standing on the plank ride it down");
  t.tickOrder(host::TickOrder::Carrier);
}

void PlatformDown::onTriggerEnter(host::Collider& other) {
  if (other.entity().compareTag("Player")) platformtrue = true;
}

void PlatformDown::frameTick() {
  if (!platformtrue) return;
  host::Body2D& body = *rigid;
  body.freezeX = false;
  body.freezeY = false;
  body.freezeRotation = false;
}

PlatformDown::Pose PlatformDown::pose() const {
  const host::Entity& plank = rigid->entity();
  const host::Vec3 at = plank.position();
  return {{at.x, at.y}, glm::radians(plank.eulerAngles().z)};
}

void PlatformDown::physicsTick() {
  if (!rigid) return;
  const Pose now = pose();
  // The pose is stored on every tick, even before the touch, so the first carry covers one tick's
  // move and not everything since the start. The first tick has nothing to compare with and only
  // stores.
  if (platformtrue && haveLast_) carryRiders(last_, now);
  last_ = now;
  haveLast_ = true;
}

void PlatformDown::carryRiders(const Pose& from, const Pose& to) {
  // An exact comparison is enough here: a plank that has not moved casts no rays.
  if (from.at == to.at && from.angle == to.angle) return;
  const auto* box = rigid->entity().findComponent<host::BoxCollider>();
  if (!box) return;
  host::World2D* physics = game().findSystem<host::World2D>();
  if (!physics) return;
  const host::Vec3 scale = rigid->entity().lossyScale();
  // Half sizes take the absolute scale so a mirrored plank keeps a positive width, while the
  // offset keeps the sign and is mirrored with it.
  const host::Vec2 half{box->size.x * 0.5f * std::fabs(scale.x), box->size.y * 0.5f * std::fabs(scale.y)};
  const host::Vec2 offset{box->offset.x * scale.x, box->offset.y * scale.y};
  const host::Vec2 up = turned({0, 1}, from.angle);
  std::unordered_set<const host::Entity*> carried;
  // The points run evenly from end to end: a half width of 2 gives local x of -2, -1, 0, 1 and 2
  // around the box offset.
  for (int i = 0; i < kRays; ++i) {
    // A point of the top face where it lay, in the plank's own frame, and where it is now.
    const host::Vec2 local = offset + host::Vec2(-half.x + 2 * half.x * static_cast<float>(i) / (kRays - 1), half.y);
    const host::Vec2 was = from.at + turned(local, from.angle);
    const host::RayHit hit = physics->raycast(was - up * kInset, up, kReach, passengerMask);
    if (!hit || !hit.entity || hit.entity == &rigid->entity()) continue;
    // A wide rider can be hit by several rays. Only the first hit counts, or it would be moved
    // once per ray.
    if (!carried.insert(hit.entity).second) continue;
    auto* rider = hit.entity->findComponent<Controller2D>();
    if (!rider) continue;
    // The turn is part of the move: on a plank tipping clockwise, a rider at the right end drops
    // further than one at the centre.
    const host::Vec2 d = to.at + turned(local, to.angle) - was;
    rider->carry({d.x, d.y, 0}, true);
  }
}
