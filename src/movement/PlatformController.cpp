#include "movement/PlatformController.h"

#include <algorithm>
#include <cmath>

#include "host/core/DebugDraw.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/physics/World2D.h"
#include "movement/Controller2D.h"

HOST_COMPONENT(PlatformController);

namespace {

/// A dead passenger's entry is dropped once the cache has grown past this many entries since
/// the last sweep, so a level that spawns riders does not grow the cache for ever.
constexpr std::size_t kSweepAt = 64;

}  // namespace

PlatformController::PassengerMovement::PassengerMovement(host::Entity* _transform, host::Vec3 _velocity,
                                                         bool _standingOnPlatform, bool _moveBeforePlatform)
    : transform(_transform),
      velocity(_velocity),
      standingOnPlatform(_standingOnPlatform),
      moveBeforePlatform(_moveBeforePlatform) {}

void PlatformController::describe(host::TypeBuilder<PlatformController>& t) {
  t.inherit<RaycastController>();
  t.field("passengerMask", &PlatformController::passengerMask, "layers whose entities are carried or pushed")
      .field("localWaypoints", &PlatformController::localWaypoints,
             "the path: offsets from where the platform stands when it starts")
      .field("speed", &PlatformController::speed, "units a second along a segment, before easing")
      .field("cyclic", &PlatformController::cyclic,
             "true: on from the last waypoint to the first; false: back and forth")
      .field("waitTime", &PlatformController::waitTime, "seconds of standing still at every waypoint reached")
      .field("easeAmount", &PlatformController::easeAmount,
             "easing of each segment: 0 linear, up to 2 slow at both ends");
  // Moves its riders in its own frame tick, before any rider's own frame tick.
  t.tickOrder(host::TickOrder::Carrier);
}

void PlatformController::onStart() {
  RaycastController::onStart();
  const host::Vec3 at = entity().position();
  globalWaypoints.resize(localWaypoints.size());
  for (std::size_t i = 0; i < localWaypoints.size(); ++i) globalWaypoints[i] = localWaypoints[i] + at;
}

void PlatformController::frameTick() {
  UpdateRaycastOrigins();
  const host::Vec3 velocity = CalculatePlatformMovement();
  CalculatePassengerMovement(velocity);
  MovePassengers(true);
  entity().translate(velocity, host::Space::Self);
  MovePassengers(false);
}

float PlatformController::Ease(float x) const {
  float a = easeAmount + 1;
  // A curve exponent of 0 or less is no curve at all (a constant, or a division of infinities
  // at the ends): such a platform moves linearly.
  if (!(a > 0)) a = 1;
  const float xa = std::pow(x, a);
  return xa / (xa + std::pow(1 - x, a));
}

host::Vec3 PlatformController::CalculatePlatformMovement() {
  if (!time().reached(nextMoveTime)) return {0, 0, 0};
  // A path needs two waypoints to go anywhere; with fewer the platform stands where it is.
  const int n = static_cast<int>(globalWaypoints.size());
  if (n < 2) return {0, 0, 0};

  fromWaypointIndex %= n;
  const int toWaypointIndex = (fromWaypointIndex + 1) % n;
  const host::Vec3 from = globalWaypoints[fromWaypointIndex];
  const host::Vec3 to = globalWaypoints[toWaypointIndex];
  const float distanceBetweenWaypoints = glm::distance(from, to);
  // Two equal waypoints make a segment of no length: it is finished as soon as it starts.
  if (distanceBetweenWaypoints > 0)
    percentBetweenWaypoints += time().deltaTime * speed / distanceBetweenWaypoints;
  else
    percentBetweenWaypoints = 1;
  percentBetweenWaypoints = host::clamp01(percentBetweenWaypoints);
  const float easedPercent = Ease(percentBetweenWaypoints);
  const host::Vec3 newPos = host::lerp(from, to, easedPercent);

  if (percentBetweenWaypoints >= 1) {
    percentBetweenWaypoints = 0;
    ++fromWaypointIndex;
    if (!cyclic && fromWaypointIndex >= n - 1) {
      fromWaypointIndex = 0;
      std::reverse(globalWaypoints.begin(), globalWaypoints.end());
    }
    nextMoveTime = time().time + waitTime;
  }
  return newPos - entity().position();
}

void PlatformController::plan(host::Entity* passenger, host::Vec3 velocity, bool standingOnPlatform,
                              bool moveBeforePlatform) {
  const host::Lifeline* key = passenger->lifeline().get();
  if (std::find(planned_.begin(), planned_.end(), key) != planned_.end()) return;
  planned_.push_back(key);
  passengerMovement.emplace_back(passenger, velocity, standingOnPlatform, moveBeforePlatform);
}

void PlatformController::CalculatePassengerMovement(host::Vec3 velocity) {
  planned_.clear();
  passengerMovement.clear();
  host::World2D& physics = game().system<host::World2D>();
  const float directionX = host::sign(velocity.x);
  const float directionY = host::sign(velocity.y);
  if (velocity.x == 0 && velocity.y == 0) return;  // no ray is cast
  // Every ray below lies in the platform's box grown by its move and twice the skin on each
  // side: when nothing on a passenger layer is near that box, no ray can find a passenger.
  const host::Vec2 reach(std::fabs(velocity.x) + 2 * skinWidth, std::fabs(velocity.y) + 2 * skinWidth);
  const host::Vec2 low = host::Vec2(std::min(raycastOrigins.bottomLeft.x, raycastOrigins.topLeft.x),
                                    std::min(raycastOrigins.bottomLeft.y, raycastOrigins.bottomRight.y)) -
                         reach;
  const host::Vec2 high = host::Vec2(std::max(raycastOrigins.bottomRight.x, raycastOrigins.topRight.x),
                                     std::max(raycastOrigins.topLeft.y, raycastOrigins.topRight.y)) +
                          reach;
  if (!physics.anyNear(low, high, passengerMask)) return;
  // A ray that starts inside a collider (distance 0) is no passenger.
  auto counted = [](const host::RayHit& hit) { return hit && hit.distance != 0 && hit.entity; };

  // Vertically moving platform: riders on a rising one are lifted, bodies under a sinking one
  // pushed down, before the platform moves.
  if (velocity.y != 0) {
    const float rayLength = std::fabs(velocity.y) + skinWidth;
    const host::Vec2 corner = directionY == -1 ? raycastOrigins.bottomLeft : raycastOrigins.topLeft;
    for (int i = 0; i < verticalRayCount; ++i) {
      const host::Vec2 origin = corner + host::Vec2(verticalRaySpacing * static_cast<float>(i), 0);
      const host::RayHit hit = physics.raycast(origin, host::Vec2(0, directionY), rayLength, passengerMask);
      if (!counted(hit)) continue;
      const float pushX = directionY == 1 ? velocity.x : 0;
      const float pushY = velocity.y - (hit.distance - skinWidth) * directionY;
      plan(hit.entity, {pushX, pushY, 0}, directionY == 1, true);
    }
  }

  // Horizontally moving platform: bodies in front are pushed (with a small push down, so a
  // pushed character keeps to the ground), before the platform moves.
  if (velocity.x != 0) {
    const float rayLength = std::fabs(velocity.x) + skinWidth;
    const host::Vec2 corner = directionX == -1 ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight;
    for (int i = 0; i < horizontalRayCount; ++i) {
      const host::Vec2 origin = corner + host::Vec2(0, horizontalRaySpacing * static_cast<float>(i));
      const host::RayHit hit = physics.raycast(origin, host::Vec2(directionX, 0), rayLength, passengerMask);
      if (!counted(hit)) continue;
      const float pushX = velocity.x - (hit.distance - skinWidth) * directionX;
      const float pushY = -skinWidth;
      plan(hit.entity, {pushX, pushY, 0}, false, true);
    }
  }

  // Riders on top of a platform that sinks or moves only sideways: carried by the platform's
  // whole displacement, after it moves.
  if (directionY == -1 || (velocity.y == 0 && velocity.x != 0)) {
    const float rayLength = skinWidth * 2;
    for (int i = 0; i < verticalRayCount; ++i) {
      const host::Vec2 origin = raycastOrigins.topLeft + host::Vec2(verticalRaySpacing * static_cast<float>(i), 0);
      const host::RayHit hit = physics.raycast(origin, host::Vec2(0, 1), rayLength, passengerMask);
      if (!counted(hit)) continue;
      plan(hit.entity, {velocity.x, velocity.y, 0}, true, false);
    }
  }
}

PlatformController::CachedPassenger& PlatformController::cached(host::Entity& passenger) {
  const host::Lifeline* key = passenger.lifeline().get();
  auto it = passengerDictionary.find(key);
  if (it != passengerDictionary.end()) return it->second;

  if (passengerDictionary.size() >= kSweepAt && passengerDictionary.size() % kSweepAt == 0)
    std::erase_if(passengerDictionary, [](const auto& kv) { return kv.second.keep->object == nullptr; });
  CachedPassenger entry{passenger.lifeline(), host::Ref<Controller2D>(passenger.findComponent<Controller2D>())};
  return passengerDictionary.emplace(key, std::move(entry)).first->second;
}

void PlatformController::MovePassengers(bool beforeMovePlatform) {
  for (const PassengerMovement& passenger : passengerMovement) {
    host::Entity* who = passenger.transform.get();
    if (!who) continue;  // gone since it was planned
    CachedPassenger& entry = cached(*who);
    if (passenger.moveBeforePlatform != beforeMovePlatform) continue;
    Controller2D* controller = entry.controller.get();
    if (!controller) {
      // Something on a passenger layer that cannot be moved by rays: it is left where it is.
      if (!entry.warned)
        host::Log::warning("platform '" + entity().name() + "': passenger '" + who->name() +
                           "' has no Controller2D and is not carried");
      entry.warned = true;
      continue;
    }
    controller->Move(host::Vec2(passenger.velocity.x, passenger.velocity.y), passenger.standingOnPlatform);
  }
}

void PlatformController::debugDrawPass() {
  if (localWaypoints.empty()) return;
  const host::Color red = host::Color::red();
  constexpr float size = 0.3f;
  const bool running = globalWaypoints.size() == localWaypoints.size();
  for (std::size_t i = 0; i < localWaypoints.size(); ++i) {
    const host::Vec3 p = running ? globalWaypoints[i] : localWaypoints[i] + entity().position();
    host::DebugDraw::line(p - host::Vec3(0, size, 0), p + host::Vec3(0, size, 0), red);
    host::DebugDraw::line(p + host::Vec3(size, 0, 0), p - host::Vec3(size, 0, 0), red);
  }
}
