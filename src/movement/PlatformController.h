#pragma once
// A solid platform that travels a path of waypoints and carries the characters it touches.
//
// Every frame tick it works out how far it moves along its path in the frame's time (eased
// between waypoints, with an optional wait at each one; a closed loop or a back-and-forth run),
// casts rays from its own box in the direction of that movement and along its top to find
// passengers (entities on passengerMask), and moves each passenger through the passenger's own
// Controller2D, so a carried character still collides with walls and ceilings:
//  - riders of a rising platform, bodies under a sinking one and bodies in front of a platform
//    moving sideways are moved before the platform moves (it lifts or pushes them);
//  - riders of a platform that sinks or moves only sideways are moved after it.
// So at any frame rate the platform moves once a frame, smoothly, and each passenger is moved
// once a frame by it; a rider's displacement in the frame is exactly the platform's. Characters
// move in their physics ticks, which come before the frame ticks: each frame's rays see them
// where their own last move left them, and their next move starts from where they were carried.
// The platform ticks as a carrier, so a rider that moves in the frame tick too starts from the
// carried position as well.
//
// Units: world units, seconds; speed in world units per second along a segment. The platform
// is expected to be unrotated.

#include <memory>
#include <unordered_map>
#include <vector>

#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "movement/RaycastController.h"

class Controller2D;
namespace host {
class Entity;
struct Lifeline;
}  // namespace host

class PlatformController : public RaycastController {
 public:
  /// One passenger's move planned for this frame.
  struct PassengerMovement {
    host::Ref<host::Entity> transform;  // the passenger entity
    host::Vec3 velocity{0, 0, 0};       // its displacement this frame, world units (z is 0)
    bool standingOnPlatform = false;    // it rides on the platform's top
    bool moveBeforePlatform = false;    // moved before (true) or after the platform moves

    PassengerMovement(host::Entity* _transform, host::Vec3 _velocity, bool _standingOnPlatform,
                      bool _moveBeforePlatform);
  };

  /// Layers whose entities are carried or pushed (authored).
  host::LayerMask passengerMask{};
  /// The path, as offsets from the platform's position when it starts (authored).
  std::vector<host::Vec3> localWaypoints;
  /// World units per second along a segment, before easing (authored).
  float speed = 0;
  /// true: after the last waypoint the platform goes on to the first; false: back and forth.
  bool cyclic = false;
  /// Seconds to stand still at every reached waypoint (authored).
  float waitTime = 0;
  /// Shape of the easing curve, 0 (linear) to 2 (slow at both ends) (authored).
  float easeAmount = 0;

  void onStart() override;
  void frameTick() override;
  void debugDrawPass() override;

  /// The easing curve: x^a / (x^a + (1-x)^a) with a = easeAmount + 1.
  float Ease(float x) const;

  static void describe(host::TypeBuilder<PlatformController>& t);

 private:
  friend class PlatformProbe;  // tests read the private state through it

  /// One cached passenger: its collision controller, looked up once. The entry keeps the
  /// passenger's lifeline, so its key can never be taken by another entity.
  struct CachedPassenger {
    std::shared_ptr<host::Lifeline> keep;
    host::Ref<Controller2D> controller;
    bool warned = false;  // told the log once that it has no Controller2D
  };

  std::vector<host::Vec3> globalWaypoints;           // the path in world coordinates, built at start
  int fromWaypointIndex = 0;                         // the waypoint the current segment starts at
  float percentBetweenWaypoints = 0;                 // progress along the segment, 0 to 1, before easing
  double nextMoveTime = 0;                           // game time before which the platform stands still
  std::vector<PassengerMovement> passengerMovement;  // this frame's planned passenger moves
  std::unordered_map<const host::Lifeline*, CachedPassenger> passengerDictionary;
  std::vector<const host::Lifeline*> planned_;  // passengers already planned this frame

  host::Vec3 CalculatePlatformMovement();
  void CalculatePassengerMovement(host::Vec3 velocity);
  void MovePassengers(bool beforeMovePlatform);
  /// Plans a move for the passenger a ray hit, unless it is already planned this frame.
  void plan(host::Entity* passenger, host::Vec3 velocity, bool standingOnPlatform, bool moveBeforePlatform);
  CachedPassenger& cached(host::Entity& passenger);
};
