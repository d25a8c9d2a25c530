/*
 * Reads, checks and writes the options record in the settings store, and hands its volumes and
 * bindings to the host's sound and input services. Loading replaces a bad value with its default,
 * while saving clamps numbers into the same ranges. The list from actions() decides which bindings
 * are loaded, saved and reset, and slotFor ties each of those names to the input mapping it
 * changes. An action absent from the bindings map means the project's own binding, both in the
 * store and when applied.
 */
#include "flow/GameOptions.h"

#include <algorithm>

#include "host/audio/Audio.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/input/Input.h"
#include "host/store/SettingsStore.h"

namespace {

// These texts are the names in players' stores: after a change to one, the value saved under the
// old name is no longer found and the default is read.
constexpr const char* kMusic = "options.musicVolume";
constexpr const char* kEffects = "options.effectsVolume";
constexpr const char* kSize = "options.controlSize";
constexpr const char* kOpacity = "options.controlOpacity";
constexpr const char* kTouch = "options.touchControls";
constexpr const char* kFps = "options.showFrameRate";
constexpr const char* kCoyote = "options.coyoteGrace";
constexpr const char* kBuffer = "options.jumpBuffer";
constexpr const char* kHideGhost = "options.hideGhost";
constexpr const char* kRunTimer = "options.runTimer";
const std::string kBindPrefix = "options.keys.";

// A value out of range becomes the default, not the nearest limit: a stored control size of 400
// reads as 100, not 150.
int ranged(const host::SettingsStore& s, const char* key, int def, int lo, int hi) {
  const int v = s.getInt(key, def);
  return v >= lo && v <= hi ? v : def;
}

// A switch stored as 1 (on) or 0 (off); missing or damaged, it is its default.
bool flag(const host::SettingsStore& s, const char* key, bool def = false) {
  const int v = s.getInt(key, def ? 1 : 0);
  return v == 1 || v == 0 ? v == 1 : def;
}

std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    std::string part = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Empty parts are dropped, so "Space,,A" gives two names. An empty list gives none, which load
    // treats as damaged.
    if (!part.empty()) out.push_back(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// The mapping an action changes: a button's keys, or one side of an axis.
struct Slot {
  // Both pointers lead into the input service's own mapping and are set together or both null, so
  // testing keys is enough.
  std::vector<int>* keys = nullptr;
  std::vector<int>* pad = nullptr;
};

// An unknown action, or one whose mapping the project lacks, gives an empty Slot. Left and Right
// are two sides of one axis, so rebinding one leaves the other's keys alone.
Slot slotFor(host::Input& input, const std::string& action) {
  auto axisSide = [&](const char* axis, bool positive) -> Slot {
    host::AxisMapping* a = input.axisMapping(axis);
    if (!a) return {};
    return positive ? Slot{&a->positiveKeys, &a->positivePadButtons} : Slot{&a->negativeKeys, &a->negativePadButtons};
  };
  if (action == "Jump" || action == "Grab" || action == "Pause") {
    host::ButtonMapping* b = input.buttonMapping(action);
    return b ? Slot{&b->keys, &b->padButtons} : Slot{};
  }
  if (action == "Left") return axisSide("Horizontal", false);
  if (action == "Right") return axisSide("Horizontal", true);
  if (action == "Down") return axisSide("Vertical", false);
  if (action == "Up") return axisSide("Vertical", true);
  return {};
}

}  // namespace

const std::vector<std::string>& GameOptions::actions() {
  static const std::vector<std::string> kActions{"Jump", "Left", "Right", "Up", "Down", "Grab", "Pause"};
  return kActions;
}

GameOptions GameOptions::load(const host::SettingsStore& s) {
  GameOptions o;
  o.musicVolume = ranged(s, kMusic, 100, 0, 100);
  o.effectsVolume = ranged(s, kEffects, 100, 0, 100);
  o.controlSize = ranged(s, kSize, 100, 50, 150);
  o.controlOpacity = ranged(s, kOpacity, 100, 20, 100);
  o.touchControls = ranged(s, kTouch, 0, 0, 2);
  o.showFrameRate = flag(s, kFps);
  o.coyoteGrace = flag(s, kCoyote, true);
  o.jumpBuffer = flag(s, kBuffer, true);
  o.hideGhost = flag(s, kHideGhost);
  o.runTimer = flag(s, kRunTimer);
  for (const std::string& action : actions()) {
    const std::string key = kBindPrefix + action;
    // An action without a stored key stays out of the map, which leaves it on the project's
    // binding.
    if (!s.has(key)) continue;
    std::vector<std::string> names = split(s.getString(key, ""));
    // A binding with a name no key has (or none at all) is damaged: the default stays.
    const bool good = !names.empty() && std::all_of(names.begin(), names.end(), [](const std::string& n) {
      return host::Key::fromName(n).has_value();
    });
    // One unknown name rejects the whole list, so a binding is never taken in part.
    if (good)
      o.bindings[action] = names;
    else
      host::Log::warning("options: " + key + " holds no usable key; the default binding stays");
  }
  return o;
}

// Clamping matters because load does not clamp: a control size of 170 is saved as 150, where 170
// itself would come back as 100.
void GameOptions::save(host::SettingsStore& s) const {
  s.setInt(kMusic, std::clamp(musicVolume, 0, 100));
  s.setInt(kEffects, std::clamp(effectsVolume, 0, 100));
  s.setInt(kSize, std::clamp(controlSize, 50, 150));
  s.setInt(kOpacity, std::clamp(controlOpacity, 20, 100));
  s.setInt(kTouch, std::clamp(touchControls, 0, 2));
  s.setInt(kFps, showFrameRate ? 1 : 0);
  s.setInt(kCoyote, coyoteGrace ? 1 : 0);
  s.setInt(kBuffer, jumpBuffer ? 1 : 0);
  s.setInt(kHideGhost, hideGhost ? 1 : 0);
  s.setInt(kRunTimer, runTimer ? 1 : 0);
  for (const std::string& action : actions()) {
    auto it = bindings.find(action);
    if (it == bindings.end() || it->second.empty()) {
      // An unbound action must lose its stored key, or the earlier binding would return at the
      // next load.
      s.remove(kBindPrefix + action);
      continue;
    }
    std::string list;
    for (const std::string& n : it->second) list += (list.empty() ? "" : ",") + n;
    s.setString(kBindPrefix + action, list);
  }
}

// Only the store is changed. A record already loaded keeps its values until it is loaded and
// applied again.
void GameOptions::reset(host::SettingsStore& s) {
  for (const char* key : {kMusic, kEffects, kSize, kOpacity, kTouch, kFps, kCoyote, kBuffer, kHideGhost, kRunTimer})
    s.remove(key);
  for (const std::string& action : actions()) s.remove(kBindPrefix + action);
}

void GameOptions::applyToHost(host::Game& game) const {
  if (auto* audio = game.findSystem<host::Audio>())
    audio->setVolumes(static_cast<float>(musicVolume) / 100.0f, static_cast<float>(effectsVolume) / 100.0f);
  if (auto* input = game.findSystem<host::Input>()) {
    // Goes back to the project's mapping first, so an action that has left the bindings since the
    // last call does not keep its old keys.
    input->restoreMapping();
    for (const auto& [action, names] : bindings) {
      Slot slot = slotFor(*input, action);
      if (!slot.keys) continue;
      // Both lists are emptied, since a binding replaces keyboard and pad together: Jump bound to
      // "Pad:a" alone has no keyboard key left.
      slot.keys->clear();
      slot.pad->clear();
      for (const std::string& n : names)
        if (auto code = host::Key::fromName(n))
          (host::Key::isPadButton(*code) ? slot.pad : slot.keys)->push_back(*code);
    }
  }
}

std::vector<std::string> GameOptions::boundKeys(const host::Input& input, const std::string& action) {
  // The cast is needed only because slotFor returns pointers that can be written through; this
  // method just reads them. Keyboard names come before pad names, whatever order they were bound
  // in.
  Slot slot = slotFor(const_cast<host::Input&>(input), action);
  std::vector<std::string> out;
  if (!slot.keys) return out;
  for (int k : *slot.keys) out.push_back(host::Key::name(k));
  for (int k : *slot.pad) out.push_back(host::Key::name(k));
  return out;
}
