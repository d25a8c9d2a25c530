#pragma once
// Switches whole camera entities with the screen's shape: in portrait (width <= height; a
// square screen counts as portrait) the portrait camera and the portrait entity are on and the
// landscape ones off; in landscape the reverse. Decided at on-start, so the first frame has the
// right layout, and again every frame, so turning the device switches on the next frame.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace host {
template <class T>
class TypeBuilder;
}

class nr2 : public host::Component {
 public:
  host::Ref<host::Entity> PortraitObject;   // active only in portrait
  host::Ref<host::Entity> LandscapeObject;  // active only in landscape
  host::Ref<host::Entity> camPort;          // camera entity active only in portrait
  host::Ref<host::Entity> camLand;          // camera entity active only in landscape

  static void describe(host::TypeBuilder<nr2>& t);
  void onStart() override { fit(); }
  void frameTick() override { fit(); }

 private:
  void fit();
};
