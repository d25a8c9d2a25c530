#pragma once
// Fits a scene to the screen's shape: in portrait (width <= height; a square screen counts as
// portrait) the camera entity goes to depth -15 and only the portrait entity is shown; in
// landscape (width > height) the camera goes to depth -11 and only the landscape entity is
// shown. Decided at on-start and again every frame, so turning the device switches layouts on
// the next frame.

#include "host/core/Component.h"
#include "host/core/Registry.h"

class NativeResolution : public host::Component {
 public:
  host::Ref<host::Entity> PortraitObject;   // shown only in portrait
  host::Ref<host::Entity> LandscapeObject;  // shown only in landscape
  host::Ref<host::Entity> cam;              // the camera entity whose depth is set

  static constexpr float kPortraitDepth = -15.0f;
  static constexpr float kLandscapeDepth = -11.0f;

  static void describe(host::TypeBuilder<NativeResolution>& t);

  void onStart() override { fit(); }
  void frameTick() override { fit(); }

 private:
  void fit();
};
