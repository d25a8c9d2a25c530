// The input service's frame: at its start the script's lines and the devices' events are
// applied, then what went down, is held and went up is read by name or by key code until the
// next; the axes are smoothed here.

#include "host/input/Input.h"

#include <algorithm>
#include <cmath>

#include "host/core/Fault.h"
#include "host/core/Game.h"

namespace host {

// --- the mapping in use -----------------------------------------------------------------------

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

float Input::padAxis(int sdlAxis) const {
  auto it = padAxes_.find(sdlAxis);
  return it == padAxes_.end() ? 0.0f : it->second;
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

// --- the frame --------------------------------------------------------------------------------

void Input::apply(const ScriptEvent& e) {
  switch (e.kind) {
    case ScriptEvent::Kind::Press:
      if (held_.insert(e.key).second) {
        down_.insert(e.key);
        downOrder_.push_back(e.key);
        lastDevice_ = Key::isPadButton(e.key) ? Device::Gamepad : Device::Keyboard;
      } else {
        return;  // already held: nothing new
      }
      break;
    case ScriptEvent::Kind::Release:
      if (held_.erase(e.key))
        up_.insert(e.key);
      else
        return;
      break;
    case ScriptEvent::Kind::Click:
      clicks_.push_back(e.entity);
      break;
    case ScriptEvent::Kind::Text:
      typed_.push_back(e.entity);
      break;
    case ScriptEvent::Kind::Quit:
      scriptQuit_ = true;
      return;
    case ScriptEvent::Kind::Unfocus:
      focusLost_ = true;
      break;
    case ScriptEvent::Kind::Delta:
      return;  // the application reads it through scriptedDelta
    case ScriptEvent::Kind::ScreenSize:
      return;  // and this through scriptedScreenSize
    case ScriptEvent::Kind::PointerDown:
      if (pointerTouch_ && pointerHeld_) return;  // a finger has the pointer
      pointerTouch_ = false;
      pointer_ = e.point;
      if (pointerHeld_) return;
      pointerHeld_ = pointerDown_ = true;
      lastDevice_ = Device::Mouse;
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
      auto it =
          std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.finger == e.finger && !t.up; });
      if (e.kind == ScriptEvent::Kind::TouchDown) {
        if (it != touches_.end()) return;
        touchScreen_ = true;
        lastDevice_ = Device::Touch;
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
      if (std::fabs(v) > 0.5f) lastDevice_ = Device::Gamepad;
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
  // While a replay plays, the window's focus is not the run's: it lost it where the replay says.
  focusLost_ = focusLostPending_ && !replaying();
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
  if (capturing_ && t.unscaledDeltaTime != capturedDelta_ && t.unscaledDeltaTime > 0) {
    capturedDelta_ = std::clamp(t.unscaledDeltaTime, kMinFrameTime, kMaxFrameTime);
    captured_.push_back(ScriptEvent{frame_, ScriptEvent::Kind::Delta, 0, {}, capturedDelta_, {}});
    if (captured_.size() > kMaxCaptured) {  // a window's frame times change every frame
      capturing_ = false;
      captured_ = {};
    }
  }

  // Script lines for this frame (and any for frames already past, such as frame 0) first, then
  // what the devices did since the last frame.
  // A focus lost is kept in a recording (the game may pause on it), so it replays too.
  if (focusLost_) record(ScriptEvent{frame_, ScriptEvent::Kind::Unfocus, 0, {}, 0, {}});
  while (scriptNext_ < script_.events.size() && script_.events[scriptNext_].frame <= frame_)
    apply(script_.events[scriptNext_++]);
  std::vector<ScriptEvent> events;
  events.swap(pending_);
  if (replaying()) {
    // Only the run steers while it plays; the mouse still reaches the menus.
    std::erase_if(events, [](const ScriptEvent& e) {
      using K = ScriptEvent::Kind;
      return e.kind != K::PointerDown && e.kind != K::PointerUp && e.kind != K::PointerMove && e.kind != K::Click;
    });
  }
  for (const ScriptEvent& e : events) apply(e);
  if (scriptQuit_) game.quit();  // the frame still runs; the application stops after it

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
