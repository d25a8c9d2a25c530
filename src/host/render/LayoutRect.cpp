/*
 * Turns anchors, offsets and size rules into a pixel rectangle on the screen. screenRect drives
 * it: it takes the screen, safe area and pixel density from the renderer, settles backdrops first,
 * then resolves the nearest LayoutRect above and hands that rectangle to rectIn. Growth for a
 * finger comes last. No result is stored, so each call walks up the hierarchy again and sees
 * current values.
 */
#include "host/render/LayoutRect.h"

#include <algorithm>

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
      .field("maxSize", &LayoutRect::maxSize, "at most this size, pixels at a 540 px short side (0: none)")
      .field("minTouchSize", &LayoutRect::minTouchSize,
             "at least this many points (CSS pixels) on each side, for a finger (0: none)", Range{0, 1000});
}

// A panel at any height above counts, even with plain rects or entities without a LayoutRect in
// between.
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
  // Corners that cross, as with large inward offsets, give a size of 0 instead of a negative one.
  Rect r{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  if (!(aspect > 0) && minSize == Vec2(0, 0) && maxSize == Vec2(0, 0)) return r;
  float w = r.width, h = r.height;
  // An anchored 400x100 with aspect 2 is too wide and becomes 200x100; 100x400 becomes 100x50. A
  // zero side skips this, which also avoids dividing by zero.
  if (aspect > 0 && w > 0 && h > 0) {
    if (w / h > aspect)
      w = h * aspect;
    else
      h = w / aspect;
  }
  const float k = screenScale > 0 ? screenScale : 1.0f;
  if (maxSize.x > 0) w = std::min(w, maxSize.x * k);
  if (maxSize.y > 0) h = std::min(h, maxSize.y * k);
  // The minimum comes after the maximum and so wins: maxSize.x 100 with minSize.x 150 gives 150 at
  // scale 1. Each axis is bounded alone, so the bounds can break the aspect.
  w = std::max(w, minSize.x * k);
  h = std::max(h, minSize.y * k);
  const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
  return Rect{cx - w * 0.5f, cy - h * 0.5f, w, h};
}

namespace {

// Entities without a LayoutRect are skipped, so the parent rect may belong to a distant ancestor.
LayoutRect* parentRectOf(const Entity& e) {
  for (Entity* p = e.parent(); p; p = p->parent())
    if (LayoutRect* up = p->findComponent<LayoutRect>()) return up;
  return nullptr;
}

// minTouchSize is not looked at here: a backdrop returns from screenRect before that rule applies.
bool fillsParent(const LayoutRect& r) {
  return r.anchorMin == Vec2(0, 0) && r.anchorMax == Vec2(1, 1) && r.offsetMin == Vec2(0, 0) &&
         r.offsetMax == Vec2(0, 0) && !(r.aspect > 0) && r.minSize == Vec2(0, 0) && r.maxSize == Vec2(0, 0);
}

}  // namespace

// One inset rect anywhere up the chain makes this false for everything below it.
bool LayoutRect::fillsScreen() const {
  if (!fillsParent(*this)) return false;
  const LayoutRect* up = parentRectOf(entity());
  return !up || up->fillsScreen();
}

Rect LayoutRect::screenRect() const {
  // Without a renderer, layout falls back to a 960x540 screen with no insets, where the scale is
  // 1.
  Rect screen{0, 0, 960, 540}, safe = screen;
  float pointPixels = 1;
  if (Renderer* r = entity().game().findSystem<Renderer>()) {
    screen = Rect{0, 0, static_cast<float>(r->screenWidth()), static_cast<float>(r->screenHeight())};
    safe = r->safeArea();
    pointPixels = r->pixelsPerPoint();
  }
  // The short side makes the scale the same in both orientations: 1920x1080 and 1080x1920 both
  // give 2.
  const float screenScale = std::min(screen.width, screen.height) / 540.0f;
  if (fillsScreen()) return screen;
  // Nested rects resolve from the outermost one inward; the depth is bounded by the hierarchy.
  // Inside a backdrop, or at the top, the parent is the safe area.
  Rect parentRect = safe;
  if (const LayoutRect* up = parentRectOf(entity()); up && !up->fillsScreen()) parentRect = up->screenRect();
  Rect r = rectIn(parentRect, screenScale);
  if (minTouchSize > 0) {
    // Grown about its centre to a finger's size, then moved back inside its parent.
    const float least = minTouchSize * pointPixels;
    // 44 points at 2 pixels each ask for 88: a width of 60 grows to 88 in a parent 400 wide, but
    // only to 70 in one 70 wide.
    const float w = std::max(r.width, std::min(least, parentRect.width));
    const float h = std::max(r.height, std::min(least, parentRect.height));
    float x = r.x + (r.width - w) * 0.5f, y = r.y + (r.height - h) * 0.5f;
    x = std::clamp(x, parentRect.x, parentRect.x + parentRect.width - w);
    y = std::clamp(y, parentRect.y, parentRect.y + parentRect.height - h);
    r = Rect{x, y, w, h};
  }
  return r;
}

}  // namespace host
