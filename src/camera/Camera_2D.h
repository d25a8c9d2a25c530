#pragma once
// A follow camera for side-view rooms: every physics tick it springs (smooth-damp, no speed
// limit, the fixed step) toward the followed transform's x and y, each optionally held within
// limits; its own depth stays. It starts wherever the level put it.

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace host {
template <class T>
class TypeBuilder;
}

class Camera_2D : public host::Component {
 public:
  host::Ref<host::Entity> Player;  // the followed transform

 private:
  host::Vec3 velocity{0, 0, 0};  // velocity state of the spring, world units a second

 public:
  float smoothTime = 0.15f;  // seconds
  bool YmaxEnabled = false;
  float YmaxValue = 0;
  bool YminEnabled = false;
  float YminValue = 0;
  bool XmaxEnabled = false;
  float XmaxValue = 0;
  bool XminEnabled = false;
  float XminValue = 0;

  static void describe(host::TypeBuilder<Camera_2D>& t);
  void physicsTick() override;

  /// Where the camera heads for a followed position: x and y within the enabled limits (the y
  /// limits first; with both limits of an axis, below the minimum gives the minimum, otherwise
  /// above the maximum gives the maximum), z the camera's own.
  host::Vec3 Goal(host::Vec3 followed, float ownZ) const;
  host::Vec3 Velocity() const { return velocity; }
};
