#pragma once
// A line (or lines, split at "\n") of text drawn inside the entity's LayoutRect with the
// shipped font (assets/fonts/DejaVuSans.ttf, or its bold face).

#include <string>

#include "host/core/Codec.h"
#include "host/core/Component.h"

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

  static void describe(TypeBuilder<TextLabel>& t);
};

}  // namespace host

HOST_ENUM_NAMES(host::HAlign, {host::HAlign::Left, "left"}, {host::HAlign::Center, "center"},
                {host::HAlign::Right, "right"});
HOST_ENUM_NAMES(host::VAlign, {host::VAlign::Top, "top"}, {host::VAlign::Middle, "middle"},
                {host::VAlign::Bottom, "bottom"});
