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
             "a panel: drawn with everything in it over the HUD, the GUI and the other widgets");
}

bool LayoutRect::inPanel() const {
  if (panel) return true;
  for (Entity* e = entity().parent(); e; e = e->parent())
    if (LayoutRect* up = e->findComponent<LayoutRect>(); up && up->panel) return true;
  return false;
}

Rect LayoutRect::rectIn(Rect p) const {
  float x0 = p.x + anchorMin.x * p.width + offsetMin.x;
  float y0 = p.y + anchorMin.y * p.height + offsetMin.y;
  float x1 = p.x + anchorMax.x * p.width + offsetMax.x;
  float y1 = p.y + anchorMax.y * p.height + offsetMax.y;
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect LayoutRect::screenRect() const {
  Rect parentRect{0, 0, 960, 540};
  if (Renderer* r = entity().game().findSystem<Renderer>())
    parentRect = Rect{0, 0, static_cast<float>(r->screenWidth()), static_cast<float>(r->screenHeight())};
  // Nested rects resolve from the outermost one inward; the depth is bounded by the hierarchy.
  for (Entity* e = entity().parent(); e; e = e->parent())
    if (LayoutRect* up = e->findComponent<LayoutRect>()) {
      parentRect = up->screenRect();
      break;
    }
  return rectIn(parentRect);
}

}  // namespace host
