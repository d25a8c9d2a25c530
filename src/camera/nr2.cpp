/*
 * Compares the renderer's screen width with its height and switches two camera entities and two
 * scene entities to match. Each pass writes all four active flags from the current size, so no
 * earlier state is kept and a repeated pass gives the same result.
 */
#include "camera/nr2.h"

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/render/Renderer.h"

HOST_COMPONENT(nr2);

void nr2::describe(host::TypeBuilder<nr2>& t) {
  t.field("PortraitObject", &nr2::PortraitObject, "entity shown only while the screen is portrait")
      .field("LandscapeObject", &nr2::LandscapeObject, "entity shown only while the screen is landscape")
      .field("camPort", &nr2::camPort, "camera entity active only in portrait")
      .field("camLand", &nr2::camLand, "camera entity active only in landscape");
  t.tickOrder(host::TickOrder::Camera);
}

void nr2::fit() {
  auto& screen = game().system<host::Renderer>();
  if (screen.screenWidth() <= screen.screenHeight()) {
    camPort->setActive(true);
    camLand->setActive(false);
    PortraitObject->setActive(true);
    LandscapeObject->setActive(false);
  }
  // For one unchanged size exactly one of the two tests holds: 1080 by 1920 takes the branch
  // above, 1920 by 1080 takes this one.
  if (screen.screenWidth() > screen.screenHeight()) {  // read again: the screen may have turned
    camPort->setActive(false);
    camLand->setActive(true);
    PortraitObject->setActive(false);
    LandscapeObject->setActive(true);
  }
}
