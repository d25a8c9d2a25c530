#include "host/render/TextLabel.h"

#include "host/core/Registry.h"
#include "host/render/LayoutRect.h"

namespace host {

HOST_COMPONENT_NAMED(host::TextLabel, "TextLabel");

void TextLabel::describe(TypeBuilder<TextLabel>& t) {
  t.field("text", &TextLabel::text)
      .field("color", &TextLabel::color)
      .field("fontSize", &TextLabel::fontSize)
      .field("bold", &TextLabel::bold)
      .field("align", &TextLabel::align)
      .field("verticalAlign", &TextLabel::verticalAlign);
  t.companion<LayoutRect>();
}

}  // namespace host
