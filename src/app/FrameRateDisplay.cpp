/*
 * Makes the frame-rate window's entity on the first toggle and from then on only flips that
 * entity's active flag.
 */
#include "app/FrameRateDisplay.h"

#include <SDL_keycode.h>

#include "camera/FpsTuvo.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/input/Input.h"

namespace app {

void FrameRateDisplay::afterFrame(host::Game& game) {
  auto* input = game.findSystem<host::Input>();
  if (input && input->keyDown(SDLK_F2)) toggle(game);
}

void FrameRateDisplay::toggle(host::Game& game) {
  if (host::Entity* e = entity_.get()) {
    e->setActive(!e->activeSelf());
    return;
  }
  host::Entity& e = game.createEntity("Frame Rate");
  game.keepAcrossLoads(e);
  e.addComponent<FpsTuvo>().startRect = host::Rect{10, 120, 90, 32};  // under the lives and hearts of either layout
  entity_ = &e;
}

// Asks for the state in the hierarchy, not the entity's own flag that toggle flips, so a
// switched-off parent counts as hidden too.
bool FrameRateDisplay::shown() const {
  const host::Entity* e = entity_.get();
  return e && e->activeInHierarchy();
}

}  // namespace app
