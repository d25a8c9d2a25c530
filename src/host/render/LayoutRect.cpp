#include "host/render/LayoutRect.h"

#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/render/Renderer.h"

namespace host {

HOST_COMPONENT_NAMED(host::LayoutRect, "LayoutRect");

void LayoutRect::describe(TypeBuilder<LayoutRect>& t) {
  t.field("anchorMin", &LayoutRect::anchorMin, "lower-left anchor, 0..1 of the screen")
      .field("anchorMax", &LayoutRect::anchorMax, "upper-right anchor, 0..1 of the screen")
      .field("offsetMin", &LayoutRect::offsetMin, "pixels added to the top-left corner")
      .field("offsetMax", &LayoutRect::offsetMax, "pixels added to the bottom-right corner")
      .field("panel", &LayoutRect::panel,
             "a panel: drawn with everything in it over the HUD, the GUI and the other widgets")
      .field("aspect", &LayoutRect::aspect, "width / height kept, as large as fits the anchors (0: as anchored)")
      .field("minSize", &LayoutRect::minSize, "at least this size, pixels at a 540 px short side (0: none)")
      .field("maxSize", &LayoutRect::maxSize, "at most this size, pixels at a 540 px short side (0: none)");
}

bool LayoutRect::inPanel() const {
  if (panel) return true;
  for (Entity* e = entity().parent(); e; e = e->parent())
    if (LayoutRect* up = e->findComponent<LayoutRect>(); up && up->panel) return true;
  return false;
}

Rect LayoutRect::rectIn(Rect p, float screenScale) const {
  float x0 = p.x + anchorMin.x * p.width + offsetMin.x;
  float y0 = p.y + anchorMin.y * p.height + offsetMin.y;
  float x1 = p.x + anchorMax.x * p.width + offsetMax.x;
  float y1 = p.y + anchorMax.y * p.height + offsetMax.y;
  Rect r{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  if (!(aspect > 0) && minSize == Vec2(0, 0) && maxSize == Vec2(0, 0)) return r;
  float w = r.width, h = r.height;
  if (aspect > 0 && w > 0 && h > 0) {
    if (w / h > aspect)
      w = h * aspect;
    else
      h = w / aspect;
  }
  const float k = screenScale > 0 ? screenScale : 1.0f;
  if (maxSize.x > 0) w = std::min(w, maxSize.x * k);
  if (maxSize.y > 0) h = std::min(h, maxSize.y * k);
  w = std::max(w, minSize.x * k);
  h = std::max(h, minSize.y * k);
  const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
  return Rect{cx - w * 0.5f, cy - h * 0.5f, w, h};
}

Rect LayoutRect::screenRect() const {
  Rect parentRect{0, 0, 960, 540};
  if (Renderer* r = entity().game().findSystem<Renderer>())
    parentRect = Rect{0, 0, static_cast<float>(r->screenWidth()), static_cast<float>(r->screenHeight())};
  const float screenScale = std::min(parentRect.width, parentRect.height) / 540.0f;
  // Nested rects resolve from the outermost one inward; the depth is bounded by the hierarchy.
  for (Entity* e = entity().parent(); e; e = e->parent())
    if (LayoutRect* up = e->findComponent<LayoutRect>()) {
      parentRect = up->screenRect();
      break;
    }
  return rectIn(parentRect, screenScale);
}

}  // namespace host
