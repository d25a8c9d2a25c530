#pragma once
// Player input: keyboard, gamepads (hot-plugged), the pointer (mouse or touch), and scripted
// input for headless runs. Game code reads it in its ticks:
//
//   auto& in = game().system<host::Input>();
//   float x = in.axisRaw("Horizontal");          // -1, 0 or +1 from keys
//   if (in.buttonDown("Jump")) player.OnJumpInputDown();
//   if (in.keyUp(host::Key::E)) ...
//
// Everything is sampled once, at the start of the frame: a key pressed since the previous frame
// reads as down (and held) for the whole frame, so every physics tick of that frame sees it.
// The axes and buttons are mapped in the "input" section of assets/project.json (docs/input.md).
//
// Its files: InputMapping.h/.cpp (key names, the mapping and its project.json section),
// InputScript.h/.cpp (scripts, playing them, recording), InputDevices.cpp (making the service,
// SDL events: keys, mouse, fingers, gamepads plugged in and out), Input.cpp (the frame: what
// went down, is held, went up; the axes' smoothing).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Math.h"
#include "host/core/System.h"
#include "host/input/InputMapping.h"
#include "host/input/InputScript.h"

union SDL_Event;

namespace host {

class Input : public System {
 public:
  /// The default mapping (arrows, A/D, W/S, Space and E, left stick, d-pad, south and west buttons).
  Input();
  /// The mapping from the "input" section of assets/project.json (defaults where it is
  /// missing); LoadError names the file and the place of a bad entry. With `devices` the SDL
  /// game controller subsystem is opened for gamepads; headless runs leave it off.
  explicit Input(const Project& project, bool devices = false);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // --- axes and buttons ---------------------------------------------------------------------
  /// The smoothed value of an axis, -1..1. An unknown axis name is a Fault.
  float axis(std::string_view name) const;
  /// The raw value: -1, 0 or +1 from keys (both directions held give 0), the stick's value past
  /// its dead zone otherwise. An unknown axis name is a Fault.
  float axisRaw(std::string_view name) const;
  /// The button went down / is held / went up in this frame. An unknown name is a Fault.
  bool buttonDown(std::string_view name) const;
  bool button(std::string_view name) const;
  bool buttonUp(std::string_view name) const;

  // --- keys by code (Key::Space, Key::E, ...) ------------------------------------------------
  bool keyDown(int code) const;
  bool key(int code) const;
  bool keyUp(int code) const;

  // --- the pointer: the mouse, or the first finger on a touch screen ---------------------
  /// Pixels from the top-left corner of the window.
  Vec2 pointerPosition() const { return pointer_; }
  bool pointerDown() const { return pointerDown_; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerUp() const { return pointerUp_; }
  /// The pointer follows a finger (the first on the screen) rather than the mouse just now.
  bool pointerIsTouch() const { return pointerTouch_; }
  /// A touch screen is in use: a finger has touched it in this run, or one was marked
  /// (setTouchScreen, for builds that know they run on a phone). Levels then take their
  /// steering from the on-screen controls, with the keys and the gamepad still working.
  bool touchScreen() const { return touchScreen_; }
  void setTouchScreen(bool on) {
    touchScreen_ = on;
    if (on && lastDevice_ == Device::Keyboard) lastDevice_ = Device::Touch;
  }

  /// One finger on a touch screen, for controls held together (an arrow and the jump button).
  struct Touch {
    std::int64_t finger = 0;
    Vec2 position{0, 0};  // pixels from the top-left corner
    bool down = false;    // touched in this frame
    bool up = false;      // lifted in this frame (it is gone in the next)
  };
  /// The fingers on the screen in this frame, and those lifted in it, in the order they touched.
  const std::vector<Touch>& touches() const { return touches_; }
  /// The entity names that scripted `click` lines name in this frame; the widget code turns
  /// them into presses and releases of those entities' buttons.
  const std::vector<std::string>& clicks() const { return clicks_; }
  /// Text that scripted `type` lines enter in this frame, for the focused text field.
  const std::vector<std::string>& typed() const { return typed_; }

  // --- feeding it ---------------------------------------------------------------------------
  /// Takes one polled SDL event (keys, gamepads, mouse, touch); it counts from the next frame.
  void handleEvent(const SDL_Event& event);
  /// Presses and releases by hand (tests, on-screen controls); they count from the next frame.
  void press(int code);
  void release(int code);
  /// A click on the named entity in the next frame (what a script's `click` line does).
  void click(const std::string& entity);
  /// Plays a script: its events are applied at the start of the frames they name.
  void setScript(InputScript script);
  /// The frame time a script gives for this frame (its last `FRAME dt SECONDS` line at or before
  /// the frame), if any: the application runs the frame with it, so a session played by hand
  /// replays exactly. A recording writes the frame time whenever it changes.
  std::optional<float> scriptedDelta(std::uint64_t frame) const;
  /// The screen size (width, height in pixels) a script's `FRAME size WxH` line asks for at the
  /// start of this frame, if any: the application resizes the window or the off-screen surface
  /// before running the frame, as a window resized or a phone turned by the player would.
  std::optional<std::pair<int, int>> scriptedScreenSize(std::uint64_t frame) const;
  /// Records what the player does from now on into a script file (the `--input` format),
  /// flushed each frame. LoadError when the file cannot be written, or is a folder, a pipe or a
  /// device.
  void startRecording(const std::filesystem::path& file);
  /// The same, with `#@ NAME VALUE` header lines first (the game's version, the first scene).
  void startRecording(const std::filesystem::path& file,
                      const std::vector<std::pair<std::string, std::string>>& header);

  /// Keeps what the player does from the next frame on in memory, each event with its frame
  /// (the game keeps a level's run this way). The keys and gamepad buttons held now, and the
  /// sticks off centre, come first as lines of the next frame; the frame time follows whenever
  /// it changes, as a recording writes it. Starting again drops what was kept. A capture that
  /// grows past kMaxCaptured events stops (and drops what it kept).
  void startCapture();
  static constexpr std::size_t kMaxCaptured = 1u << 20;
  void stopCapture() { capturing_ = false; }
  bool capturing() const { return capturing_; }
  const std::vector<ScriptEvent>& captured() const { return captured_; }

  /// Plays a kept run: the script's frame F acts in frame `offset` + F, in place of any script
  /// set before. While it has lines left, keys, gamepads and fingers are not listened to (so
  /// nothing but the run steers), the mouse still is (the menus and the pause button).
  void playReplay(InputScript script, std::uint64_t offset);
  /// A replay is playing and has lines left.
  bool replaying() const { return replay_ && scriptNext_ < script_.events.size(); }
  /// Drops the rest of a replay (leaving its level).
  void stopReplay();
  /// The window lost the keyboard focus since the previous frame (the player switched away).
  bool focusLost() const { return focusLost_; }
  /// Marks the focus as lost for the next frame (what the window event does).
  void loseFocus() { focusLostPending_ = true; }
  /// The window lost the focus or was hidden: every key, finger and mouse button held lets go
  /// in the next frame (their releases will never come), and the focus counts as lost.
  void letGo();
  /// Closes the recording: empty when all of it reached the file, else what went wrong.
  std::string finishRecording();
  /// The frame whose start was last sampled (0 before the first frame).
  std::uint64_t frame() const { return frame_; }

  const std::vector<AxisMapping>& axes() const { return axes_; }
  const std::vector<ButtonMapping>& buttons() const { return buttons_; }
  /// The mapping to change (a player's own bindings), or nullptr for a name not mapped.
  AxisMapping* axisMapping(std::string_view name);
  ButtonMapping* buttonMapping(std::string_view name);
  /// Back to the mapping the input service was made with (project.json or the standard one).
  void restoreMapping();
  /// The first key or gamepad button that went down in this frame, if any (for "press the key
  /// to bind").
  std::optional<int> firstKeyDown() const;
  /// The last value of a gamepad stick axis (SDL's axis number), 0 before it moved.
  float padAxis(int sdlAxis) const;

  /// What the player used last: hints name its keys, and the widgets' focus shows while keys or
  /// a gamepad are in use. Keyboard until something else is used (Touch once a finger touched
  /// a touch screen marked with setTouchScreen).
  enum class Device { Keyboard, Gamepad, Mouse, Touch };
  Device lastDevice() const { return lastDevice_; }
  /// A component reads the next keys itself (a key row of the options waiting for its key):
  /// the widgets' focus leaves every key alone while this is set.
  void setKeysTaken(bool on) { keysTaken_ = on; }
  bool keysTaken() const { return keysTaken_; }

  void beginFrame(Game& game) override;

 private:
  struct Pad;
  void apply(const ScriptEvent& e);
  void record(const ScriptEvent& e);
  const AxisMapping& axisNamed(std::string_view name) const;
  const ButtonMapping& buttonNamed(std::string_view name) const;
  float rawValue(const AxisMapping& a, bool& analog) const;

  std::vector<AxisMapping> axes_;
  std::vector<ButtonMapping> buttons_;
  std::vector<AxisMapping> madeAxes_;
  std::vector<ButtonMapping> madeButtons_;
  std::vector<int> downOrder_;  // keys that went down in this frame, in order
  std::vector<float> smoothed_, raw_;

  // Events that arrived since the last frame, applied at its start in arrival order.
  std::vector<ScriptEvent> pending_;
  // Keys and gamepad buttons (all gamepads together, as one).
  std::set<int> held_, down_, up_;
  std::map<int, float> padAxes_;  // the last value of each stick axis, any gamepad
  std::vector<std::unique_ptr<Pad>> pads_;
  Vec2 pointer_{0, 0};
  bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
  std::vector<Touch> touches_;
  std::vector<std::string> clicks_;
  std::vector<std::string> typed_;
  std::int64_t pointerFinger_ = 0;  // the finger the pointer follows while pointerTouch_
  bool pointerTouch_ = false, touchScreen_ = false;
  bool focusLost_ = false, focusLostPending_ = false;
  Device lastDevice_ = Device::Keyboard;
  bool keysTaken_ = false;

  InputScript script_;
  size_t scriptNext_ = 0;
  bool scriptQuit_ = false;  // a script's `quit` line was reached
  std::map<std::uint64_t, float> scriptedDeltas_;
  std::map<std::uint64_t, std::pair<int, int>> scriptedSizes_;
  std::unique_ptr<std::ofstream> recording_;
  std::filesystem::path recordingPath_;
  float recordedDelta_ = -1;
  bool capturing_ = false;
  std::vector<ScriptEvent> captured_;
  float capturedDelta_ = -1;
  bool replay_ = false;  // the script is a replay: devices wait until it has played
  bool recordingFailed_ = false;
  std::uint64_t frame_ = 0;
  bool devices_ = false;
};

}  // namespace host
