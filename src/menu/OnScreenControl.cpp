#include "menu/OnScreenControl.h"

#include <algorithm>
#include <map>
#include <vector>

#include "flow/OptionsService.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/input/Input.h"
#include "host/render/Button.h"
#include "host/render/Image.h"
#include "host/render/LayoutRect.h"

HOST_COMPONENT(OnScreenControl);

void OnScreenControl::describe(host::TypeBuilder<OnScreenControl>&) {}

void OnScreenControl::onCreate() {
  keepAuthored();
  if (auto* b = entity().findComponent<host::Button>()) b->focusable = false;
  follow();
}

// At the start every control of the scene exists, so the layouts can be fitted together.
void OnScreenControl::onStart() { frameTick(); }

void OnScreenControl::pullOptions() {
  const auto* service = game().findSystem<OptionsService>();
  if (!service || service->changes() == optionsSeen_) return;
  setLookOfAll(game(), service->options().controlSize, service->options().controlOpacity);
  setShowingOfAll(game(), static_cast<Showing>(std::clamp(service->options().touchControls, 0, 2)));
  for (host::Component* c : game().componentsOf<OnScreenControl>())
    static_cast<OnScreenControl*>(c)->optionsSeen_ = service->changes();
}

void OnScreenControl::frameTick() {
  pullOptions();
  follow();
}

void OnScreenControl::follow() {
  bool on = showing_ == Showing::Always;
  if (showing_ == Showing::Auto)
    if (const host::Input* in = game().findSystem<host::Input>()) on = in->touchScreen();
  if (on != shown_ || !initialised_) show(on);
  initialised_ = true;
}

void OnScreenControl::show(bool on) {
  shown_ = on;
  if (auto* img = entity().findComponent<host::Image>(); img && img->enabled() != on) img->setEnabled(on);
  if (auto* b = entity().findComponent<host::Button>()) {
    // Hidden until a touch screen is used, it still takes the first finger on it (that finger
    // is what shows it), never the mouse; Never: nothing.
    b->touchOnly = !on;
    const bool pressable = on || showing_ == Showing::Auto;
    if (b->enabled() != pressable) b->setEnabled(pressable);
  }
}

void OnScreenControl::setShowingOfAll(host::Game& game, Showing showing) {
  for (host::Component* c : game.componentsOf<OnScreenControl>()) {
    auto* control = static_cast<OnScreenControl*>(c);
    control->showing_ = showing;
    control->initialised_ = false;  // shown or not, the button follows the new choice
    if (control->entity().activeInHierarchy()) control->follow();
  }
}

void OnScreenControl::keepAuthored() {
  if (kept_) return;
  kept_ = true;
  if (auto* r = entity().findComponent<host::LayoutRect>()) {
    min_ = r->anchorMin;
    max_ = r->anchorMax;
  }
  if (auto* img = entity().findComponent<host::Image>()) color_ = img->color;
}

host::Rect OnScreenControl::rectAt(float k) const {
  // Scaled about the corner of the screen it sits nearest, so the controls of one corner (the
  // two arrows) grow apart instead of into each other, and each stays in its corner.
  float out[4];
  for (int axis = 0; axis < 2; ++axis) {
    const float lo = axis == 0 ? min_.x : min_.y, hi = axis == 0 ? max_.x : max_.y;
    const float pivot = (lo + hi) * 0.5f < 0.5f ? 0.0f : 1.0f;
    float a = pivot + (lo - pivot) * k, b = pivot + (hi - pivot) * k;
    if (a < 0) b -= a, a = 0;  // never past the far side
    if (b > 1) a -= b - 1, b = 1;
    out[axis] = std::max(a, 0.0f);
    out[axis + 2] = b;
  }
  return {out[0], out[1], out[2] - out[0], out[3] - out[1]};
}

void OnScreenControl::setLook(int sizePercent, int opacityPercent) {
  keepAuthored();
  scale_ = static_cast<float>(std::clamp(sizePercent, 10, 400)) / 100.0f;
  if (auto* r = entity().findComponent<host::LayoutRect>()) {
    const host::Rect at = rectAt(scale_);
    r->anchorMin = {at.x, at.y};
    r->anchorMax = {at.x + at.width, at.y + at.height};
  }
  if (auto* img = entity().findComponent<host::Image>()) {
    img->color = color_;
    img->color.a = color_.a * static_cast<float>(std::clamp(opacityPercent, 0, 100)) / 100.0f;
  }
}

namespace {

bool overlap(const host::Rect& a, const host::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void OnScreenControl::setLookOfAll(host::Game& game, int sizePercent, int opacityPercent) {
  std::map<host::Entity*, std::vector<OnScreenControl*>> layouts;  // by parent
  for (host::Component* c : game.componentsOf<OnScreenControl>()) {
    auto* control = static_cast<OnScreenControl*>(c);
    control->keepAuthored();
    layouts[control->entity().parent()].push_back(control);
  }
  const float asked = static_cast<float>(std::clamp(sizePercent, 10, 400)) / 100.0f;
  // (Not a structured binding: the browser build's clang cannot capture one in a lambda.)
  for (auto& layout : layouts) {
    const std::vector<OnScreenControl*>& controls = layout.second;
    auto clear = [&](float k) {
      for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
          if (overlap(controls[i]->rectAt(k), controls[j]->rectAt(k))) return false;
      return true;
    };
    float k = asked;
    if (k > 1 && !clear(k)) {
      // The largest size between the authored one and the one asked at which they all fit.
      float lo = 1, hi = k;
      for (int i = 0; i < 20; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (clear(mid) ? lo : hi) = mid;
      }
      k = lo;
    }
    const int percent = static_cast<int>(k * 100.0f + 0.001f);
    for (OnScreenControl* control : controls) control->setLook(percent, opacityPercent);
  }
}
