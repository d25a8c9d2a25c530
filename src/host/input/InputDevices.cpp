// The devices: making the input service (the gamepad subsystem opened with it when asked) and
// turning SDL's events into the events a frame applies: keys, the mouse, fingers, gamepad
// buttons and sticks, gamepads plugged in and out, the window losing the focus.

#include <SDL.h>

#include <algorithm>

#include "host/core/Log.h"
#include "host/input/Input.h"

namespace host {

struct Input::Pad {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;
};

Input::Input() : axes_(InputMapping::standardAxes()), buttons_(InputMapping::standardButtons()) {
  smoothed_.assign(axes_.size(), 0);
  raw_.assign(axes_.size(), 0);
  madeAxes_ = axes_;
  madeButtons_ = buttons_;
}

Input::Input(const Project& project, bool devices) : Input() {
  InputMapping mapping = InputMapping::read(project);
  axes_ = std::move(mapping.axes);
  buttons_ = std::move(mapping.buttons);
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

void Input::letGo() {
  std::set<int> keys;  // held, or pressed since the last frame
  for (int c : held_)
    if (!Key::isPadButton(c)) keys.insert(c);
  for (const ScriptEvent& p : pending_)
    if (p.kind == ScriptEvent::Kind::Press && !Key::isPadButton(p.key)) keys.insert(p.key);
  for (int c : keys) release(c);
  // Every finger on the screen, and any that touched since the last frame, lifts where it is.
  std::map<std::int64_t, Vec2> fingers;
  for (const Touch& t : touches_)
    if (!t.up) fingers[t.finger] = t.position;
  for (const ScriptEvent& p : pending_) {
    if (p.kind == ScriptEvent::Kind::TouchDown || p.kind == ScriptEvent::Kind::TouchMove) fingers[p.finger] = p.point;
    if (p.kind == ScriptEvent::Kind::TouchUp) fingers.erase(p.finger);
  }
  for (auto [finger, at] : fingers) {
    ScriptEvent up{0, ScriptEvent::Kind::TouchUp, 0, {}, 0, at};
    up.finger = finger;
    pending_.push_back(up);
  }
  if (pointerHeld_ && !pointerTouch_)
    pending_.push_back(ScriptEvent{0, ScriptEvent::Kind::PointerUp, 0, {}, 0, pointer_});
  focusLostPending_ = true;
}

// --- events -----------------------------------------------------------------------------------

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
      if (SDL_Window* win = SDL_GetWindowFromID(ev.tfinger.windowID))
        SDL_GetWindowSize(win, &w, &h);
      else if (SDL_Window* focus = SDL_GetMouseFocus())
        SDL_GetWindowSize(focus, &w, &h);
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
      // A window that loses focus, or is hidden (a page put in the background), never hears
      // the releases: let everything go, fingers too.
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_HIDDEN ||
          ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
        letGo();
      return;
    default:
      return;
  }
  pending_.push_back(std::move(e));
}

}  // namespace host
