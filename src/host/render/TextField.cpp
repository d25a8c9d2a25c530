/*
 * Tracks one edit session on a text and changes that text by whole UTF-8 characters. beginEdit
 * saves a copy; endEdit, submit and cancelEdit close the session and do nothing when none is open.
 * submit goes through endEdit, while cancelEdit bypasses it and so runs no callback.
 */
#include "host/render/TextField.h"

#include "host/core/Registry.h"
#include "host/render/LayoutRect.h"

namespace host {

HOST_COMPONENT_NAMED(host::TextField, "TextField");

void TextField::describe(TypeBuilder<TextField>& t) {
  t.field("text", &TextField::text, "the text typed")
      .field("placeholder", &TextField::placeholder, "shown while empty")
      .field("color", &TextField::color, "multiplies the drawable's own colour")
      .field("placeholderColor", &TextField::placeholderColor, "colour of the placeholder")
      .field("backgroundColor", &TextField::backgroundColor, "box colour")
      .field("fontSize", &TextField::fontSize, "pixels at the reference screen size")
      .field("characterLimit", &TextField::characterLimit, "Most characters (UTF-8 code points) kept; 0 for no limit.")
      .field("interactable", &TextField::interactable, "takes focus and typing")
      .field("onEndEdit", &TextField::onEndEdit, "called when editing ends")
      .field("onSubmit", &TextField::onSubmit, "called when Return ends editing, after onEndEdit");
  t.companion<LayoutRect>();
}

namespace {
// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "aé" is 61 C3 A9, three
// bytes, and gives 2.
size_t codePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

void TextField::beginEdit() {
  // Returning while already editing keeps before_ from being overwritten with half-typed text.
  if (editing_ || !interactable || !activeAndEnabled()) return;
  editing_ = true;
  before_ = text;
}

void TextField::submit() {
  if (!editing_) return;
  endEdit();
  onSubmit();
}

void TextField::cancelEdit() {
  if (!editing_) return;
  editing_ = false;
  text = before_;
}

void TextField::endEdit() {
  if (!editing_) return;
  // Cleared before the callback, so a handler sees editing() false and calling endEdit from it
  // does not run it again.
  editing_ = false;
  onEndEdit();
}

void TextField::type(const std::string& utf8) {
  // Whole code points only, so a limit never cuts a character in half.
  size_t i = 0;
  while (i < utf8.size()) {
    size_t len = 1;
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    if (i + len > utf8.size()) break;
    if (characterLimit > 0 && codePoints(text) >= static_cast<size_t>(characterLimit)) break;
    // Control characters such as newline are skipped, yet i still moves past them.
    if (c >= 0x20) text.append(utf8, i, len);
    i += len;
  }
}

void TextField::backspace() {
  if (text.empty()) return;
  // Steps back over continuation bytes to the lead byte: for 61 C3 A9, i goes from 2 to 1 and "a"
  // remains.
  size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  text.erase(i);
}

}  // namespace host
