// Key names, the standard mapping and the "input" section of project.json.

#include "host/input/InputMapping.h"

#include <SDL.h>

#include <charconv>

#include "host/core/Json.h"
#include "host/core/Project.h"
#include "host/core/Registry.h"
#include "host/input/Input.h"

namespace host {

// --- key names ------------------------------------------------------------------------------

static_assert(Key::PadStart == Key::padButton(SDL_CONTROLLER_BUTTON_START));
// The header writes Back as a plain number because it does not include SDL, so the build stops
// here if SDL's value ever differs.
static_assert(Key::Back == SDLK_AC_BACK);

// The two prefixes are tried first and whatever is left goes to SDL's own key names. A bare "Pad:"
// or "Code:" is too short for its branch and also ends up in SDL's lookup.
std::optional<int> Key::fromName(std::string_view name) {
  if (name.size() > 4 && name.substr(0, 4) == "Pad:") {
    // SDL wants a null-terminated string, which a string_view does not promise, hence the copy
    // here and before the key lookup.
    std::string button(name.substr(4));
    SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(button.c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
    // "Pad:start" is SDL button 6 and comes out as 0x20000000 + 6, which is PadStart.
    return padButton(b);
  }
  if (name.size() > 5 && name.substr(0, 5) == "Code:") {  // a key SDL has no name for
    int code = 0;
    auto [p, ec] = std::from_chars(name.data() + 5, name.data() + name.size(), code);
    // The number must run to the end of the name and be above zero: "Code:12x", "Code:" followed
    // by letters and "Code:0" are all refused, as is a value too large for an int.
    if (ec != std::errc() || p != name.data() + name.size() || code <= 0) return std::nullopt;
    return code;
  }
  std::string n(name);
  SDL_Keycode k = SDL_GetKeyFromName(n.c_str());
  if (k == SDLK_UNKNOWN) return std::nullopt;
  return static_cast<int>(k);
}

std::string Key::name(int code) {
  if (isPadButton(code)) {
    const char* s = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(code - kPadBase));
    return std::string("Pad:") + (s ? s : "?");
  }
  const char* s = SDL_GetKeyName(static_cast<SDL_Keycode>(code));
  std::string n = s ? s : "";
  // Names that would not read back as this key (none, or one SDL maps elsewhere) go by number.
  if (n.empty() || fromName(n) != code) return "Code:" + std::to_string(code);
  return n;
}

// --- the mapping ----------------------------------------------------------------------------

std::vector<AxisMapping> InputMapping::standardAxes() {
  // Dead zone, sensitivity, gravity and snap are left at the struct's defaults, so both standard
  // axes respond alike.
  AxisMapping h;
  h.name = "Horizontal";
  h.negativeKeys = {Key::Left, Key::A};
  h.positiveKeys = {Key::Right, Key::D};
  h.negativePadButtons = {Key::padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT)};
  h.positivePadButtons = {Key::padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)};
  h.padAxis = SDL_CONTROLLER_AXIS_LEFTX;
  AxisMapping v;
  v.name = "Vertical";
  v.negativeKeys = {Key::Down, Key::S};
  v.positiveKeys = {Key::Up, Key::W};
  v.negativePadButtons = {Key::padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN)};
  v.positivePadButtons = {Key::padButton(SDL_CONTROLLER_BUTTON_DPAD_UP)};
  v.padAxis = SDL_CONTROLLER_AXIS_LEFTY;
  v.invertPadAxis = true;
  return {h, v};
}

std::vector<ButtonMapping> InputMapping::standardButtons() {
  // The members are filled in order: name, keys, gamepad buttons. Key::Back belongs with the keys
  // since it is an SDL key code, while PadStart is a gamepad code.
  return {ButtonMapping{"Jump", {Key::Space}, {Key::padButton(SDL_CONTROLLER_BUTTON_A)}},
          ButtonMapping{"Grab", {Key::E}, {Key::padButton(SDL_CONTROLLER_BUTTON_X)}},
          ButtonMapping{"Pause", {Key::Escape, Key::P, Key::Back}, {Key::PadStart}}};
}

namespace {

/// Key codes written as key names ("Left", "A"), or gamepad buttons as the controller names them
/// ("dpleft", "a"), in lists.
template <bool Pad>
struct KeyNamesCodec {
  static const char* kind() { return Pad ? "list of gamepad button names" : "list of key names"; }
  static void read(const Json& v, std::vector<int>& out, LoadContext& ctx) {
    if (!v.is_array()) wrongKind(v, "a list of names");
    // The list may already hold the standard codes; without this the names from the file would be
    // added to them. An empty list in the file therefore leaves nothing bound.
    out.clear();
    for (const Json& n : v) {
      if (!n.is_string()) wrongKind(n, "a name");
      std::string name = n.get<std::string>();
      // Gamepad names are written without their prefix in project.json, so "dpleft" is looked up
      // as "Pad:dpleft" and stored as kPadBase + 13.
      auto code = Key::fromName(Pad ? "Pad:" + name : name);
      if (!code) ctx.fail(std::string("unknown ") + (Pad ? "gamepad button '" : "key '") + name + "'");
      // Reading the code here relies on fail() not returning when the name was unknown.
      out.push_back(*code);
    }
  }
  static void write(const std::vector<int>& codes, Json& out) {
    out = Json::array();
    // Cuts off the four characters of "Pad:" that read() puts back. Codes in a gamepad list must
    // satisfy isPadButton, or the cut would take part of a key's name.
    for (int c : codes) out.push_back(Pad ? Key::name(c).substr(4) : Key::name(c));
  }
};

/// A gamepad axis by the controller's name ("leftx"); none is -1, written null.
struct PadAxisCodec {
  static const char* kind() { return "gamepad axis name"; }
  static void read(const Json& v, int& out, LoadContext& ctx) {
    if (!v.is_string()) wrongKind(v, "a gamepad axis name");
    SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(v.get<std::string>().c_str());
    if (a == SDL_CONTROLLER_AXIS_INVALID) ctx.fail("unknown gamepad axis '" + v.get<std::string>() + "'");
    out = a;
  }
  static void write(int axis, Json& out) {
    // A negative axis is sorted out before SDL is asked. No axis and an axis SDL has no name for
    // both end as null.
    const char* s = axis < 0 ? nullptr : SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(axis));
    out = s ? Json(s) : Json(nullptr);
  }
};

/// Names must be given, and each once.
template <class Mapping>
void checkNames(const std::vector<Mapping>& list, const Project& project, const char* where, const char* what) {
  for (size_t i = 0; i < list.size(); ++i) {
    // Builds the full place of the entry, such as input.axes[1].name, and throws, so the first
    // problem found ends the check.
    auto bad = [&](const std::string& problem) {
      throw LoadError((project.assets / "project.json").string() + ": input." + where + "[" + std::to_string(i) +
                      "].name: " + problem);
    };
    if (list[i].name.empty()) bad(std::string("expected the ") + what + " name, got an empty string");
    // Only earlier entries are compared, so the later one of a pair is reported: "Jump" at 0 and 3
    // is blamed on buttons[3].
    for (size_t j = 0; j < i; ++j)
      if (list[j].name == list[i].name) bad(std::string(what) + " '" + list[i].name + "' is mapped twice");
  }
}

}  // namespace

HOST_PROJECT_SECTION(InputMapping, "input", "the axes and buttons game code reads (docs/input.md)");

void InputMapping::describe(TypeBuilder<InputMapping>& t) {
  t.field("axes", &InputMapping::axes, "the axes game code reads by name (-1 to 1)");
  t.field("buttons", &InputMapping::buttons, "the buttons game code reads by name");
}

InputMapping InputMapping::read(const Project& project) {
  // The names are checked once the whole section is read, since a duplicate shows only in the
  // finished list. A list the section leaves out is checked in its standard form.
  InputMapping m = readProjectSection<InputMapping>(project, "input");
  checkNames(m.axes, project, "axes", "axis");
  checkNames(m.buttons, project, "buttons", "button");
  return m;
}

void AxisMapping::describe(TypeBuilder<AxisMapping>& t) {
  t.field("name", &AxisMapping::name, "the name game code reads the axis by").required();
  // Codes are held as ints but written as names, so these lists go through a codec; its flag must
  // be true for gamepad lists and false for keys.
  t.fieldAs<KeyNamesCodec<false>>("negative", &AxisMapping::negativeKeys, "keys that push it to -1");
  t.fieldAs<KeyNamesCodec<false>>("positive", &AxisMapping::positiveKeys, "keys that push it to +1");
  t.fieldAs<KeyNamesCodec<true>>("padNegative", &AxisMapping::negativePadButtons, "gamepad buttons that push it to -1");
  t.fieldAs<KeyNamesCodec<true>>("padPositive", &AxisMapping::positivePadButtons, "gamepad buttons that push it to +1");
  t.fieldAs<PadAxisCodec>("padAxis", &AxisMapping::padAxis,
                          "the gamepad stick axis that feeds it, when no key is held");
  t.field("invertPadAxis", &AxisMapping::invertPadAxis, "the stick's value is turned around (sticks report up as -1)");
  // The range ends below 1, so a fully pushed stick still gets past the largest dead zone.
  t.field("deadZone", &AxisMapping::deadZone, "stick values below this read as 0", Range{0, 0.99});
  t.field("sensitivity", &AxisMapping::sensitivity, "units a second the smoothed value moves toward the held one",
          Range{0, 1e6});
  t.field("gravity", &AxisMapping::gravity, "units a second it falls back to 0 when nothing is held", Range{0, 1e6});
  t.field("snap", &AxisMapping::snap, "a reversal jumps to 0 first");
}

void ButtonMapping::describe(TypeBuilder<ButtonMapping>& t) {
  t.field("name", &ButtonMapping::name, "the name game code reads the button by").required();
  t.fieldAs<KeyNamesCodec<false>>("keys", &ButtonMapping::keys, "keys that press it");
  t.fieldAs<KeyNamesCodec<true>>("pad", &ButtonMapping::padButtons, "gamepad buttons that press it");
}

}  // namespace host
