/*
 * Edits a copy of the game's options that Open takes from OptionsService: the value buttons change
 * the copy, then changed hands it back and redraws the labels of both layouts through refresh.
 * Rebinding spans frames: listen marks a row as waiting and claims the keys from Input, frameTick
 * picks up a key pressed in a later frame, and take works out the new bindings. Whether
 * listenAction_ is empty decides if frameTick looks for a way to close the panel or for a key to
 * bind. The claim on the keys must be given back when a wait ends, which stopListening and hide
 * do.
 */
#include "menu/OptionsPanel.h"

#include <algorithm>
#include <array>
#include <map>

#include "flow/OptionsService.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/input/Input.h"
#include "host/render/Image.h"
#include "host/render/Renderer.h"
#include "host/render/TextLabel.h"

HOST_COMPONENT(OptionsPanel);

namespace {

constexpr int kPadBack = host::Key::padButton(4);

std::string percent(int v) { return std::to_string(v) + "%"; }
std::string onOff(bool v) { return v ? "On" : "Off"; }
// The numbers follow OnScreenControl::Showing (0 Auto, 1 Always, 2 Never); a value outside them
// reads as Auto.
std::string touchShown(int v) { return v == 1 ? "Always" : v == 2 ? "Never" : "Auto"; }

// A switch reads at a glance: on is green with its knob at the right, off grey with the knob at
// the left. The caption is the switch button's child, the picture the button's own.
constexpr std::size_t kFirstSwitch = 5, kSwitches = 5;  // frame rate, ledge grace, jump buffer, ghost, run timer
// The picture is looked up on the caption's parent, so a caption without a parent, or a parent
// without an Image, still gets its text.
void showSwitch(host::TextLabel& caption, bool on) {
  caption.text = on ? "On  \u25CF" : "\u25CF  Off";
  if (host::Entity* button = caption.entity().parent())
    if (auto* picture = button->findComponent<host::Image>())
      picture->image = on ? "menu_button.png" : "menu_button_locked.png";
}

// A gamepad button as its face or its place reads.
std::string padShown(const std::string& button) {
  static const std::map<std::string, std::string> kShown{{"a", "A"},
                                                         {"b", "B"},
                                                         {"x", "X"},
                                                         {"y", "Y"},
                                                         {"back", "Back"},
                                                         {"start", "Start"},
                                                         {"guide", "Guide"},
                                                         {"leftshoulder", "LB"},
                                                         {"rightshoulder", "RB"},
                                                         {"leftstick", "L stick"},
                                                         {"rightstick", "R stick"},
                                                         {"dpup", "D-pad up"},
                                                         {"dpdown", "D-pad down"},
                                                         {"dpleft", "D-pad left"},
                                                         {"dpright", "D-pad right"}};
  // A button missing from the table is shown under its own name.
  auto it = kShown.find(button);
  return it == kShown.end() ? button : it->second;
}

// The first two keys of a row (a third, such as Pause's phone back key, would not fit its button).
std::string shown(const std::vector<std::string>& names) {
  if (names.empty()) return "none";
  std::string out;
  for (size_t i = 0; i < names.size() && i < 2; ++i) {
    const std::string& n = names[i];
    // rfind with position 0 matches the prefix only at the start of the name, and substr(4) drops
    // it: "Pad:dpup" becomes "D-pad up".
    std::string s = n.rfind("Pad:", 0) == 0 ? padShown(n.substr(4)) : n;
    out += (out.empty() ? "" : ", ") + s;
  }
  return out;
}

// This prefix is all that tells the two kinds apart: an action's bindings are one mixed list,
// which keysOf splits for the key row and the gamepad row.
bool isPad(const std::string& name) { return name.rfind("Pad:", 0) == 0; }

}  // namespace

void OptionsPanel::describe(host::TypeBuilder<OptionsPanel>& t) {
  using O = OptionsPanel;
  t.field("landscape", &O::landscape, "the panel laid out for a wide screen")
      .field("portrait", &O::portrait, "the panel laid out for a tall screen")
      .field("values", &O::values,
             "value labels in row order: music, effects, control size, control opacity, when the controls show, "
             "frame rate, ledge grace, jump buffer, ghost, run timer, the keys of Jump, Left, Right, Up, Down, Grab, "
             "Pause, then their "
             "gamepad buttons")
      .field("valuesB", &O::valuesB, "the same labels in the tall layout")
      .field("hint", &O::hint, "says what the panel waits for")
      .field("hintB", &O::hintB, "the same in the tall layout")
      .field("onClosed", &O::onClosed, "runs when the panel closes")
      .field("closeOnBack", &O::closeOnBack, "Escape and the gamepad's back button close the panel");
  t.method("Open", &O::Open)
      .method("Close", &O::Close)
      .method("MusicDown", &O::MusicDown)
      .method("MusicUp", &O::MusicUp)
      .method("EffectsDown", &O::EffectsDown)
      .method("EffectsUp", &O::EffectsUp)
      .method("SizeDown", &O::SizeDown)
      .method("SizeUp", &O::SizeUp)
      .method("OpacityDown", &O::OpacityDown)
      .method("OpacityUp", &O::OpacityUp)
      .method("CycleTouchControls", &O::CycleTouchControls)
      .method("ToggleFrameRate", &O::ToggleFrameRate)
      .method("ToggleLedgeGrace", &O::ToggleLedgeGrace)
      .method("ToggleJumpBuffer", &O::ToggleJumpBuffer)
      .method("ToggleGhost", &O::ToggleGhost)
      .method("ToggleRunTimer", &O::ToggleRunTimer)
      .method("BindJump", &O::BindJump)
      .method("BindLeft", &O::BindLeft)
      .method("BindRight", &O::BindRight)
      .method("BindUp", &O::BindUp)
      .method("BindDown", &O::BindDown)
      .method("BindGrab", &O::BindGrab)
      .method("BindPause", &O::BindPause)
      .method("BindPadJump", &O::BindPadJump)
      .method("BindPadLeft", &O::BindPadLeft)
      .method("BindPadRight", &O::BindPadRight)
      .method("BindPadUp", &O::BindPadUp)
      .method("BindPadDown", &O::BindPadDown)
      .method("BindPadGrab", &O::BindPadGrab)
      .method("BindPadPause", &O::BindPadPause)
      .method("ResetKeys", &O::ResetKeys);
  t.tickOrder(host::TickOrder::Input);
}

// Both layouts are switched off whatever state they were authored in, and onClosed does not run,
// as nothing was open.
void OptionsPanel::onCreate() {
  open_ = false;
  if (landscape) landscape->setActive(false);
  if (portrait) portrait->setActive(false);
}

void OptionsPanel::Open() {
  // A fresh copy each time: changed writes the whole set back, so a stale copy would undo options
  // set elsewhere since the last opening.
  options_ = game().system<OptionsService>().options();
  // Set before showLayout, which activates a layout only while open_ is true.
  open_ = true;
  listenAction_.clear();
  showLayout();
  refresh();
}

void OptionsPanel::hide() {
  open_ = false;
  // Tested before listenAction_ is cleared below, because a non-empty action is the sign that
  // listen claimed the keys.
  if (!listenAction_.empty())
    if (auto* in = game().findSystem<host::Input>()) in->setKeysTaken(false);
  listenAction_.clear();
  if (landscape) landscape->setActive(false);
  if (portrait) portrait->setActive(false);
}

// The earlier state is kept because hide clears open_; closing a closed panel therefore does not
// run onClosed again. The panel is already hidden when onClosed runs, so a handler sees isOpen()
// as false.
void OptionsPanel::Close() {
  const bool wasOpen = open_;
  hide();
  if (wasOpen) onClosed();
}

// The frame stamp covers the moment after listenAction_ is cleared. If Escape cancels a wait in
// frame 120, this stays true for the rest of frame 120 and is false in 121, so an owner can tell
// that this Escape was not meant for it. The stamp starts at the largest 64-bit value, which
// matches no ordinary frame.
bool OptionsPanel::capturing() const { return !listenAction_.empty() || listenEndedFrame_ == game().time().frame; }

// A square screen counts as tall, and without a Renderer the landscape layout is used. frameTick
// calls this on each tick while the panel is open, so a turned screen swaps the layouts; setActive
// is called only where the state differs.
void OptionsPanel::showLayout() {
  bool tall = false;
  if (auto* screen = game().findSystem<host::Renderer>()) tall = screen->screenWidth() <= screen->screenHeight();
  if (landscape && landscape->activeSelf() != (open_ && !tall)) landscape->setActive(open_ && !tall);
  if (portrait && portrait->activeSelf() != (open_ && tall)) portrait->setActive(open_ && tall);
}

void OptionsPanel::frameTick() {
  if (!open_) return;
  showLayout();
  host::Input* in = game().findSystem<host::Input>();
  if (!in) return;
  if (listenAction_.empty()) {
    // Escape or back closes the panel, unless its owner steps back itself.
    const bool back = in->keyDown(host::Key::Escape) || in->keyDown(kPadBack) || in->keyDown(host::Key::PadEast) ||
                      in->keyDown(host::Key::Back);
    // The frame check keeps a press from closing the panel if a wait already ended in this same
    // frame, for example through a tap on the waiting row.
    if (back && closeOnBack && listenEndedFrame_ != time().frame) Close();
    return;
  }
  auto code = in->firstKeyDown();
  // With no key down the row goes on waiting; there is no time limit.
  if (!code || listenStartedFrame_ == time().frame) return;
  // PadEast closes an idle panel but does not cancel a wait, so it can be bound in a gamepad row.
  if (*code == host::Key::Escape || *code == kPadBack) {
    stopListening();
    refresh();
    return;
  }
  // The start button and a phone's back key stay the pause panel's (unless this is the Pause
  // row); a row asks for its own kind of key.
  if ((*code == host::Key::PadStart && listenAction_ != "Pause") || *code == host::Key::Back) return;
  if (host::Key::isPadButton(*code) != listenPad_) return;
  take(*code);
}

// options_.bindings holds an entry only for actions that were rebound; the others are read from
// Input. An entry counts for both kinds, so one without gamepad buttons gives an empty list and
// not the game's own buttons. For {"Space", "Pad:a"} the key row gets "Space" and the gamepad row
// "Pad:a", with the order within a kind kept.
std::vector<std::string> OptionsPanel::keysOf(const std::string& action, bool pad) const {
  std::vector<std::string> all;
  if (auto it = options_.bindings.find(action); it != options_.bindings.end())
    all = it->second;
  else if (auto* in = game().findSystem<host::Input>())
    all = GameOptions::boundKeys(*in, action);
  std::vector<std::string> out;
  for (const std::string& n : all)
    if (isPad(n) == pad) out.push_back(n);
  return out;
}

void OptionsPanel::listen(const std::string& action, bool pad) {
  // A tap on the row that waits leaves it as it was (a phone has no Escape key).
  if (listenAction_ == action && listenPad_ == pad) {
    stopListening();
  } else {
    // If another row was waiting, it is simply replaced: its binding has not been touched, and the
    // keys stay claimed.
    listenAction_ = action;
    listenPad_ = pad;
    listenStartedFrame_ = game().time().frame;  // the key that pressed the row is not its new key
    // The keys are the row's until it has its key: the focus of the panel's buttons leaves them.
    if (auto* in = game().findSystem<host::Input>()) in->setKeysTaken(true);
  }
  refresh();
}

// Does not redraw, so callers follow it with refresh or changed to remove the "press..." text and
// the hint.
void OptionsPanel::stopListening() {
  listenAction_.clear();
  listenEndedFrame_ = game().time().frame;
  if (auto* in = game().findSystem<host::Input>()) in->setKeysTaken(false);
}

void OptionsPanel::take(int code) {
  // Copied first because stopListening clears listenAction_. listenPad_ is left alone by it and
  // stays valid for the rest of this method.
  const std::string action = listenAction_;
  const std::string name = host::Key::name(code);
  stopListening();

  // The new key replaces all of the action's keys of this kind, and the first of them is what can
  // be handed over. With Jump on "Space" and "W" and Left on "A", pressing A for Jump gives Jump
  // "A" and Left "Space"; "W" is dropped.
  std::vector<std::string> mine = keysOf(action, listenPad_);
  const std::string old = mine.empty() ? std::string() : mine.front();
  // Collected apart from options_, so that keysOf sees the old bindings for all actions while the
  // loop runs.
  std::map<std::string, std::vector<std::string>> next;
  for (const std::string& other : GameOptions::actions()) {
    std::vector<std::string> same = keysOf(other, listenPad_), rest = keysOf(other, !listenPad_);
    if (other == action) {
      same = {name};
    } else if (std::find(same.begin(), same.end(), name) != same.end()) {
      // The key moves here; the action it came from keeps a key of its kind.
      same.erase(std::remove(same.begin(), same.end(), name), same.end());
      // The old key is passed on only to an action left with none of this kind: one that had "A"
      // and "Q" just keeps "Q". If the old key is the very key being taken, it is not given back,
      // since both actions would then share it.
      if (same.empty() && !old.empty() && old != name) same.push_back(old);
    } else if (!options_.bindings.count(other)) {
      continue;  // untouched: keeps the game's own binding
    }
    // Keyboard keys go first and gamepad buttons after them, whichever kind was changed. Both must
    // be stored, because an entry hides the game's own binding for the whole action: saving just
    // the new key would leave its gamepad row at "none".
    std::vector<std::string> both = listenPad_ ? rest : same;
    both.insert(both.end(), (listenPad_ ? same : rest).begin(), (listenPad_ ? same : rest).end());
    next[other] = both;
  }
  for (auto& [a, keys] : next) options_.bindings[a] = keys;
  changed();
}

void OptionsPanel::changed() {
  // The service gets the options before the labels are redrawn, since refresh reads rows without
  // an entry from Input.
  game().system<OptionsService>().set(options_);
  refresh();
}

void OptionsPanel::refresh() {
  // The position in this list is the position in values and valuesB, so a new row must be added at
  // the same place in all three. The ten options fill 0 to 9, the keys of the seven actions 10 to
  // 16 and their gamepad buttons 17 to 23. Entries 5 to 9 hold the places of the switches, whose
  // captions showSwitch writes instead.
  std::vector<std::string> texts = {percent(options_.musicVolume),      percent(options_.effectsVolume),
                                    percent(options_.controlSize),      percent(options_.controlOpacity),
                                    touchShown(options_.touchControls), onOff(options_.showFrameRate),
                                    onOff(options_.coyoteGrace),        onOff(options_.jumpBuffer),
                                    onOff(!options_.hideGhost),         onOff(options_.runTimer)};
  for (bool pad : {false, true})
    for (const std::string& a : GameOptions::actions())
      texts.push_back(!listenAction_.empty() && listenAction_ == a && listenPad_ == pad ? "press..."
                                                                                        : shown(keysOf(a, pad)));
  // Stays empty when no row waits, which clears the hint in both layouts.
  std::string wait;
  if (!listenAction_.empty()) {
    // The way out, in the words of the device in use.
    auto device = host::Input::Device::Keyboard;
    if (auto* in = game().findSystem<host::Input>()) device = in->lastDevice();
    std::string out = device == host::Input::Device::Gamepad ? "Back cancels"
                      : device == host::Input::Device::Touch ? "tap the row again to cancel"
                      : device == host::Input::Device::Mouse ? "Escape or a click on the row cancels"
                                                             : "Escape cancels";
    wait = (listenPad_ ? "Press a gamepad button for " : "Press a key for ") + listenAction_ + " (" + out + ")";
  }
  // Same order as entries 5 to 9 above: index 8 takes switches[3], the ghost. That option is
  // stored as hideGhost, so it is negated to read On while the ghost is shown.
  const bool switches[kSwitches] = {options_.showFrameRate, options_.coyoteGrace, options_.jumpBuffer,
                                    !options_.hideGhost, options_.runTimer};
  // Both layouts are written, so the hidden one is already right when the screen turns. Surplus
  // labels or texts are ignored, and empty references are skipped.
  for (auto* list : {&values, &valuesB})
    for (size_t i = 0; i < list->size() && i < texts.size(); ++i)
      if (host::TextLabel* label = (*list)[i].get()) {
        if (i >= kFirstSwitch && i < kFirstSwitch + kSwitches)
          showSwitch(*label, switches[i - kFirstSwitch]);
        else
          label->text = texts[i];
      }
  for (auto* h : {&hint, &hintB})
    if (*h) (*h)->text = wait;
}

void OptionsPanel::MusicDown() {
  // The clamp also absorbs a partial step: from 5 this goes to 0, and MusicUp goes from 95 to 100.
  options_.musicVolume = std::max(0, options_.musicVolume - kVolumeStep);
  changed();
}
void OptionsPanel::MusicUp() {
  options_.musicVolume = std::min(100, options_.musicVolume + kVolumeStep);
  changed();
}
void OptionsPanel::EffectsDown() {
  options_.effectsVolume = std::max(0, options_.effectsVolume - kVolumeStep);
  changed();
}
void OptionsPanel::EffectsUp() {
  options_.effectsVolume = std::min(100, options_.effectsVolume + kVolumeStep);
  changed();
}
void OptionsPanel::SizeDown() {
  // SizeDown and SizeUp keep the size between 50 and 150 percent, well inside the 10 to 400 that
  // OnScreenControl accepts.
  options_.controlSize = std::max(50, options_.controlSize - kSizeStep);
  changed();
}
void OptionsPanel::SizeUp() {
  options_.controlSize = std::min(150, options_.controlSize + kSizeStep);
  changed();
}
void OptionsPanel::OpacityDown() {
  // Stops at 20 and not 0, because OnScreenControl multiplies the authored opacity by this
  // percentage and 0 would make the controls invisible.
  options_.controlOpacity = std::max(20, options_.controlOpacity - kOpacityStep);
  changed();
}
void OptionsPanel::OpacityUp() {
  options_.controlOpacity = std::min(100, options_.controlOpacity + kOpacityStep);
  changed();
}
void OptionsPanel::CycleTouchControls() {
  // The remainder wraps the last choice to the first: 0, 1, 2, then (2 + 1) % 3 = 0.
  options_.touchControls = (options_.touchControls + 1) % 3;
  changed();
}
void OptionsPanel::ToggleFrameRate() {
  options_.showFrameRate = !options_.showFrameRate;
  changed();
}
void OptionsPanel::ToggleLedgeGrace() {
  options_.coyoteGrace = !options_.coyoteGrace;
  changed();
}
void OptionsPanel::ToggleJumpBuffer() {
  options_.jumpBuffer = !options_.jumpBuffer;
  changed();
}
void OptionsPanel::ToggleGhost() {
  options_.hideGhost = !options_.hideGhost;
  changed();
}
void OptionsPanel::ToggleRunTimer() {
  options_.runTimer = !options_.runTimer;
  changed();
}
// The names passed here and below must be spelled as in GameOptions::actions(): refresh and take
// compare against that list, so an unknown name would show no "press..." and receive no key.
void OptionsPanel::BindJump() { listen("Jump", false); }
void OptionsPanel::BindLeft() { listen("Left", false); }
void OptionsPanel::BindRight() { listen("Right", false); }
void OptionsPanel::BindUp() { listen("Up", false); }
void OptionsPanel::BindDown() { listen("Down", false); }
void OptionsPanel::BindGrab() { listen("Grab", false); }
void OptionsPanel::BindPause() { listen("Pause", false); }
void OptionsPanel::BindPadJump() { listen("Jump", true); }
void OptionsPanel::BindPadLeft() { listen("Left", true); }
void OptionsPanel::BindPadRight() { listen("Right", true); }
void OptionsPanel::BindPadUp() { listen("Up", true); }
void OptionsPanel::BindPadDown() { listen("Down", true); }
void OptionsPanel::BindPadGrab() { listen("Grab", true); }
void OptionsPanel::BindPadPause() { listen("Pause", true); }

void OptionsPanel::ResetKeys() {
  // Ends the wait first, so that the keys are given back to the panel's buttons.
  if (!listenAction_.empty()) stopListening();
  // With no entries left, keysOf falls back to Input for both kinds; volumes, sizes and switches
  // are not affected.
  options_.bindings.clear();
  changed();
}
