#pragma once
// Places a widget on the screen. Anchors are fractions of the parent's rectangle (the parent
// entity's LayoutRect, or the whole screen), measured from its top-left corner: (0, 0) is the
// top-left, (1, 1) the bottom-right. Offsets are pixels added to the anchored corners. A rect
// anchored to the screen's edges keeps its place in portrait and landscape alike, so each
// layout twin fits its screen.
//
// Widgets lay out inside the screen's safe area (Renderer::safeArea: clear of a notch and the
// system's bars). A rect that fills its parent exactly (anchors 0..1, no offsets) on the whole
// screen is a backdrop (a dimmed screen behind a panel, the HUD's root): it covers the whole
// screen itself, and what it holds lays out inside the safe area.

#include "host/core/Component.h"

namespace host {

template <class T>
class TypeBuilder;

class LayoutRect : public Component {
 public:
  Vec2 anchorMin{0, 0};
  Vec2 anchorMax{1, 1};
  Vec2 offsetMin{0, 0};  // pixels added to the top-left corner
  Vec2 offsetMax{0, 0};  // pixels added to the bottom-right corner
  /// A panel (a dialog, a shade, a message over the play): it and everything in it is drawn
  /// over the HUD, the GUI and every widget outside panels, and takes the pointer first.
  bool panel = false;
  /// The layout rule for frames that fit both screen shapes: width / height kept at `aspect`
  /// (0: as anchored), as large as fits the anchored rectangle; then at least `minSize` and at
  /// most `maxSize` (0: no bound) pixels of a screen whose short side is 540 px (in proportion
  /// on others). The rectangle stays centred where the anchors put it.
  float aspect = 0;
  Vec2 minSize{0, 0};
  Vec2 maxSize{0, 0};
  /// At least this many points (CSS pixels in a browser) on each side, so a finger can press
  /// it (44 for a button on a phone; 0: no bound); grown about its centre, kept inside its
  /// parent.
  float minTouchSize = 0;

  /// True when this widget is a panel or lies inside one.
  bool inPanel() const;

  /// The rectangle on the screen in pixels, for the renderer's current screen size.
  Rect screenRect() const;
  /// Whether it covers the whole screen as a backdrop (see above).
  bool fillsScreen() const;
  /// The rectangle inside a parent rectangle (the size rule at the given screen scale: the
  /// short side of the screen over 540).
  Rect rectIn(Rect parent, float screenScale = 1) const;

  static void describe(TypeBuilder<LayoutRect>& t);
};

}  // namespace host
