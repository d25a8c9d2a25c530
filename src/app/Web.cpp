#include "app/Web.h"

#include <emscripten.h>

#include <string>

#include "app/App.h"
#include "app/Report.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/render/LayoutRect.h"
#include "host/render/Renderer.h"

namespace app::web {

namespace {

Session* live = nullptr;

void frame() {
  const bool first = live->n == 0;
  const bool more = live->step();
  if (first) {
    // The page hides its loading line and notes the moment (the browser test reads it).
    EM_ASM({
      Module.skokanFirstFrameAt = performance.now();
      var status = document.getElementById('status');
      if (status) status.style.display = 'none';
    });
  }
  if (more) return;
  emscripten_cancel_main_loop();
  live->finish();
  EM_ASM({
    if (Module.skokanEnded) Module.skokanEnded();
  });
}

}  // namespace

void runInBrowser(std::unique_ptr<Session> session) {
  live = session.release();
  emscripten_set_main_loop(frame, 0, 1);
  __builtin_unreachable();
}

void persistSettings() {
  EM_ASM({
    if (Module.skokanPersist) Module.skokanPersist();
  });
}

}  // namespace app::web

/// The report of the running game as JSON text (the same object `--report` prints), for the page's
/// scripts and the browser test; "null" before the game runs.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skokan_report() {
  static std::string text;
  text = app::web::live
             ? app::buildReport(*app::web::live->game).dump(-1, ' ', false, host::Json::error_handler_t::replace)
             : "null";
  return text.c_str();
}

/// Where the shown widget called `name` lies on the screen, as JSON text: its rectangle in the
/// game's screen pixels and the screen's size in the same pixels (the page divides by these to
/// reach CSS pixels); "null" when no shown widget has that name. The browser test taps buttons
/// through this, as a player would.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skokan_widget(const char* name) {
  static std::string text;
  text = "null";
  if (!app::web::live || !name) return text.c_str();
  host::Game& game = *app::web::live->game;
  const auto* renderer = game.findSystem<host::Renderer>();
  for (const auto* rect : game.findAll<host::LayoutRect>()) {
    if (rect->entity().name() != name || !rect->entity().activeInHierarchy()) continue;
    const host::Rect r = rect->screenRect();
    text = host::Json{{"x", r.x},
                      {"y", r.y},
                      {"width", r.width},
                      {"height", r.height},
                      {"screenWidth", renderer ? renderer->screenWidth() : 0},
                      {"screenHeight", renderer ? renderer->screenHeight() : 0}}
               .dump();
    break;
  }
  return text.c_str();
}
