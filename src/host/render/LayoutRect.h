#pragma once
// Places a widget on the screen. Anchors are fractions of the parent's rectangle (the parent
// entity's LayoutRect, or the whole screen), measured from its top-left corner: (0, 0) is the
// top-left, (1, 1) the bottom-right. Offsets are pixels added to the anchored corners. A rect
// anchored to the screen's edges keeps its place in portrait and landscape alike, so each
// layout twin fits its screen.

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

  /// True when this widget is a panel or lies inside one.
  bool inPanel() const;

  /// The rectangle on the screen in pixels, for the renderer's current screen size.
  Rect screenRect() const;
  /// The rectangle inside a parent rectangle.
  Rect rectIn(Rect parent) const;

  static void describe(TypeBuilder<LayoutRect>& t);
};

}  // namespace host
