// Input scripts: reading them (a line an event), playing them into the frames they name, and
// recording what the player does in the same form.

#include "host/input/InputScript.h"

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

#include "host/core/Codec.h"
#include "host/input/Input.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// Returns a view into the same text, nothing is copied. Dropping '\r' lets files with Windows line
// ends parse like others.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Takes the first word off and leaves rest at the next one: "12 +Left" returns "12" and leaves
// "+Left". When no words remain both are empty, which callers use to notice a missing argument.
std::string_view firstWord(std::string_view& rest) {
  rest = trim(rest);
  size_t end = rest.find_first_of(" \t");
  std::string_view w = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : trim(rest.substr(end));
  return w;
}

// The whole of s must be one finite number; empty text, trailing characters, "inf" and "nan" fail.
// out may have been written even when this returns false, so callers must not use it then.
bool parseFloat(std::string_view s, float& out) {
#if defined(__cpp_lib_to_chars)
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
#else
  // A standard library without from_chars for floats (the browser build's): strtof, held to the
  // same plain decimal form (no sign '+', no spaces, no hexadecimal). The game never changes the
  // C locale, so the decimal point is '.'.
  if (s.empty() || s.front() == '+' || s.find_first_of(" \t\n\rxX") != std::string_view::npos) return false;
  // strtof needs a terminating null, which the view into the script's line does not have.
  const std::string text(s);
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it on success, so an old error would
  // otherwise be taken for this number's.
  errno = 0;
  out = std::strtof(text.c_str(), &end);
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
#endif
}

// Nine significant digits are enough to get the same float back, so a value written by eventText
// and read by parseFloat does not drift.
std::string formatFloat(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

}  // namespace

InputScript InputScript::parse(std::string_view text, const std::string& source) {
  // Each line is cut into views of text, so nothing is copied until an event or header keeps it.
  // The first bad line throws and no partial script is returned.
  InputScript script;
  int lineNo = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // A last line without '\n' is taken whole, and emptying text then ends the loop.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++lineNo;
    // Captures by reference, so it names the line being read at the time. It returns the error for
    // the caller to throw, which keeps each throw visible where parsing stops.
    auto bad = [&](const std::string& why) -> LoadError {
      return LoadError(source + ":" + std::to_string(lineNo) + ": " + why + " in '" + std::string(trim(line)) + "'");
    };
    std::string_view rest = trim(line);
    // Must come before the comment test below, as "#@" starts with '#' too. "#@ a b c" stores the
    // name "a" with the value "b c"; a name given again replaces the earlier value.
    if (rest.substr(0, 2) == "#@") {
      std::string_view entry = rest.substr(2);
      std::string_view name = firstWord(entry);
      if (name.empty()) throw bad("a header line needs a name after '#@'");
      script.setHeader(std::string(name), std::string(entry));
      continue;
    }
    if (rest.empty() || rest.front() == '#') continue;

    ScriptEvent e;
    std::string_view frame = firstWord(rest);
    auto [p, ec] = std::from_chars(frame.data(), frame.data() + frame.size(), e.frame);
    // The frame word must be all digits to its end, so "12+Left" with the space forgotten is
    // refused instead of being read as frame 12.
    if (ec != std::errc() || p != frame.data() + frame.size()) throw bad("expected a frame number first");
    if (rest.empty()) throw bad("expected +KEY, -KEY, click ENTITY, type TEXT, dt SECONDS or quit after the frame");

    auto point = [&](std::string_view args) {
      // args is the lambda's own copy, so taking words off it leaves the caller's text alone. A
      // missing X or Y comes out as an empty word and fails parseFloat; anything after Y fails
      // too.
      std::string_view x = firstWord(args), y = firstWord(args);
      if (!parseFloat(x, e.point.x) || !parseFloat(y, e.point.y) || !args.empty())
        throw bad("expected the pointer's X Y in pixels");
    };
    auto touch = [&](std::string_view args) {
      // Taking the finger's number leaves just X and Y in args, which point() then checks.
      std::string_view id = trim(firstWord(args));
      auto [q, ec2] = std::from_chars(id.data(), id.data() + id.size(), e.finger);
      if (id.empty() || ec2 != std::errc() || q != id.data() + id.size())
        throw bad("expected the finger's number, then X Y");
      point(args);
    };
    if (rest.front() == '+' || rest.front() == '-') {
      const bool press = rest.front() == '+';
      // The name is all that follows the sign, not one word, because key names may hold spaces:
      // "+AC Back" presses Key::Back.
      std::string_view keyName = trim(rest.substr(1));
      if (keyName.substr(0, 7) == "Pointer") {
        e.kind = press ? ScriptEvent::Kind::PointerDown : ScriptEvent::Kind::PointerUp;
        point(keyName.substr(7));
      } else if (keyName.substr(0, 5) == "Touch") {
        e.kind = press ? ScriptEvent::Kind::TouchDown : ScriptEvent::Kind::TouchUp;
        touch(keyName.substr(5));
      } else {
        // Gamepad buttons come this way too: "+Pad:a" is a press with a gamepad code. The unsigned
        // form "Pad:leftx 0.5" is an axis and is handled further down.
        auto code = Key::fromName(keyName);
        if (!code) throw bad("unknown key '" + std::string(keyName) + "' (docs/input.md lists the names)");
        e.kind = press ? ScriptEvent::Kind::Press : ScriptEvent::Kind::Release;
        e.key = *code;
      }
    } else {
      // From here on rest holds only the arguments of the word.
      std::string_view word = firstWord(rest);
      if (word == "click") {
        if (rest.empty()) throw bad("click needs the name of an entity");
        e.kind = ScriptEvent::Kind::Click;
        // All of the remaining text is the name, so an entity's name may contain spaces. The same
        // holds for the text of type, which is stored in this field as well.
        e.entity = std::string(rest);
      } else if (word == "type") {
        if (rest.empty()) throw bad("type needs the text to type");
        e.kind = ScriptEvent::Kind::Text;
        e.entity = std::string(rest);
      } else if (word == "unfocus") {
        // The window lost the keyboard focus (the player switched away), as a recording writes it.
        if (!rest.empty()) throw bad("unfocus takes nothing after it");
        e.kind = ScriptEvent::Kind::Unfocus;
      } else if (word == "quit") {
        // The run ends after this frame, as the window's close button ends it.
        if (!rest.empty()) throw bad("quit takes nothing after it");
        e.kind = ScriptEvent::Kind::Quit;
      } else if (word == "dt") {
        if (!parseFloat(rest, e.value) || !(e.value >= kMinFrameTime && e.value <= kMaxFrameTime))
          throw bad("dt needs seconds from 0.0001 to 1");
        e.kind = ScriptEvent::Kind::Delta;
      } else if (word == "size") {
        // WxH in pixels, as --window takes it.
        size_t x = rest.find('x');
        int w = 0, h = 0;
        // Converts one side of the size; it must be digits to the end and within the limits.
        // "1280x720" splits at index 4 into 1280 and 720, while "1280x" fails on the empty height.
        auto whole = [](std::string_view v, int& out) {
          auto [q, ec2] = std::from_chars(v.data(), v.data() + v.size(), out);
          return !v.empty() && ec2 == std::errc() && q == v.data() + v.size() && out >= 1 && out <= 8192;
        };
        if (x == std::string_view::npos || !whole(rest.substr(0, x), w) || !whole(rest.substr(x + 1), h))
          throw bad("size needs WIDTHxHEIGHT in pixels, each 1 to 8192");
        e.kind = ScriptEvent::Kind::ScreenSize;
        // Whole numbers up to 8192 fit a float exactly, so setScript and eventText get the same
        // integers back.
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
        if (!parseFloat(rest, e.value) || e.value < -1 || e.value > 1)
          throw bad("a gamepad axis needs a value from -1 to 1");
        e.kind = ScriptEvent::Kind::PadAxis;
        // For this kind key holds SDL's axis number, not a key code.
        e.key = a;
      } else {
        throw bad("expected +KEY, -KEY, click ENTITY, type TEXT, dt SECONDS or quit after the frame");
      }
    }
    script.events.push_back(std::move(e));
  }
  // Lines may come in any frame order. The sort is stable so that events of one frame keep their
  // order in the file: a press followed by a release must not be swapped.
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
  // Asks about the opened descriptor, not the path, so the file checked is the one read even if
  // the path is changed meanwhile. The error branches from here on close fd by hand before they
  // throw.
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
    // A signal interrupted the read before it delivered anything, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The reason is copied before close(), which may change errno.
      const std::string why = std::strerror(errno);
      ::close(fd);
      throw LoadError(name + ": cannot read the input script (" + why + ")");
    }
    // Zero bytes from a plain file means its end.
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

// The reverse of parse for one event, without the frame number, which text() and record() put in
// front. A word changed here must be changed in parse as well, or recordings stop reading back.
std::string InputScript::eventText(const ScriptEvent& e) {
  std::string line;
  switch (e.kind) {
    case ScriptEvent::Kind::Press:
      line = "+" + Key::name(e.key);
      break;
    case ScriptEvent::Kind::Release:
      line = "-" + Key::name(e.key);
      break;
    case ScriptEvent::Kind::Click:
      line = "click " + e.entity;
      break;
    case ScriptEvent::Kind::Text:
      // The typed text travels in the entity field.
      line = "type " + e.entity;
      break;
    case ScriptEvent::Kind::Delta:
      line = "dt " + formatFloat(e.value);
      break;
    case ScriptEvent::Kind::Quit:
      line = "quit";
      break;
    case ScriptEvent::Kind::Unfocus:
      line = "unfocus";
      break;
    case ScriptEvent::Kind::ScreenSize:
      // Written as integers, since parse accepts no decimal point in a size.
      line = "size " + std::to_string(static_cast<int>(e.point.x)) + "x" + std::to_string(static_cast<int>(e.point.y));
      break;
    case ScriptEvent::Kind::PointerDown:
      line = "+Pointer " + formatFloat(e.point.x) + " " + formatFloat(e.point.y);
      break;
    case ScriptEvent::Kind::PointerUp:
      line = "-Pointer " + formatFloat(e.point.x) + " " + formatFloat(e.point.y);
      break;
    case ScriptEvent::Kind::PointerMove:
      line = "Pointer " + formatFloat(e.point.x) + " " + formatFloat(e.point.y);
      break;
    case ScriptEvent::Kind::TouchDown:
    case ScriptEvent::Kind::TouchUp:
    case ScriptEvent::Kind::TouchMove:
      // The three touch events share one layout and differ only in the sign: "+Touch 0 10 20" puts
      // finger 0 down, "Touch 0 12 20" moves it.
      line = std::string(e.kind == ScriptEvent::Kind::TouchDown ? "+Touch "
                         : e.kind == ScriptEvent::Kind::TouchUp ? "-Touch "
                                                                : "Touch ") +
             std::to_string(e.finger) + " " + formatFloat(e.point.x) + " " + formatFloat(e.point.y);
      break;
    case ScriptEvent::Kind::PadAxis:
      // key is an axis number here, so it is named by SDL's axis table and not by Key::name.
      line = std::string("Pad:") + SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.key)) +
             " " + formatFloat(e.value);
      break;
  }
  return line;
}

std::string InputScript::headerValue(std::string_view name) const {
  for (const auto& [n, v] : header)
    if (n == name) return v;
  // A header that is absent and one given without a value both return an empty string.
  return {};
}

// Replaces the value in place, so names stay unique and keep the order in which they were first
// set.
void InputScript::setHeader(const std::string& name, const std::string& value) {
  for (auto& [n, v] : header)
    if (n == name) {
      v = value;
      return;
    }
  header.emplace_back(name, value);
}

std::string InputScript::text() const {
  std::string out;
  // Headers go first, in the form parse reads. Comments of a parsed file are not kept in the
  // script and so do not come back here.
  for (const auto& [n, v] : header) out += "#@ " + n + (v.empty() ? "" : " " + v) + "\n";
  for (const ScriptEvent& e : events) out += std::to_string(e.frame) + " " + eventText(e) + "\n";
  return out;
}

// --- playing and recording -----------------------------------------------------------------

void Input::startCapture() {
  // A capture can begin in the middle of play. What is held down at that moment is written as
  // presses on the next frame, so that a replay from a neutral state starts out the same: with
  // frame_ at 100 they are dated 101.
  capturing_ = true;
  captured_.clear();
  capturedDelta_ = -1;
  for (int code : held_) captured_.push_back(ScriptEvent{frame_ + 1, ScriptEvent::Kind::Press, code, {}, 0, {}});
  // Axes at rest are left out, since 0 is what an untouched axis gives.
  for (const auto& [axis, value] : padAxes_)
    if (value != 0) captured_.push_back(ScriptEvent{frame_ + 1, ScriptEvent::Kind::PadAxis, axis, {}, value, {}});
}

void Input::playReplay(InputScript script, std::uint64_t offset) {
  // The script was passed by value, so only this copy is shifted: with an offset of 500, frame 3
  // becomes 503. It must happen before setScript, which files the dt and size events under their
  // frames.
  for (ScriptEvent& e : script.events) e.frame += offset;
  setScript(std::move(script));
  // Has to follow setScript, which clears the flag.
  replay_ = true;
}

void Input::stopReplay() {
  // A script set through setScript leaves replay_ false and is not touched by this.
  if (!replay_) return;
  script_ = {};
  scriptNext_ = 0;
  scriptedDeltas_.clear();
  scriptedSizes_.clear();
  replay_ = false;
}

void Input::setScript(InputScript script) {
  replay_ = false;
  script_ = std::move(script);
  scriptNext_ = 0;
  scriptQuit_ = false;
  // Without clearing these, frame times and sizes of the previous script would still apply to the
  // new one.
  scriptedDeltas_.clear();
  scriptedSizes_.clear();
  // Collects dt and size by frame so they can be looked up without playing the events. If one
  // frame has two of a kind, the later one in the list overwrites the first.
  for (const ScriptEvent& e : script_.events)
    if (e.kind == ScriptEvent::Kind::Delta)
      scriptedDeltas_[e.frame] = e.value;
    else if (e.kind == ScriptEvent::Kind::ScreenSize)
      scriptedSizes_[e.frame] = {static_cast<int>(e.point.x), static_cast<int>(e.point.y)};
}

// Answers only for the exact frame of a size event, unlike scriptedDelta, whose value lasts.
std::optional<std::pair<int, int>> Input::scriptedScreenSize(std::uint64_t frame) const {
  auto it = scriptedSizes_.find(frame);
  if (it == scriptedSizes_.end()) return std::nullopt;
  return it->second;
}

std::optional<float> Input::scriptedDelta(std::uint64_t frame) const {
  // A dt holds until the next one, so the last entry at or before frame is wanted. With entries at
  // 10 and 50, frame 30 finds 50 and steps back to 10; frame 9 finds 10, the first entry, and has
  // no scripted time. An empty map gives none either.
  auto it = scriptedDeltas_.upper_bound(frame);
  if (it == scriptedDeltas_.begin()) return std::nullopt;
  return std::prev(it)->second;
}

void Input::startRecording(const fs::path& file) { startRecording(file, {}); }

void Input::startRecording(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& header) {
  // Only a plain file (or a new one): a device would swallow the recording or never take it.
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  // A path that does not exist yet passes, and the stream below creates the file.
  if (!ec && fs::exists(st) && st.type() != fs::file_type::regular)
    throw LoadError(file.string() + ": the input recording must go to a file, not a folder, a pipe or a device");
  // Binary keeps the line ends as '\n' on any platform, and an existing file is emptied.
  auto out = std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::trunc);
  if (!*out) throw LoadError(file.string() + ": cannot write the input recording");
  for (const auto& [name, value] : header) *out << "#@ " << name << (value.empty() ? "" : " " + value) << '\n';
  *out << "# skokan input recording: FRAME +KEY, FRAME -KEY, FRAME click ENTITY, FRAME dt SECONDS\n";
  // The members change only once the new file is open, so a failed start leaves a recording
  // already running in place.
  recording_ = std::move(out);
  recordingPath_ = file;
  // The shortest frame time a script may give is above zero, so -1 matches no real one.
  recordedDelta_ = -1;
  recordingFailed_ = false;
}

// An empty result means success, or that nothing was being recorded; otherwise it is the message
// to show.
std::string Input::finishRecording() {
  if (!recording_) return {};
  // Output is buffered, so a full disk may show only when the rest is written out. The stream is
  // therefore tested after flush and close, not before.
  recording_->flush();
  recording_->close();
  if (!*recording_) recordingFailed_ = true;
  recording_.reset();
  if (!recordingFailed_) return {};
  return recordingPath_.string() + ": the input recording could not be written whole (a full disk?)";
}

void Input::record(const ScriptEvent& e) {
  // Feeds two independent takers, the capture in memory and the recording file. Frame times are
  // kept out of the capture here but do go to the file.
  if (capturing_ && e.kind != ScriptEvent::Kind::Delta) {
    captured_.push_back(e);
    // Past the limit the capture ends and all of it is dropped, not just the newest events, so
    // what remains is an empty list and never a cut-off one.
    if (captured_.size() > kMaxCaptured) {
      capturing_ = false;
      captured_ = {};
    }
  }
  // A capture may run with no file open, so this test comes after it.
  if (!recording_) return;
  *recording_ << std::to_string(e.frame) << ' ' << InputScript::eventText(e) << '\n';
}

}  // namespace host
