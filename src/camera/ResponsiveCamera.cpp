/*
 * Sets both cameras on or off from the screen's width and height each frame, then passes each
 * camera's state on to the listener beside it. Nothing is remembered between frames, so a state
 * set elsewhere is overwritten at the next tick.
 */
#include "camera/ResponsiveCamera.h"

#include "host/audio/Listener.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/render/Camera.h"
#include "host/render/Renderer.h"

HOST_COMPONENT(ResponsiveCamera);

void ResponsiveCamera::describe(host::TypeBuilder<ResponsiveCamera>& t) {
  t.field("PortraitCamera", &ResponsiveCamera::PortraitCamera, "camera (and its entity's listener) on only in portrait")
      .field("LandscapeCamera", &ResponsiveCamera::LandscapeCamera,
             "camera (and its entity's listener) on only in landscape");
  t.tickOrder(host::TickOrder::Camera);
}

namespace {
// The listener follows its camera; the game tests for its presence.
void listenWith(host::Camera& camera) {
  // The state is read back from the camera, so the camera must be switched before this call.
  if (auto* ear = camera.findComponent<host::Listener>()) ear->setEnabled(camera.enabled());
}
}  // namespace

void ResponsiveCamera::frameTick() {
  auto& screen = game().system<host::Renderer>();
  PortraitCamera->setEnabled(screen.screenWidth() <= screen.screenHeight());
  listenWith(*PortraitCamera);
  // The strict comparison is the exact opposite of the one above, so one unchanged size turns on a
  // single camera: 1080 x 1080 leaves this one off.
  LandscapeCamera->setEnabled(screen.screenWidth() > screen.screenHeight());  // read again
  listenWith(*LandscapeCamera);
}
