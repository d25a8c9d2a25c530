#pragma once
// A line (or lines, split at "\n") of text drawn inside the entity's LayoutRect with the
// shipped font (assets/fonts/DejaVuSans.ttf, or its bold face). Its outline and drop shadow
// are drawn from the same text, so they always say what the label says; with a reference
// height the text grows and shrinks with the screen, as the pictures in anchored rectangles do.

#include <string>

#include "host/core/Codec.h"
#include "host/core/Component.h"
#include "host/core/Math.h"

namespace host {

template <class T>
class TypeBuilder;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class TextLabel : public Component {
 public:
  std::string text;
  Color color;
  /// Pixels.
  int fontSize = 24;
  bool bold = false;
  HAlign align = HAlign::Left;
  VAlign verticalAlign = VAlign::Middle;
  /// A ring of this colour around every letter (clear for none), outlineWidth pixels wide.
  Color outlineColor = Color::clear();
  float outlineWidth = 0;
  /// A copy of the text in this colour behind it (clear for none), shadowOffset pixels right
  /// and down.
  Color shadowColor = Color::clear();
  Vec2 shadowOffset{2, 3};
  /// 0: font size, outline and shadow are pixels. Otherwise they are pixels on a screen whose
  /// short side is this long, and scale with the screen (its short side, so a phone turned
  /// upright keeps the size it had held sideways).
  float referenceSize = 0;

  /// The font size in pixels on a screen whose short side is `screenShortSide` pixels.
  int pixelSize(float screenShortSide) const;
  /// How much the pixel measures grow on that screen (1 without a reference height).
  float scale(float screenShortSide) const;

  static void describe(TypeBuilder<TextLabel>& t);
};

}  // namespace host

HOST_ENUM_NAMES(host::HAlign, {host::HAlign::Left, "left"}, {host::HAlign::Center, "center"},
                {host::HAlign::Right, "right"});
HOST_ENUM_NAMES(host::VAlign, {host::VAlign::Top, "top"}, {host::VAlign::Middle, "middle"},
                {host::VAlign::Bottom, "bottom"});
