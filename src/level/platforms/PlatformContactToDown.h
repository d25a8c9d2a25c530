#pragma once
// A plank that sinks towards startPoint while the player stands in its trigger without
// jumping, stands still while the player jumps there, and rises back to endPoint once the
// player is gone.
//
// The Player is looked up on every tick. A scene with no Player at all is a fault the host
// reports, and the plank does not move in that tick; a Player that is in the scene but
// switched off (the level is over) has left the plank, which rises back.
//
// Units: world units per second, physics tick.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace host {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace host

class PlatformContactToDown : public host::Component {
 public:
  host::Ref<host::Entity> startPoint;  // the low point
  host::Ref<host::Entity> endPoint;    // the high point
  float moveSpeed = 0.0f;              // start copies moveSpeedUp here; nothing reads it

 private:
  friend class PlatformsProbe;
  bool PlayerIn = false;

 public:
  float moveSpeedUp = 2.0f;    // towards endPoint
  float moveSpeedDown = 2.0f;  // towards startPoint

  static void describe(host::TypeBuilder<PlatformContactToDown>& t);
  void onStart() override;
  void physicsTick() override;
  void onTriggerEnter(host::Collider& other) override;
  void onTriggerExit(host::Collider& other) override;
};
