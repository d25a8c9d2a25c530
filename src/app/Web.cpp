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
#include "host/core/Json.h"
#include "host/input/Input.h"
#include "host/render/FramePacer.h"
#include "host/render/LayoutRect.h"
#include "host/render/Renderer.h"
#include "host/render/TextField.h"

namespace app::web {

namespace {

Session* live = nullptr;
host::FramePacer pacer;
// The page's safe-area insets in CSS pixels (left, top, right, bottom): env(safe-area-inset-*).
float safeCss[4] = {0, 0, 0, 0};
// The text field the page's own text box lies over (the phone's keyboard types into that box).
host::Ref<host::TextField> boxField;

host::Renderer* screen() { return live ? live->game->findSystem<host::Renderer>() : nullptr; }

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
  if (auto* r = live->game->findSystem<host::Renderer>()) {
    // Text from the page's box, and the insets in the screen's pixels as they are now (a turn or
    // a zoom changes the pixels per CSS pixel).
    r->setPlatformTextInput(true);
    const float k = r->pixelsPerPoint();
    r->setSafeAreaInsets(safeCss[0] * k, safeCss[1] * k, safeCss[2] * k, safeCss[3] * k);
  }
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

/// The page's safe-area insets (env(safe-area-inset-*)) in CSS pixels: widgets lay out inside.
extern "C" EMSCRIPTEN_KEEPALIVE void skokan_set_safe_area(float left, float top, float right, float bottom) {
  const float v[4] = {left, top, right, bottom};
  for (int i = 0; i < 4; ++i) app::web::safeCss[i] = v[i] >= 0 && v[i] < 10000 ? v[i] : 0;
}

/// The page knows it runs on a touch screen (a coarse pointer): the on-screen controls show at once.
extern "C" EMSCRIPTEN_KEEPALIVE void skokan_touch_screen() {
  if (app::web::live)
    if (auto* in = app::web::live->game->findSystem<host::Input>()) in->setTouchScreen(true);
}

/// The page was hidden or lost the focus: every finger, key and button held lets go.
extern "C" EMSCRIPTEN_KEEPALIVE void skokan_let_go() {
  if (app::web::live)
    if (auto* in = app::web::live->game->findSystem<host::Input>()) in->letGo();
}

/// The text field the page's text box should lie over, as JSON text: the field being edited, else
/// the first the player can reach; its rectangle in screen pixels, the screen's size, its text,
/// whether it is being edited, its character limit and its font size in screen pixels. "null" for
/// none (the box hides).
extern "C" EMSCRIPTEN_KEEPALIVE const char* skokan_text_field() {
  static std::string text;
  text = "null";
  host::Renderer* r = app::web::screen();
  if (!r) return text.c_str();
  host::TextField* f = r->editedField();
  if (!f)
    for (host::Entity* e : r->reachableWidgets())
      if ((f = e->findComponent<host::TextField>())) break;
  app::web::boxField = f;
  if (!f) return text.c_str();
  const auto* lr = f->entity().findComponent<host::LayoutRect>();
  if (!lr) return text.c_str();
  const host::Rect b = lr->screenRect();
  const float k = std::min(r->screenWidth(), r->screenHeight()) / 540.0f;
  text = host::Json{{"x", b.x},
                    {"y", b.y},
                    {"width", b.width},
                    {"height", b.height},
                    {"screenWidth", r->screenWidth()},
                    {"screenHeight", r->screenHeight()},
                    {"text", f->text},
                    {"editing", f->editing()},
                    {"limit", f->characterLimit},
                    {"fontSize", f->fontSize * k}}
             .dump(-1, ' ', false, host::Json::error_handler_t::replace);
  return text.c_str();
}

/// The page's box took the focus (a tap on it): the field under it is edited.
extern "C" EMSCRIPTEN_KEEPALIVE int skokan_text_begin() {
  host::Renderer* r = app::web::screen();
  host::TextField* f = app::web::boxField.get();
  return r && f && r->editField(*f) ? 1 : 0;
}

/// The whole text of the page's box (after each keystroke or composition step): the edited
/// field takes it, kept to its limit; returns the text the field holds now.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skokan_text_set(const char* utf8) {
  static std::string text;
  text.clear();
  host::Renderer* r = app::web::screen();
  if (!r || !utf8) return text.c_str();
  if (r->setEditedText(utf8))
    if (host::TextField* f = r->editedField()) text = f->text;
  return text.c_str();
}

/// The page's box ended: 0 Return (submits), 1 Escape (puts the text back), 2 the box left.
extern "C" EMSCRIPTEN_KEEPALIVE void skokan_text_end(int how) {
  if (host::Renderer* r = app::web::screen())
    r->endEditing(how == 0   ? host::Renderer::EditEnd::Submit
                  : how == 1 ? host::Renderer::EditEnd::Cancel
                             : host::Renderer::EditEnd::Leave);
}

/// Every widget box the last frame drew, as JSON text: [{name, x, y, width, height}] in screen
/// pixels, with the screen's size (the browser test checks them against the safe area).
extern "C" EMSCRIPTEN_KEEPALIVE const char* skokan_widgets() {
  static std::string text;
  host::Renderer* r = app::web::screen();
  if (!r) return "null";
  host::Json boxes = host::Json::array();
  for (const host::DrawnBox& b : r->drawnBoxes())
    boxes.push_back(
        {{"name", b.name}, {"x", b.rect.x}, {"y", b.rect.y}, {"width", b.rect.width}, {"height", b.rect.height}});
  text = host::Json{{"screenWidth", r->screenWidth()}, {"screenHeight", r->screenHeight()}, {"boxes", boxes}}.dump(
      -1, ' ', false, host::Json::error_handler_t::replace);
  return text.c_str();
}
