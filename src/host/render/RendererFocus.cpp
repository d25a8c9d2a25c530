// The widgets' focus: keys and gamepads reach the buttons and text fields of the panel in front.
// The arrows, the d-pad and the left stick move it to the nearest widget that way, Tab and
// Shift+Tab to the next and the one before; Return, Space and the south button click the
// focused button; Escape and the east button click the panel's cancel button. When the focused
// widget goes out of reach (its panel closed, another opened over it) the focus goes to the
// first widget in reach, so a panel that opens starts at its first one; a text field that gets
// the focus starts editing, so a name is typed at once.
//
// Which widgets: buttons that are interactable, focusable and bound to a click, and
// interactable text fields, on active entities, that no widget drawn later with a picture
// covers (the dimmed screen behind a panel hides the menu under it), other than their own
// frame or their own parts.

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "host/input/Input.h"
#include "host/render/Image.h"
#include "host/render/RendererState.h"

namespace host {

namespace {

struct Widget {
  Entity* entity;
  Rect rect;
  bool covers;  // a picture: what lies under it is out of reach
};

bool isAncestor(const Entity* maybe, const Entity* of) {
  for (const Entity* p = of->parent(); p; p = p->parent())
    if (p == maybe) return true;
  return false;
}

bool focusableButton(const Button* b) {
  // A control held while playing (bound to its press and release alone) is not clicked by keys.
  return b && b->enabled() && b->interactable && b->focusable && !b->onClick.empty();
}

bool focusableField(const TextField* t) { return t && t->enabled() && t->interactable; }

Vec2 centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

}  // namespace

std::vector<Entity*> Renderer::State::focusCandidates(Game& game) {
  // Most frames of play have no widget that keys could reach: then there is nothing to walk.
  bool any = false;
  for (Component* c : game.componentsOf<Button>())
    any = any || (focusableButton(static_cast<Button*>(c)) && c->entity().activeInHierarchy());
  for (Component* c : game.componentsOf<TextField>())
    any = any || (focusableField(static_cast<TextField*>(c)) && c->entity().activeInHierarchy());
  if (!any) return {};
  std::vector<Widget> all;
  std::vector<size_t> can;
  forEachWidget(game, [&](Entity& e, Rect r) {
    bool covers = false;
    if (Image* img = e.findComponent<Image>(); img && img->enabled() && img->color.a > 0) covers = true;
    if (r.width > 0 && r.height > 0 &&
        (focusableButton(e.findComponent<Button>()) || focusableField(e.findComponent<TextField>())))
      can.push_back(all.size());
    all.push_back({&e, r, covers});
  });
  std::vector<Entity*> out;
  for (size_t i : can) {
    const Vec2 c = centre(all[i].rect);
    bool covered = false;
    for (size_t j = i + 1; j < all.size() && !covered; ++j)
      covered = all[j].covers && all[j].rect.contains(c) && !isAncestor(all[j].entity, all[i].entity) &&
                !isAncestor(all[i].entity, all[j].entity);
    if (!covered) out.push_back(all[i].entity);
  }
  return out;
}

void Renderer::State::setFocus(Game& game, Entity* e) {
  Entity* old = focus.get();
  if (old == e) return;
  // Leaving a field ends its editing, as a tap elsewhere does.
  if (TextField* f = editing.get(); f && (!e || &f->entity() != e)) {
    editing.reset();
    game.callHook(*f, "text field", [&] { f->endEdit(); });
    if (window) SDL_StopTextInput();
  }
  focus = e;
  if (!e) return;
  if (TextField* f = e->findComponent<TextField>()) startEditing(game, *f);
}

void Renderer::State::startEditing(Game& game, TextField& f) {
  if (!focusableField(&f) || f.editing()) return;
  game.callHook(f, "text field", [&] { f.beginEdit(); });
  if (!f.editing()) return;
  editing = &f;
  if (window) SDL_StartTextInput();
}

void Renderer::State::navigate(Game& game, Input& in) {
  std::vector<Entity*> now = focusCandidates(game);
  const bool pointerUsed = in.lastDevice() == Input::Device::Mouse || in.lastDevice() == Input::Device::Touch;
  focusShown = !pointerUsed;

  // A focus that went away (its panel closed, or another opened over it) goes to the first
  // widget there is: a panel that opens starts at its first widget.
  Entity* current = focus.get();
  if (!current || std::find(now.begin(), now.end(), current) == now.end())
    setFocus(game, now.empty() ? nullptr : now.front());
  if (now.empty() || in.keysTaken()) return;

  auto down = [&](std::initializer_list<int> codes) {
    return std::any_of(codes.begin(), codes.end(), [&](int c) { return in.keyDown(c); });
  };
  TextField* field = editing.get();
  if (field && focus.get() != &field->entity()) field = nullptr;
  if (field && field->editing()) {
    if (down({Key::Return, Key::KeypadEnter})) {
      editing.reset();
      if (window) SDL_StopTextInput();
      game.callHook(*field, "text field", [&] { field->submit(); });
      return;
    }
    if (down({Key::Escape})) {
      editing.reset();
      if (window) SDL_StopTextInput();
      game.callHook(*field, "text field", [&] { field->cancelEdit(); });
      return;
    }
    if (down({Key::Backspace}) && !platformText) game.callHook(*field, "text field", [&] { field->backspace(); });
  }

  // The stick counts once each time it is pushed past half way.
  int stick = 0;  // 1 up, 2 down, 3 left, 4 right
  const float sx = in.padAxis(SDL_CONTROLLER_AXIS_LEFTX), sy = in.padAxis(SDL_CONTROLLER_AXIS_LEFTY);
  if (std::fabs(sx) > 0.5f || std::fabs(sy) > 0.5f)
    stick = std::fabs(sx) > std::fabs(sy) ? (sx < 0 ? 3 : 4) : (sy < 0 ? 1 : 2);
  const bool stickMoved = stick != 0 && stick != stickHeld;
  if (std::fabs(sx) < 0.3f && std::fabs(sy) < 0.3f)
    stickHeld = 0;
  else if (stick)
    stickHeld = stick;

  Vec2 dir{0, 0};
  if (down({Key::Up, Key::PadUp}) || (stickMoved && stick == 1)) dir = {0, -1};
  if (down({Key::Down, Key::PadDown}) || (stickMoved && stick == 2)) dir = {0, 1};
  if (down({Key::Left, Key::PadLeft}) || (stickMoved && stick == 3)) dir = {-1, 0};
  if (down({Key::Right, Key::PadRight}) || (stickMoved && stick == 4)) dir = {1, 0};
  Entity* at = focus.get();
  if (down({Key::Tab}) && at) {
    const bool back = in.key(Key::LeftShift) || in.key(Key::RightShift);
    auto it = std::find(now.begin(), now.end(), at);
    long i = it - now.begin(), n = static_cast<long>(now.size());
    setFocus(game, now[static_cast<size_t>(((back ? i - 1 : i + 1) % n + n) % n)]);
    return;
  }
  if ((dir.x != 0 || dir.y != 0) && at) {
    LayoutRect* lr = at->findComponent<LayoutRect>();
    const Vec2 from = lr ? centre(lr->screenRect()) : Vec2{0, 0};
    Entity* best = nullptr;
    float bestScore = 0;
    for (Entity* e : now) {
      if (e == at) continue;
      LayoutRect* r = e->findComponent<LayoutRect>();
      if (!r) continue;
      const Vec2 d = centre(r->screenRect()) - from;
      const float along = d.x * dir.x + d.y * dir.y;
      if (along <= 1) continue;
      const float across = std::fabs(d.x * dir.y - d.y * dir.x);
      // Straight ahead first: a widget off to the side counts as twice as far.
      const float score = along + 2 * across;
      if (!best || score < bestScore) best = e, bestScore = score;
    }
    if (best) setFocus(game, best);
    return;
  }

  const bool typing = field && field->editing();
  if (at && (down({Key::Return, Key::KeypadEnter, Key::PadSouth}) || (!typing && down({Key::Space})))) {
    if (Button* b = at->findComponent<Button>(); focusableButton(b))
      game.callHook(*b, "button press", [&] { b->click(); });
    else if (TextField* f = at->findComponent<TextField>())
      startEditing(game, *f);  // a field left with Escape: typing again
    return;
  }
  if (!typing && down({Key::Escape, Key::PadEast})) {
    // The panel in front's own way back: its cancel button (the last drawn, should there be two).
    for (auto it = now.rbegin(); it != now.rend(); ++it)
      if (Button* b = (*it)->findComponent<Button>(); focusableButton(b) && b->cancel) {
        game.callHook(*b, "button press", [&] { b->click(); });
        break;
      }
  }
}

void Renderer::State::drawFocus() {
  Entity* e = focus.get();
  if (!focusShown || !e || !e->activeInHierarchy()) return;
  LayoutRect* lr = e->findComponent<LayoutRect>();
  if (!lr) return;
  const Rect r = lr->screenRect();
  const float k = std::max(1.0f, static_cast<float>(std::min(width(), height())) / 540.0f);
  // A gold ring with a dark edge, just outside the widget, so it shows on light and dark alike.
  auto ring = [&](float out, float thick, Color c) {
    const float x0 = r.x - out, y0 = r.y - out, x1 = r.x + r.width + out, y1 = r.y + r.height + out;
    fill({x0, y0, x1 - x0, thick}, c);
    fill({x0, y1 - thick, x1 - x0, thick}, c);
    fill({x0, y0 + thick, thick, y1 - y0 - 2 * thick}, c);
    fill({x1 - thick, y0 + thick, thick, y1 - y0 - 2 * thick}, c);
  };
  ring(std::round(6 * k), std::round(2 * k), Color{0.17f, 0.11f, 0.18f, 0.9f});
  ring(std::round(4 * k), std::round(3 * k), Color{1.0f, 0.82f, 0.25f, 1});
}

}  // namespace host
