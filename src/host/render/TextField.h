#pragma once
// A one-line text input on the entity's LayoutRect. Tapping it starts editing (typed text is
// appended, Backspace removes the last character, Enter or a tap elsewhere ends editing and
// runs onEndEdit). An empty field shows its placeholder.

#include <string>

#include "host/core/Codec.h"
#include "host/core/Component.h"

namespace host {

template <class T>
class TypeBuilder;

class TextField : public Component {
 public:
  std::string text;
  std::string placeholder;
  Color color{0.2f, 0.2f, 0.2f, 1};
  Color placeholderColor{0.5f, 0.5f, 0.5f, 1};
  Color backgroundColor{1, 1, 1, 1};
  int fontSize = 24;
  /// Most characters (UTF-8 code points) kept; 0 for no limit.
  int characterLimit = 0;
  bool interactable = true;
  Action onEndEdit;

  bool editing() const { return editing_; }
  void beginEdit();
  void endEdit();
  /// Appends typed text, up to characterLimit.
  void type(const std::string& utf8);
  /// Removes the last character.
  void backspace();

  void onDisable() override { editing_ = false; }
  static void describe(TypeBuilder<TextField>& t);

 private:
  bool editing_ = false;
};

}  // namespace host
