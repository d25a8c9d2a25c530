/*
 * Registers the label's fields and works out how large its text is on a given screen. scale gives
 * the growth factor, and pixelSize applies it to fontSize to get a whole number of pixels.
 */
#include "host/render/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "host/core/Registry.h"
#include "host/render/LayoutRect.h"

namespace host {

HOST_COMPONENT_NAMED(host::TextLabel, "TextLabel");

void TextLabel::describe(TypeBuilder<TextLabel>& t) {
  t.field("text", &TextLabel::text, "the text shown")
      .field("color", &TextLabel::color, "multiplies the drawable's own colour")
      .field("fontSize", &TextLabel::fontSize, "Pixels.")
      .field("bold", &TextLabel::bold, "bold face")
      .field("align", &TextLabel::align, "left, center or right")
      .field("verticalAlign", &TextLabel::verticalAlign, "top, middle or bottom")
      .field("outlineColor", &TextLabel::outlineColor, "ring around the letters, clear for none")
      .field("outlineWidth", &TextLabel::outlineWidth, "width of the ring, pixels (scaled like the font)")
      .field("shadowColor", &TextLabel::shadowColor, "drop shadow behind the text, clear for none")
      .field("shadowOffset", &TextLabel::shadowOffset, "how far right and down the shadow falls, pixels")
      .field("referenceSize", &TextLabel::referenceSize,
             "short side of the screen the pixel sizes are for (0: fixed pixels); the text scales with the screen");
  t.companion<LayoutRect>();
}

// With referenceSize 720, a short side of 1080 gives 1.5. The negated comparisons also catch NaN,
// so the division only happens with two positive numbers.
float TextLabel::scale(float screenShortSide) const {
  if (!(referenceSize > 0) || !(screenShortSide > 0)) return 1;
  return screenShortSide / referenceSize;
}

// Rounds to the nearest pixel, halves away from zero: fontSize 25 at scale 1.5 is 37.5 and gives
// 38. The result is at least 1, even for a fontSize of zero or a tiny screen.
int TextLabel::pixelSize(float screenShortSide) const {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale(screenShortSide))));
}

}  // namespace host
