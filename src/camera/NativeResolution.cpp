/*
 * Compares the screen's width and height and applies one of two complete layouts, each made of a
 * camera depth and a pair of active states. fit() remembers nothing and writes the layout again on
 * every call, so a change made elsewhere to these settings lasts until the next frame at most.
 */
#include "camera/NativeResolution.h"

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/render/Renderer.h"

void NativeResolution::describe(host::TypeBuilder<NativeResolution>& t) {
  t.field("PortraitObject", &NativeResolution::PortraitObject, "entity shown only while the screen is portrait")
      .field("LandscapeObject", &NativeResolution::LandscapeObject, "entity shown only while the screen is landscape")
      .field("cam", &NativeResolution::cam, "camera entity set to depth -15 in portrait, -11 in landscape");
  t.tickOrder(host::TickOrder::Camera);
}

void NativeResolution::fit() {
  auto& screen = game().system<host::Renderer>();
  if (screen.screenWidth() <= screen.screenHeight()) {
    host::Vec3 p = cam->position();
    cam->setPosition({p.x, p.y, kPortraitDepth});
    PortraitObject->setActive(true);
    LandscapeObject->setActive(false);
  }
  // At 800 x 800 just the first block runs, at 801 x 800 just this one. Should both run because
  // the size changed in between, this later one wins.
  if (screen.screenWidth() > screen.screenHeight()) {  // read again: the screen may have turned
    host::Vec3 p = cam->position();
    cam->setPosition({p.x, p.y, kLandscapeDepth});
    PortraitObject->setActive(false);
    LandscapeObject->setActive(true);
  }
}

HOST_COMPONENT(NativeResolution);
