#pragma once
// Switches between two camera components with the screen's shape, each with the sound
// listener on its entity: in portrait (width <= height; a square screen counts as portrait)
// only the portrait camera draws and hears, in landscape only the landscape one. Decided every
// frame from the first frame tick on, so turning the device switches on the next frame.
// A camera entity without a Listener simply has no listener to switch.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace host {
template <class T>
class TypeBuilder;
class Camera;
}  // namespace host

class ResponsiveCamera : public host::Component {
 public:
  host::Ref<host::Camera> PortraitCamera;   // enabled only in portrait
  host::Ref<host::Camera> LandscapeCamera;  // enabled only in landscape

  static void describe(host::TypeBuilder<ResponsiveCamera>& t);
  void frameTick() override;
};
