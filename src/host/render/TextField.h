#pragma once
// A one-line text input on the entity's LayoutRect. Tapping it, or the keys' focus landing on
// it, starts editing (typed text is appended, Backspace removes the last character). Return
// ends editing, runs onEndEdit and then onSubmit; a tap elsewhere or the focus moving away ends
// it with onEndEdit alone; Escape puts back the text it had when editing began. An empty field
// shows its placeholder.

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
  Action onSubmit;  // Return pressed while editing (after onEndEdit)

  bool editing() const { return editing_; }
  void beginEdit();
  void endEdit();
  /// Return: ends editing and runs onSubmit.
  void submit();
  /// Escape: the text goes back to what it was when editing began; onEndEdit does not run.
  void cancelEdit();
  /// Appends typed text, up to characterLimit.
  void type(const std::string& utf8);
  /// Removes the last character.
  void backspace();

  void onDisable() override { editing_ = false; }
  static void describe(TypeBuilder<TextField>& t);

 private:
  bool editing_ = false;
  std::string before_;  // the text when editing began
};

}  // namespace host
