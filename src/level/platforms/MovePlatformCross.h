#pragma once
// Shuttles an entity between two points: towards endPoint at moveSpeedUp, back towards
// startPoint at moveSpeedDown, for ever. At each end it may turn upside down (Rotat180) and/or
// turn around (Rotathorizontal). With Enemy set, both speeds are raised by the run's
// difficulty when the component is created.
//
// Units: world units per second; the entity moves in the physics tick, by setting its position.
// It ticks as a carrier, so a player riding it as a child starts its own move from there.

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace host {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace host

class MovePlatformCross : public host::Component {
 public:
  bool Rotat180 = false;         // turn upside down at each end (RO instead of ROF)
  bool Rotathorizontal = false;  // turn around at each end as well (RH)
  bool Enemy = false;            // raise both speeds by the difficulty
  host::Ref<host::Entity> objectToMove;
  host::Ref<host::Entity> startPoint;
  host::Ref<host::Entity> endPoint;  // the first target
  float moveSpeed = 0.0f;            // current speed; set on create and at every end
  float moveSpeedUp = 4.0f;          // towards endPoint
  float moveSpeedDown = 4.0f;        // towards startPoint

  static void describe(host::TypeBuilder<MovePlatformCross>& t);
  void onCreate() override;
  void physicsTick() override;

 private:
  friend class PlatformsProbe;
  float startmoveSpeedUp = 0.0f;    // moveSpeedUp as authored
  float startmoveSpeedDown = 0.0f;  // moveSpeedDown as authored
  host::Vec3 currentTarget{0, 0, 0};

  /// The end check after each move.
  void Verzia_A();
  /// End handlers: no turn, upside down, turn around.
  void ROF();
  void RO();
  void RH();
  /// Both end tests with the rotation of one handler (degrees about the own axes).
  void atEnds(const host::Vec3* turn);
};
