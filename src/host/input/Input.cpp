#include "host/input/Input.h"

#include "host/core/Fault.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/core/Registry.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace host {

namespace fs = std::filesystem;

// --- key names ------------------------------------------------------------------------------

static_assert(Key::PadStart == Key::padButton(SDL_CONTROLLER_BUTTON_START));
static_assert(Key::Back == SDLK_AC_BACK);

std::optional<int> Key::fromName(std::string_view name) {
  if (name.size() > 4 && name.substr(0, 4) == "Pad:") {
    std::string button(name.substr(4));
    SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(button.c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
    return padButton(b);
  }
  if (name.size() > 5 && name.substr(0, 5) == "Code:") {  // a key SDL has no name for
    int code = 0;
    auto [p, ec] = std::from_chars(name.data() + 5, name.data() + name.size(), code);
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

// --- scripts --------------------------------------------------------------------------------

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string_view firstWord(std::string_view& rest) {
  rest = trim(rest);
  size_t end = rest.find_first_of(" \t");
  std::string_view w = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : trim(rest.substr(end));
  return w;
}

bool parseFloat(std::string_view s, float& out) {
#if defined(__cpp_lib_to_chars)
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
#else
  // A standard library without from_chars for floats (the browser build's): strtof, held to the
  // same plain decimal form (no sign '+', no spaces, no hexadecimal). The game never changes the
  // C locale, so the decimal point is '.'.
  if (s.empty() || s.front() == '+' || s.find_first_of(" \t\n\rxX") != std::string_view::npos) return false;
  const std::string text(s);
  char* end = nullptr;
  errno = 0;
  out = std::strtof(text.c_str(), &end);
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
#endif
}

std::string formatFloat(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

}  // namespace

InputScript InputScript::parse(std::string_view text, const std::string& source) {
  InputScript script;
  int lineNo = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++lineNo;
    auto bad = [&](const std::string& why) -> LoadError {
      return LoadError(source + ":" + std::to_string(lineNo) + ": " + why + " in '" + std::string(trim(line)) + "'");
    };
    std::string_view rest = trim(line);
    if (rest.empty() || rest.front() == '#') continue;

    ScriptEvent e;
    std::string_view frame = firstWord(rest);
    auto [p, ec] = std::from_chars(frame.data(), frame.data() + frame.size(), e.frame);
    if (ec != std::errc() || p != frame.data() + frame.size())
      throw bad("expected a frame number first");
    if (rest.empty()) throw bad("expected +KEY, -KEY, click ENTITY, type TEXT or dt SECONDS after the frame");

    auto point = [&](std::string_view args) {
      std::string_view x = firstWord(args), y = firstWord(args);
      if (!parseFloat(x, e.point.x) || !parseFloat(y, e.point.y) || !args.empty())
        throw bad("expected the pointer's X Y in pixels");
    };
    auto touch = [&](std::string_view args) {
      std::string_view id = trim(firstWord(args));
      auto [q, ec2] = std::from_chars(id.data(), id.data() + id.size(), e.finger);
      if (id.empty() || ec2 != std::errc() || q != id.data() + id.size()) throw bad("expected the finger's number, then X Y");
      point(args);
    };
    if (rest.front() == '+' || rest.front() == '-') {
      const bool press = rest.front() == '+';
      std::string_view keyName = trim(rest.substr(1));
      if (keyName.substr(0, 7) == "Pointer") {
        e.kind = press ? ScriptEvent::Kind::PointerDown : ScriptEvent::Kind::PointerUp;
        point(keyName.substr(7));
      } else if (keyName.substr(0, 5) == "Touch") {
        e.kind = press ? ScriptEvent::Kind::TouchDown : ScriptEvent::Kind::TouchUp;
        touch(keyName.substr(5));
      } else {
        auto code = Key::fromName(keyName);
        if (!code) throw bad("unknown key '" + std::string(keyName) + "' (docs/input.md lists the names)");
        e.kind = press ? ScriptEvent::Kind::Press : ScriptEvent::Kind::Release;
        e.key = *code;
      }
    } else {
      std::string_view word = firstWord(rest);
      if (word == "click") {
        if (rest.empty()) throw bad("click needs the name of an entity");
        e.kind = ScriptEvent::Kind::Click;
        e.entity = std::string(rest);
      } else if (word == "type") {
        if (rest.empty()) throw bad("type needs the text to type");
        e.kind = ScriptEvent::Kind::Text;
        e.entity = std::string(rest);
      } else if (word == "dt") {
        if (!parseFloat(rest, e.value) || !(e.value >= kMinFrameTime && e.value <= kMaxFrameTime))
          throw bad("dt needs seconds from 0.0001 to 1");
        e.kind = ScriptEvent::Kind::Delta;
      } else if (word == "size") {
        // WxH in pixels, as --window takes it.
        size_t x = rest.find('x');
        int w = 0, h = 0;
        auto whole = [](std::string_view v, int& out) {
          auto [q, ec2] = std::from_chars(v.data(), v.data() + v.size(), out);
          return !v.empty() && ec2 == std::errc() && q == v.data() + v.size() && out >= 1 && out <= 8192;
        };
        if (x == std::string_view::npos || !whole(rest.substr(0, x), w) || !whole(rest.substr(x + 1), h))
          throw bad("size needs WIDTHxHEIGHT in pixels, each 1 to 8192");
        e.kind = ScriptEvent::Kind::ScreenSize;
        e.point = Vec2(static_cast<float>(w), static_cast<float>(h));
      } else if (word == "Pointer") {
        e.kind = ScriptEvent::Kind::PointerMove;
        point(rest);
      } else if (word == "Touch") {
        e.kind = ScriptEvent::Kind::TouchMove;
        touch(rest);
      } else if (word.substr(0, 4) == "Pad:") {
        std::string axis(word.substr(4));
        SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(axis.c_str());
        if (a == SDL_CONTROLLER_AXIS_INVALID) throw bad("unknown gamepad axis '" + axis + "'");
        if (!parseFloat(rest, e.value) || e.value < -1 || e.value > 1) throw bad("a gamepad axis needs a value from -1 to 1");
        e.kind = ScriptEvent::Kind::PadAxis;
        e.key = a;
      } else {
        throw bad("expected +KEY, -KEY, click ENTITY, type TEXT or dt SECONDS after the frame");
      }
    }
    script.events.push_back(std::move(e));
  }
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return script;
}

InputScript InputScript::load(const fs::path& file) {
  // Opened without waiting (a pipe would block here until a writer came), then only a plain file
  // of a bounded size is read: a device such as /dev/zero never ends, a folder reads as nothing.
  const std::string name = file.string();
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw LoadError(name + ": cannot read the input script (" + std::strerror(errno) + ")");
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw LoadError(name + ": the input script is not a file (a folder, a pipe or a device)");
  }
  if (st.st_size > kMaxScriptBytes) {
    ::close(fd);
    throw LoadError(name + ": the input script is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB");
  }
  std::string text;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string why = std::strerror(errno);
      ::close(fd);
      throw LoadError(name + ": cannot read the input script (" + why + ")");
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (text.size() > static_cast<size_t>(kMaxScriptBytes)) {  // it grew while we read
      ::close(fd);
      throw LoadError(name + ": the input script is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB");
    }
  }
  ::close(fd);
  return parse(text, name);
}

// --- the mapping ----------------------------------------------------------------------------

namespace {

std::vector<AxisMapping> defaultAxes() {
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

std::vector<ButtonMapping> defaultButtons() {
  return {ButtonMapping{"Jump", {Key::Space}, {Key::padButton(SDL_CONTROLLER_BUTTON_A)}},
          ButtonMapping{"Grab", {Key::E}, {Key::padButton(SDL_CONTROLLER_BUTTON_X)}}};
}

/// Key codes written as key names ("Left", "A"), or gamepad buttons as the controller names them
/// ("dpleft", "a"), in lists.
template <bool Pad>
struct KeyNamesCodec {
  static const char* kind() { return Pad ? "list of gamepad button names" : "list of key names"; }
  static void read(const Json& v, std::vector<int>& out, LoadContext& ctx) {
    if (!v.is_array()) wrongKind(v, "a list of names");
    out.clear();
    for (const Json& n : v) {
      if (!n.is_string()) wrongKind(n, "a name");
      std::string name = n.get<std::string>();
      auto code = Key::fromName(Pad ? "Pad:" + name : name);
      if (!code) ctx.fail(std::string("unknown ") + (Pad ? "gamepad button '" : "key '") + name + "'");
      out.push_back(*code);
    }
  }
  static Json write(const std::vector<int>& codes) {
    Json a = Json::array();
    for (int c : codes) a.push_back(Pad ? Key::name(c).substr(4) : Key::name(c));
    return a;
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
  static Json write(int axis) {
    const char* s = axis < 0 ? nullptr : SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(axis));
    return s ? Json(s) : Json(nullptr);
  }
};

/// "input" of project.json; a list given replaces the default one whole.
struct InputSettings {
  std::vector<AxisMapping> axes = defaultAxes();
  std::vector<ButtonMapping> buttons = defaultButtons();
  static void describe(TypeBuilder<InputSettings>& t) {
    t.field("axes", &InputSettings::axes, "the axes game code reads by name (-1 to 1)");
    t.field("buttons", &InputSettings::buttons, "the buttons game code reads by name");
  }
};

/// Names must be given, and each once.
template <class Mapping>
void checkNames(const std::vector<Mapping>& list, const Project& project, const char* where, const char* what) {
  for (size_t i = 0; i < list.size(); ++i) {
    auto bad = [&](const std::string& problem) {
      throw LoadError((project.assets / "project.json").string() + ": input." + where + "[" + std::to_string(i) +
                      "].name: " + problem);
    };
    if (list[i].name.empty()) bad(std::string("expected the ") + what + " name, got an empty string");
    for (size_t j = 0; j < i; ++j)
      if (list[j].name == list[i].name) bad(std::string(what) + " '" + list[i].name + "' is mapped twice");
  }
}

}  // namespace

HOST_PROJECT_SECTION(InputSettings, "input", "the axes and buttons game code reads (docs/input.md)");

void AxisMapping::describe(TypeBuilder<AxisMapping>& t) {
  t.field("name", &AxisMapping::name, "the name game code reads the axis by").required();
  t.fieldAs<KeyNamesCodec<false>>("negative", &AxisMapping::negativeKeys, "keys that push it to -1");
  t.fieldAs<KeyNamesCodec<false>>("positive", &AxisMapping::positiveKeys, "keys that push it to +1");
  t.fieldAs<KeyNamesCodec<true>>("padNegative", &AxisMapping::negativePadButtons, "gamepad buttons that push it to -1");
  t.fieldAs<KeyNamesCodec<true>>("padPositive", &AxisMapping::positivePadButtons, "gamepad buttons that push it to +1");
  t.fieldAs<PadAxisCodec>("padAxis", &AxisMapping::padAxis, "the gamepad stick axis that feeds it, when no key is held");
  t.field("invertPadAxis", &AxisMapping::invertPadAxis, "the stick's value is turned around (sticks report up as -1)");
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

struct Input::Pad {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;
};

Input::Input() : axes_(defaultAxes()), buttons_(defaultButtons()) {
  smoothed_.assign(axes_.size(), 0);
  raw_.assign(axes_.size(), 0);
  madeAxes_ = axes_;
  madeButtons_ = buttons_;
}

AxisMapping* Input::axisMapping(std::string_view name) {
  for (AxisMapping& a : axes_)
    if (a.name == name) return &a;
  return nullptr;
}

ButtonMapping* Input::buttonMapping(std::string_view name) {
  for (ButtonMapping& b : buttons_)
    if (b.name == name) return &b;
  return nullptr;
}

void Input::restoreMapping() {
  axes_ = madeAxes_;
  buttons_ = madeButtons_;
}

std::optional<int> Input::firstKeyDown() const {
  if (downOrder_.empty()) return std::nullopt;
  return downOrder_.front();
}

Input::Input(const Project& project, bool devices) : Input() {
  InputSettings settings = readProjectSection<InputSettings>(project, "input");
  checkNames(settings.axes, project, "axes", "axis");
  checkNames(settings.buttons, project, "buttons", "button");
  axes_ = std::move(settings.axes);
  buttons_ = std::move(settings.buttons);
  smoothed_.assign(axes_.size(), 0);
  raw_.assign(axes_.size(), 0);
  madeAxes_ = axes_;
  madeButtons_ = buttons_;

  if (devices) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
      devices_ = true;
      // Gamepads already plugged in arrive as "device added" events too.
    } else {
      Log::warning(std::string("input: no gamepad support (") + SDL_GetError() + ")");
    }
  }
}

Input::~Input() {
  // When the window went first and shut SDL down, the gamepads are closed already.
  if (!devices_ || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  for (auto& p : pads_) SDL_GameControllerClose(p->controller);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// --- reading ---------------------------------------------------------------------------------

const AxisMapping& Input::axisNamed(std::string_view name) const {
  for (const AxisMapping& a : axes_)
    if (a.name == name) return a;
  fault("input axis '" + std::string(name) + "' is not mapped in project.json");
}

const ButtonMapping& Input::buttonNamed(std::string_view name) const {
  for (const ButtonMapping& b : buttons_)
    if (b.name == name) return b;
  fault("input button '" + std::string(name) + "' is not mapped in project.json");
}

float Input::axis(std::string_view name) const { return smoothed_[&axisNamed(name) - axes_.data()]; }
float Input::axisRaw(std::string_view name) const { return raw_[&axisNamed(name) - axes_.data()]; }

bool Input::keyDown(int code) const { return down_.count(code) > 0; }
bool Input::key(int code) const { return held_.count(code) > 0 || down_.count(code) > 0; }
bool Input::keyUp(int code) const { return up_.count(code) > 0; }

bool Input::buttonDown(std::string_view name) const {
  const ButtonMapping& b = buttonNamed(name);
  auto any = [&](const std::vector<int>& codes) {
    return std::any_of(codes.begin(), codes.end(), [&](int c) { return keyDown(c); });
  };
  return any(b.keys) || any(b.padButtons);
}
bool Input::button(std::string_view name) const {
  const ButtonMapping& b = buttonNamed(name);
  auto any = [&](const std::vector<int>& codes) {
    return std::any_of(codes.begin(), codes.end(), [&](int c) { return key(c); });
  };
  return any(b.keys) || any(b.padButtons);
}
bool Input::buttonUp(std::string_view name) const {
  const ButtonMapping& b = buttonNamed(name);
  auto any = [&](const std::vector<int>& codes) {
    return std::any_of(codes.begin(), codes.end(), [&](int c) { return keyUp(c); });
  };
  // Up only when the button as a whole was let go: not while another of its keys is still held.
  auto held = [&](const std::vector<int>& codes) {
    return std::any_of(codes.begin(), codes.end(), [&](int c) { return held_.count(c) > 0; });
  };
  return (any(b.keys) || any(b.padButtons)) && !held(b.keys) && !held(b.padButtons);
}

float Input::rawValue(const AxisMapping& a, bool& analog) const {
  analog = false;
  auto held = [&](const std::vector<int>& codes) {
    return std::any_of(codes.begin(), codes.end(), [&](int c) { return key(c); });
  };
  const bool neg = held(a.negativeKeys) || held(a.negativePadButtons);
  const bool pos = held(a.positiveKeys) || held(a.positivePadButtons);
  if (neg || pos) return static_cast<float>(pos) - static_cast<float>(neg);
  if (a.padAxis >= 0) {
    auto it = padAxes_.find(a.padAxis);
    if (it != padAxes_.end()) {
      float v = a.invertPadAxis ? -it->second : it->second;
      if (std::fabs(v) < a.deadZone) return 0;
      analog = true;
      // Rescaled past the dead zone, so the stick still reaches every value from 0 to 1.
      return std::copysign((std::fabs(v) - a.deadZone) / (1 - a.deadZone), v);
    }
  }
  return 0;
}

// --- feeding ---------------------------------------------------------------------------------

void Input::press(int code) { pending_.push_back(ScriptEvent{0, ScriptEvent::Kind::Press, code, {}, 0, {}}); }
void Input::release(int code) { pending_.push_back(ScriptEvent{0, ScriptEvent::Kind::Release, code, {}, 0, {}}); }
void Input::click(const std::string& entity) {
  pending_.push_back(ScriptEvent{0, ScriptEvent::Kind::Click, 0, entity, 0, {}});
}

void Input::handleEvent(const SDL_Event& ev) {
  ScriptEvent e;
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (ev.key.repeat) return;
      e.kind = ev.type == SDL_KEYDOWN ? ScriptEvent::Kind::Press : ScriptEvent::Kind::Release;
      e.key = ev.key.keysym.sym;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      e.kind = ev.type == SDL_CONTROLLERBUTTONDOWN ? ScriptEvent::Kind::Press : ScriptEvent::Kind::Release;
      e.key = Key::padButton(ev.cbutton.button);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      e.kind = ScriptEvent::Kind::PadAxis;
      e.key = ev.caxis.axis;
      e.value = std::clamp(static_cast<float>(ev.caxis.value) / 32767.0f, -1.0f, 1.0f);
      // Only the last value of an axis within a frame matters.
      for (auto& p : pending_)
        if (p.kind == ScriptEvent::Kind::PadAxis && p.key == e.key) {
          p.value = e.value;
          return;
        }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      if (!devices_) return;
      if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) {
        auto pad = std::make_unique<Pad>();
        pad->controller = c;
        pad->id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        for (auto& p : pads_)
          if (p->id == pad->id) {  // already open
            SDL_GameControllerClose(c);
            return;
          }
        const char* name = SDL_GameControllerName(c);
        Log::info(std::string("input: gamepad connected: ") + (name ? name : "unnamed"));
        pads_.push_back(std::move(pad));
      }
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      for (size_t i = 0; i < pads_.size(); ++i)
        if (pads_[i]->id == ev.cdevice.which) {
          SDL_GameControllerClose(pads_[i]->controller);
          pads_.erase(pads_.begin() + static_cast<std::ptrdiff_t>(i));
          Log::info("input: gamepad disconnected");
          // Nothing stays held on a pad that is gone.
          if (pads_.empty()) {
            for (int c : std::vector<int>(held_.begin(), held_.end()))
              if (Key::isPadButton(c)) release(c);
            for (auto [axis, v] : padAxes_)
              pending_.push_back(ScriptEvent{0, ScriptEvent::Kind::PadAxis, axis, {}, 0, {}});
          }
          break;
        }
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also turns fingers into mouse events; fingers are read as fingers below.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
      e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? ScriptEvent::Kind::PointerDown : ScriptEvent::Kind::PointerUp;
      e.point = Vec2(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
      e.kind = ScriptEvent::Kind::PointerMove;
      e.point = Vec2(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
      if (!pending_.empty() && pending_.back().kind == ScriptEvent::Kind::PointerMove) {
        pending_.back().point = e.point;
        return;
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Fingers come in 0..1 of the window; widgets work in pixels.
      int w = 1, h = 1;
      if (SDL_Window* win = SDL_GetWindowFromID(ev.tfinger.windowID)) SDL_GetWindowSize(win, &w, &h);
      else if (SDL_Window* focus = SDL_GetMouseFocus()) SDL_GetWindowSize(focus, &w, &h);
      e.kind = ev.type == SDL_FINGERDOWN ? ScriptEvent::Kind::TouchDown
               : ev.type == SDL_FINGERUP ? ScriptEvent::Kind::TouchUp
                                         : ScriptEvent::Kind::TouchMove;
      e.finger = static_cast<std::int64_t>(ev.tfinger.fingerId);
      e.point = Vec2(ev.tfinger.x * static_cast<float>(w), ev.tfinger.y * static_cast<float>(h));
      if (e.kind == ScriptEvent::Kind::TouchMove && !pending_.empty() && pending_.back().kind == e.kind &&
          pending_.back().finger == e.finger) {
        pending_.back().point = e.point;
        return;
      }
      break;
    }
    case SDL_WINDOWEVENT:
      // A window that loses focus never hears the releases: let everything go.
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        std::set<int> keys;  // held, or pressed since the last frame
        for (int c : held_)
          if (!Key::isPadButton(c)) keys.insert(c);
        for (const ScriptEvent& p : pending_)
          if (p.kind == ScriptEvent::Kind::Press && !Key::isPadButton(p.key)) keys.insert(p.key);
        for (int c : keys) release(c);
        focusLostPending_ = true;
      }
      return;
    default:
      return;
  }
  pending_.push_back(std::move(e));
}

void Input::setScript(InputScript script) {
  script_ = std::move(script);
  scriptNext_ = 0;
  scriptedDeltas_.clear();
  for (const ScriptEvent& e : script_.events)
    if (e.kind == ScriptEvent::Kind::Delta)
      scriptedDeltas_[e.frame] = e.value;
    else if (e.kind == ScriptEvent::Kind::ScreenSize)
      scriptedSizes_[e.frame] = {static_cast<int>(e.point.x), static_cast<int>(e.point.y)};
}

std::optional<std::pair<int, int>> Input::scriptedScreenSize(std::uint64_t frame) const {
  auto it = scriptedSizes_.find(frame);
  if (it == scriptedSizes_.end()) return std::nullopt;
  return it->second;
}

std::optional<float> Input::scriptedDelta(std::uint64_t frame) const {
  auto it = scriptedDeltas_.upper_bound(frame);
  if (it == scriptedDeltas_.begin()) return std::nullopt;
  return std::prev(it)->second;
}

void Input::startRecording(const fs::path& file) {
  // Only a plain file (or a new one): a device would swallow the recording or never take it.
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  if (!ec && fs::exists(st) && st.type() != fs::file_type::regular)
    throw LoadError(file.string() + ": the input recording must go to a file, not a folder, a pipe or a device");
  auto out = std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::trunc);
  if (!*out) throw LoadError(file.string() + ": cannot write the input recording");
  *out << "# skokan input recording: FRAME +KEY, FRAME -KEY, FRAME click ENTITY, FRAME dt SECONDS\n";
  recording_ = std::move(out);
  recordingPath_ = file;
  recordedDelta_ = -1;
  recordingFailed_ = false;
}

std::string Input::finishRecording() {
  if (!recording_) return {};
  recording_->flush();
  recording_->close();
  if (!*recording_) recordingFailed_ = true;
  recording_.reset();
  if (!recordingFailed_) return {};
  return recordingPath_.string() + ": the input recording could not be written whole (a full disk?)";
}

void Input::record(const ScriptEvent& e) {
  if (!recording_) return;
  std::string line = std::to_string(e.frame) + " ";
  switch (e.kind) {
    case ScriptEvent::Kind::Press: line += "+" + Key::name(e.key); break;
    case ScriptEvent::Kind::Release: line += "-" + Key::name(e.key); break;
    case ScriptEvent::Kind::Click: line += "click " + e.entity; break;
    case ScriptEvent::Kind::Text: line += "type " + e.entity; break;
    case ScriptEvent::Kind::Delta: line += "dt " + formatFloat(e.value); break;
    case ScriptEvent::Kind::ScreenSize:
      line += "size " + std::to_string(static_cast<int>(e.point.x)) + "x" + std::to_string(static_cast<int>(e.point.y));
      break;
    case ScriptEvent::Kind::PointerDown: line += "+Pointer " + formatFloat(e.point.x) + " " + formatFloat(e.point.y); break;
    case ScriptEvent::Kind::PointerUp: line += "-Pointer " + formatFloat(e.point.x) + " " + formatFloat(e.point.y); break;
    case ScriptEvent::Kind::PointerMove: line += "Pointer " + formatFloat(e.point.x) + " " + formatFloat(e.point.y); break;
    case ScriptEvent::Kind::TouchDown:
    case ScriptEvent::Kind::TouchUp:
    case ScriptEvent::Kind::TouchMove:
      line += std::string(e.kind == ScriptEvent::Kind::TouchDown ? "+Touch " : e.kind == ScriptEvent::Kind::TouchUp ? "-Touch " : "Touch ") +
              std::to_string(e.finger) + " " + formatFloat(e.point.x) + " " + formatFloat(e.point.y);
      break;
    case ScriptEvent::Kind::PadAxis:
      line += std::string("Pad:") +
              SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.key)) + " " + formatFloat(e.value);
      break;
  }
  *recording_ << line << '\n';
}

void Input::apply(const ScriptEvent& e) {
  switch (e.kind) {
    case ScriptEvent::Kind::Press:
      if (held_.insert(e.key).second) {
        down_.insert(e.key);
        downOrder_.push_back(e.key);
      } else {
        return;  // already held: nothing new
      }
      break;
    case ScriptEvent::Kind::Release:
      if (held_.erase(e.key)) up_.insert(e.key);
      else return;
      break;
    case ScriptEvent::Kind::Click: clicks_.push_back(e.entity); break;
    case ScriptEvent::Kind::Text: typed_.push_back(e.entity); break;
    case ScriptEvent::Kind::Delta: return;  // the application reads it through scriptedDelta
    case ScriptEvent::Kind::ScreenSize: return;  // and this through scriptedScreenSize
    case ScriptEvent::Kind::PointerDown:
      if (pointerTouch_ && pointerHeld_) return;  // a finger has the pointer
      pointerTouch_ = false;
      pointer_ = e.point;
      if (pointerHeld_) return;
      pointerHeld_ = pointerDown_ = true;
      break;
    case ScriptEvent::Kind::PointerUp:
      if (pointerTouch_) return;
      pointer_ = e.point;
      if (!pointerHeld_) return;
      pointerHeld_ = false;
      pointerUp_ = true;
      break;
    case ScriptEvent::Kind::PointerMove:
      if (pointerTouch_ && pointerHeld_) return;
      if (pointer_ == e.point) return;
      pointerTouch_ = false;
      pointer_ = e.point;
      break;
    case ScriptEvent::Kind::TouchDown:
    case ScriptEvent::Kind::TouchUp:
    case ScriptEvent::Kind::TouchMove: {
      auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.finger == e.finger && !t.up; });
      if (e.kind == ScriptEvent::Kind::TouchDown) {
        if (it != touches_.end()) return;
        touchScreen_ = true;
        touches_.push_back(Touch{e.finger, e.point, true, false});
        // The pointer follows the first finger while no mouse button is held.
        if (!pointerHeld_) {
          pointerTouch_ = true;
          pointerFinger_ = e.finger;
          pointer_ = e.point;
          pointerHeld_ = pointerDown_ = true;
        }
      } else {
        if (it == touches_.end()) return;
        if (e.kind == ScriptEvent::Kind::TouchMove && it->position == e.point) return;
        it->position = e.point;
        if (e.kind == ScriptEvent::Kind::TouchUp) it->up = true;
        if (pointerTouch_ && pointerHeld_ && e.finger == pointerFinger_) {
          pointer_ = e.point;
          if (e.kind == ScriptEvent::Kind::TouchUp) {
            pointerHeld_ = false;
            pointerUp_ = true;
          }
        }
      }
      break;
    }
    case ScriptEvent::Kind::PadAxis: {
      float& v = padAxes_[e.key];
      if (v == e.value) return;
      v = e.value;
      break;
    }
  }
  ScriptEvent r = e;
  r.frame = frame_;
  record(r);
}

void Input::beginFrame(Game& game) {
  const Time& t = game.time();
  frame_ = t.frame;
  down_.clear();
  downOrder_.clear();
  up_.clear();
  clicks_.clear();
  typed_.clear();
  focusLost_ = focusLostPending_;
  focusLostPending_ = false;
  pointerDown_ = pointerUp_ = false;
  std::erase_if(touches_, [](const Touch& f) { return f.up; });
  for (Touch& f : touches_) f.down = false;

  const float dt = std::min(t.unscaledDeltaTime, t.maxFrameDelta);
  if (recording_ && t.unscaledDeltaTime != recordedDelta_ && t.unscaledDeltaTime > 0) {
    // Written within the range a script may give, so every recording replays.
    recordedDelta_ = std::clamp(t.unscaledDeltaTime, kMinFrameTime, kMaxFrameTime);
    record(ScriptEvent{frame_, ScriptEvent::Kind::Delta, 0, {}, recordedDelta_, {}});
  }

  // Script lines for this frame (and any for frames already past, such as frame 0) first, then
  // what the devices did since the last frame.
  while (scriptNext_ < script_.events.size() && script_.events[scriptNext_].frame <= frame_)
    apply(script_.events[scriptNext_++]);
  std::vector<ScriptEvent> events;
  events.swap(pending_);
  for (const ScriptEvent& e : events) apply(e);

  for (size_t i = 0; i < axes_.size(); ++i) {
    const AxisMapping& a = axes_[i];
    bool analog = false;
    const float raw = rawValue(a, analog);
    float& s = smoothed_[i];
    if (analog) {
      s = raw;  // a stick is smooth already
    } else if (raw != 0) {
      if (a.snap && s != 0 && (s > 0) != (raw > 0)) s = 0;
      s = moveTowards(s, raw, a.sensitivity * dt);
    } else {
      s = moveTowards(s, 0.0f, a.gravity * dt);
    }
    raw_[i] = raw;
  }
  if (recording_) {
    recording_->flush();
    if (!*recording_) recordingFailed_ = true;
  }
}

}  // namespace host
