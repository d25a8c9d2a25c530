#include "host/render/TextLabel.h"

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
      .field("verticalAlign", &TextLabel::verticalAlign, "top, middle or bottom");
  t.companion<LayoutRect>();
}

}  // namespace host
