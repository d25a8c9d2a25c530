// Widgets: layout rectangles with their images, buttons, text fields and labels, drawn over the
// world in the scene's order; and the pointer's presses, releases and scripted clicks on them.

#include <algorithm>

#include "host/core/Log.h"
#include "host/render/Image.h"
#include "host/render/RendererState.h"
#include "host/render/TextLabel.h"

namespace host {

namespace {
// The largest rectangle of the given aspect ratio (width / height) inside r, centred in it.
SDL_FRect fitted(SDL_FRect r, float aspect) {
  if (!(aspect > 0) || r.w <= 0 || r.h <= 0) return r;
  SDL_FRect f = r;
  if (r.w / r.h > aspect) {
    f.w = r.h * aspect;
    f.x = r.x + (r.w - f.w) * 0.5f;
  } else {
    f.h = r.w / aspect;
    f.y = r.y + (r.h - f.h) * 0.5f;
  }
  return f;
}
}  // namespace

void Renderer::State::drawSliced(Texture& t, float slice, float sliceScale, SDL_FRect dst, Color c) {
  // The border in picture pixels (at most half the picture), and drawn: at the screen's scale,
  // and smaller where two borders do not fit the rectangle (the corners keep their shape).
  const int b = std::clamp(static_cast<int>(std::lround(slice)), 1, std::max(1, std::min(t.w, t.h) / 2));
  const float screenScale = static_cast<float>(std::min(width(), height())) / 540.0f;
  float k = std::max(0.0f, sliceScale) * screenScale;
  k = std::min({k, dst.w / (2.0f * static_cast<float>(b)), dst.h / (2.0f * static_cast<float>(b))});
  if (!(k > 0)) return;
  // Whole pixels on the screen, so the pieces meet without seams.
  const float d = std::max(1.0f, std::round(static_cast<float>(b) * k));
  const float x0 = std::round(dst.x), y0 = std::round(dst.y);
  const float x3 = std::round(dst.x + dst.w), y3 = std::round(dst.y + dst.h);
  const float xs[4] = {x0, x0 + d, std::max(x0 + d, x3 - d), x3};
  const float ys[4] = {y0, y0 + d, std::max(y0 + d, y3 - d), y3};
  const int us[4] = {0, b, t.w - b, t.w};
  const int vs[4] = {0, b, t.h - b, t.h};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      SDL_Rect src{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
      SDL_FRect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      if (src.w > 0 && src.h > 0 && part.w > 0 && part.h > 0) drawPicture(t, src, part, SDL_FLIP_NONE, c);
    }
}

void Renderer::State::drawWidgets(Game& game, WidgetLayer layer) {
  SDL_Renderer* r = sdl;
  forEachWidget(game, layer, [&](Entity& e, Rect rect) {
    const bool inPanel = layer == WidgetLayer::Panels;
    bool drewText = false;
    SDL_FRect dst{rect.x, rect.y, rect.width, rect.height};
    Button* button = e.findComponent<Button>();
    if (button && !button->enabled()) button = nullptr;
    Color tint = button ? button->stateColor() : Color::white();
    if (Image* img = e.findComponent<Image>(); img && img->enabled()) {
      float f = img->fillMethod == FillMethod::None ? 1.0f : img->fillAmount();
      Texture* tex = img->image.empty() ? nullptr : texture(img->image, "Image", e);
      if (img->image.empty() || tex) {
        SDL_FRect part = dst;
        SDL_Rect src{0, 0, tex ? tex->w : 1, tex ? tex->h : 1};
        if (img->fillMethod == FillMethod::Horizontal) {
          part.w = dst.w * f;
          int sw = static_cast<int>(std::lround(src.w * f));
          if (img->fillOrigin == FillOrigin::End) {
            part.x = dst.x + dst.w - part.w;
            src.x = src.w - sw;
          }
          src.w = sw;
        } else if (img->fillMethod == FillMethod::Vertical) {
          part.h = dst.h * f;
          int sh = static_cast<int>(std::lround(src.h * f));
          if (img->fillOrigin == FillOrigin::Start) {  // from the bottom up
            part.y = dst.y + dst.h - part.h;
            src.y = src.h - sh;
          }
          src.h = sh;
        }
        Color c = times(img->color, tint);
        if (part.w > 0 && part.h > 0) {
          if (tex && tex->uniform) {
            // A picture of one colour (a shade over the screen) is that colour over its rectangle.
            if (src.w > 0 && src.h > 0) fill(part, times(tex->colour, c));
          } else if (tex) {
            if (src.w > 0 && src.h > 0) {
              if (img->slice > 0 && img->fillMethod == FillMethod::None)
                drawSliced(*tex, img->slice, img->sliceScale, part, c);
              else if (img->preserveAspect && img->fillMethod == FillMethod::None)
                drawPicture(*tex, src, fitted(part, static_cast<float>(src.w) / static_cast<float>(src.h)),
                            SDL_FLIP_NONE, c);
              else
                drawPicture(*tex, src, part, SDL_FLIP_NONE, c);
            }
          } else {
            fill(part, c);
          }
        }
      }
    } else if (button && !e.findComponent<Image>()) {
      fill(dst, tint);  // a button without a picture is a plain rectangle (a picture switched off: nothing)
    }
    auto drawText = [&](const std::string& shown, int size, bool bold, Color c, HAlign ha, VAlign va, float pad,
                        Vec2 shift = {0, 0}) {
      if (shown.empty() || c.a <= 0) return;
      const TextTexture* t = text(shown, size, bold);
      if (!t) return;
      drewText = true;
      float total = static_cast<float>(t->lineHeight) * static_cast<float>(t->lines.size());
      float y = rect.y;
      if (va == VAlign::Middle)
        y += (rect.height - total) * 0.5f;
      else if (va == VAlign::Bottom)
        y += rect.height - total;
      SDL_Rect clip{static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
                    static_cast<int>(std::ceil(rect.width)), static_cast<int>(std::ceil(rect.height))};
      bool clipped = false;  // SDL's clip is set only if SDL draws a line
      for (const Texture& line : t->lines) {
        if (line.tex) {
          float x = rect.x + pad;
          if (ha == HAlign::Center)
            x = rect.x + (rect.width - line.w) * 0.5f;
          else if (ha == HAlign::Right)
            x = rect.x + rect.width - line.w - pad;
          SDL_FRect d{std::round(x + shift.x), std::round(y + shift.y), static_cast<float>(line.w),
                      static_cast<float>(line.h)};
          if (!clipped && drawOwnText(line, d, clip, c)) {
            y += static_cast<float>(t->lineHeight);
            continue;
          }
          if (!clipped) SDL_RenderSetClipRect(r, &clip);
          clipped = true;
          SDL_SetTextureColorMod(line.tex, byte(c.r), byte(c.g), byte(c.b));
          SDL_SetTextureAlphaMod(line.tex, byte(c.a));
          SDL_RenderCopyF(r, line.tex, nullptr, &d);
        }
        y += static_cast<float>(t->lineHeight);
      }
      if (clipped) SDL_RenderSetClipRect(r, nullptr);
    };
    if (TextField* tf = e.findComponent<TextField>(); tf && tf->enabled()) {
      fill(dst, tf->backgroundColor);
      bool empty = tf->text.empty();
      std::string shown = empty ? tf->placeholder : tf->text;
      if (tf->editing() && (drawCount / 30) % 2 == 0) shown += "|";
      drawText(shown, tf->fontSize, false, empty ? tf->placeholderColor : tf->color, HAlign::Left, VAlign::Middle, 6);
    }
    if (TextLabel* tl = e.findComponent<TextLabel>(); tl && tl->enabled()) {
      const float screenH = static_cast<float>(std::min(width(), height()));
      const float k = tl->scale(screenH);
      const int size = tl->pixelSize(screenH);
      // Shadow, then outline, then the text: all from the one text, so they never disagree.
      if (tl->shadowColor.a > 0)
        drawText(tl->text, size, tl->bold, tl->shadowColor, tl->align, tl->verticalAlign, 0, tl->shadowOffset * k);
      const float w = tl->outlineWidth * k;
      if (tl->outlineColor.a > 0 && w > 0) {
        static constexpr float kRing[8][2] = {{1, 0},
                                              {-1, 0},
                                              {0, 1},
                                              {0, -1},
                                              {0.7071f, 0.7071f},
                                              {-0.7071f, 0.7071f},
                                              {0.7071f, -0.7071f},
                                              {-0.7071f, -0.7071f}};
        for (const auto& d : kRing)
          drawText(tl->text, size, tl->bold, tl->outlineColor, tl->align, tl->verticalAlign, 0,
                   Vec2(d[0] * w, d[1] * w));
      }
      drawText(tl->text, size, tl->bold, tl->color, tl->align, tl->verticalAlign, 0);
    }
    const bool drewPicture = (e.findComponent<Image>() && e.findComponent<Image>()->enabled()) || button;
    if (drewText || drewPicture) drawnBoxes.push_back({e.name(), rect, inPanel, drewText});
  });
}

/// A finger that slides from a button onto another lets go of the first (no click) and presses
/// the one it is over now, as a thumb rocking from the left arrow onto the right one means to;
/// sliding off onto nothing keeps what it holds. A button another finger holds is left alone.
void Renderer::State::slide(Game& game, std::int64_t pointerId, Vec2 at) {
  auto it = held.find(pointerId);
  if (it == held.end()) return;
  Button* from = it->second.get();
  if (!from) return;
  if (LayoutRect* lr = from->findComponent<LayoutRect>(); lr && lr->screenRect().contains(at)) return;
  Button* onto = nullptr;
  forEachWidget(game, [&](Entity& e, Rect r) {
    if (!r.contains(at)) return;
    Button* b = e.findComponent<Button>();
    if (b && b->enabled() && b->interactable) onto = b;
  });
  if (!onto || onto == from) return;
  for (auto& [id, ref] : held)
    if (ref.get() == onto) return;
  it->second = onto;
  game.callHook(*from, "button release", [&] { from->release(false); });
  game.callHook(*onto, "button press", [&] { onto->press(); });
}

void Renderer::State::dispatchPointer(Game& game, bool guiWantsPointer) {
  while (!pointerEvents.empty()) {
    PointerEvent ev = pointerEvents.front();
    pointerEvents.pop_front();
    const bool mouse = ev.pointerId == 0;
    if (mouse) pointer = ev.at;
    if (ev.kind == PointerEvent::Move) {
      if (!mouse) slide(game, ev.pointerId, ev.at);
      continue;
    }
    if (ev.kind == PointerEvent::Press) {
      if (mouse) down = true;
      if (guiWantsPointer && mouse) continue;
      if (held.count(ev.pointerId) && held[ev.pointerId].get()) continue;  // already holding one
      // The topmost widget under the pointer takes the press: the last one drawn there.
      Button* button = nullptr;
      TextField* field = nullptr;
      forEachWidget(game, [&](Entity& e, Rect r) {
        if (!r.contains(ev.at)) return;
        Button* b = e.findComponent<Button>();
        TextField* t = e.findComponent<TextField>();
        if (b && b->enabled() && b->interactable && !(b->touchOnly && mouse))
          button = b, field = nullptr;
        else if (t && t->enabled() && t->interactable)
          field = t, button = nullptr;
      });
      // Two fingers on one button hold it once: the second finger presses nothing.
      for (auto& [id, ref] : held)
        if (button && ref.get() == button) button = nullptr;
      if (TextField* f = editing.get(); f && f != field && (button || mouse)) {
        editing.reset();
        game.callHook(*f, "text field", [&] { f->endEdit(); });
        if (window) SDL_StopTextInput();
      }
      if (button) {
        held[ev.pointerId] = button;
        if (button->focusable) focus = &button->entity();
        game.callHook(*button, "button press", [&] { button->press(); });
      } else if (field && !field->editing()) {
        focus = &field->entity();
        startEditing(game, *field);
      }
    } else {
      if (mouse) down = false;
      auto it = held.find(ev.pointerId);
      if (it == held.end()) continue;
      Button* b = it->second.get();
      held.erase(it);
      if (b) {
        bool inside = false;
        if (LayoutRect* lr = b->findComponent<LayoutRect>()) inside = lr->screenRect().contains(ev.at);
        game.callHook(*b, "button release", [&] { b->release(inside); });
      }
    }
  }
  // Scripted taps: a press and a release on the named entity's button.
  auto due = std::move(clicks);
  clicks.clear();
  for (const std::string& name : due) {
    Entity* e = game.findByName(name);
    Button* b = e ? e->findComponent<Button>() : nullptr;
    if (!e)
      Log::warning("click: no entity named '" + name + "'");
    else if (!b)
      Log::warning("click: entity '" + name + "' has no Button");
    else if (!b->click())
      Log::warning("click: the Button on '" + name + "' is not interactable or not active");
  }
}

}  // namespace host
