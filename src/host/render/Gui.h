#pragma once
// The immediate-mode GUI for guiPass hooks, drawn over the widgets. Coordinates are pixels
// from the screen's top-left (inside a window, from the window's top-left).
//
// Label text may carry colour tags: "PowerUp count: <color=yellow>5</color>" draws "5" in
// yellow. A tag names a colour ("red", "green", "yellow", "white", "black", "clear") or gives
// "#RRGGBB" / "#RRGGBBAA"; tags nest, and a tag that does not parse is drawn as plain text.

#include <functional>
#include <string>
#include <vector>

#include "host/core/Math.h"

namespace host::gui {

enum class Anchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct Style {
  Color textColor = Color::white();
  Anchor alignment = Anchor::UpperLeft;
  /// Pixels; 0 takes the GUI's font size.
  float fontSize = 0;
};

/// The default label style (white text, upper-left); copy it and change what you need.
Style defaultLabelStyle();

/// A label inside a rectangle.
void label(Rect rect, const std::string& text, const Style& style = defaultLabelStyle());
/// A label placed by the current layout group (top to bottom, or left to right in a horizontal group).
void label(const std::string& text, const Style& style = defaultLabelStyle());

/// Layout groups: labels between begin and end flow left to right, or top to bottom.
void beginHorizontal();
void endHorizontal();
void beginVertical();
void endVertical();

/// A window with an id at a rectangle; content(id) draws inside it. Returns the rectangle,
/// moved when the user dragged the window by one of its drag areas.
Rect window(int id, Rect rect, const std::function<void(int)>& content, const std::string& title = "");
/// Inside a window's content: the pointer dragging within this rectangle (window
/// coordinates; parts outside the window are ignored) moves the window.
void dragWindow(Rect area);

/// The tint every following GUI element is multiplied by (white by default, reset each frame).
void setColor(Color tint);
Color color();

// --- colour tags --------------------------------------------------------------------------
struct TextRun {
  std::string text;
  Color color;
};
/// Splits tagged text into runs of one colour each; base is the colour outside any tag.
std::vector<TextRun> parseColorTags(const std::string& text, Color base);

}  // namespace host::gui
