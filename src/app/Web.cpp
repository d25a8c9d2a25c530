#include "app/Web.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Report.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/render/FramePacer.h"
#include "host/render/LayoutRect.h"
#include "host/render/Renderer.h"

namespace app::web {

namespace {

Session* live = nullptr;
host::FramePacer pacer;

// The game's own work in each of the last frames run, in milliseconds (for the page and the
// browser test: what a frame costs the phone's processor, apart from the browser's drawing).
std::array<double, 600> workMs{};
std::size_t worked = 0;

void frame() {
  // The browser calls at the display's refresh; a display faster than the game's target rate
  // skips the calls in between. Nothing here waits: the page's thread is idle between calls.
  const auto* renderer = live->game->findSystem<host::Renderer>();
  if (!pacer.due(host::FramePacer::Clock::now(), renderer ? renderer->targetFrameRate() : 0)) return;
  const bool first = live->n == 0;
  const double began = emscripten_get_now();
  const bool more = live->step();
  workMs[worked++ % workMs.size()] = emscripten_get_now() - began;
  if (first) {
    // The page hides its loading screen and notes the moment (the browser test reads it).
    EM_ASM({
      Module.skokanFirstFrameAt = performance.now();
      if (Module.skokanStarted) Module.skokanStarted();
    });
  }
  if (more) return;
  // The player chose Exit (or the game ended): the page shows its goodbye screen.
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

/// The game's own work per frame over the last `last` frames run (at most 600), as JSON text:
/// {"frames": N, "medianMs": M, "maxMs": X}. The browser test reads it to see what a frame costs.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skokan_frame_work(int last) {
  static std::string text;
  using app::web::workMs;
  const std::size_t kept = std::min(app::web::worked, workMs.size());
  const std::size_t n = last > 0 ? std::min(kept, static_cast<std::size_t>(last)) : kept;
  std::vector<double> v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(workMs[(app::web::worked - 1 - i) % workMs.size()]);
  std::sort(v.begin(), v.end());
  text = host::Json{{"frames", n}, {"medianMs", n ? v[n / 2] : 0.0}, {"maxMs", n ? v.back() : 0.0}}.dump();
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
