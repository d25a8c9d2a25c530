/*
 * Names and reads the stored bests, turns a run's start and its replay into header text and back,
 * and keeps one log of the run under way. Replay::text writes the header that Replay::load later
 * checks value by value, with RunStart doing the start and the key bindings in both directions. A
 * loaded Replay goes to RunLog::playReplay, which puts its options and input to work and leaves
 * its start in pendingStart; endReplay stops the input and reloads the options. The log is found
 * as a game service and kept across scene loads.
 */
#include "flow/BestRuns.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "flow/GameOptions.h"
#include "flow/OptionsService.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/input/Input.h"
#include "host/input/InputMapping.h"
#include "host/store/SettingsStore.h"

#ifndef SKOKAN_VERSION
// Used when the build defines no version. Replays compare this text exactly, so two builds that
// both fall back to it accept each other's replays.
#define SKOKAN_VERSION "0"
#endif

namespace bestrun {

const char* gameVersion() { return SKOKAN_VERSION; }

std::string timeKey(const std::string& level) { return "best." + level + ".time"; }
std::string scoreKey(const std::string& level) { return "best." + level + ".score"; }
std::string cherriesKey(const std::string& level) { return "best." + level + ".cherries"; }

LevelBest load(const host::SettingsStore& store, const std::string& level) {
  LevelBest b;
  // A value no run could have (damaged, or written by hand) reads as none kept.
  const int t = store.getInt(timeKey(level), 0);
  b.ticks = t > 0 ? t : 0;
  const int s = store.getInt(scoreKey(level), -1);
  // Zero is a real score, so "none kept" needs -1 here, while a time of 0 can mean it above.
  b.score = s >= 0 ? s : -1;
  const int c = store.getInt(cherriesKey(level), -1);
  b.cherries = c >= 0 ? c : -1;
  return b;
}

std::filesystem::path dataFolder(const host::SettingsStore& store) {
  std::filesystem::path folder = store.path().parent_path();
  // A settings path that is a bare file name has an empty parent; "." makes the current folder
  // explicit.
  return folder.empty() ? std::filesystem::path(".") : folder;
}

std::filesystem::path ghostFile(const std::filesystem::path& folder, const std::string& level) {
  return folder / "ghosts" / (level + ".ghost");
}

std::filesystem::path replayFile(const std::filesystem::path& folder, const std::string& level) {
  return folder / "replays" / (level + ".replay");
}

std::string formatTime(int ticks, float step) {
  // The small addend keeps a product that lands a hair under a whole hundredth from being floored
  // to the one before. 1047 ticks of 1/60 s give 1745 hundredths: 0 minutes, 17 seconds, 45
  // hundredths, so "0:17.45".
  const long long hundredths = static_cast<long long>(std::floor(static_cast<double>(ticks) * step * 100.0 + 1e-6));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld.%02lld", hundredths / 6000, (hundredths / 100) % 60, hundredths % 100);
  return buf;
}

}  // namespace bestrun

// --- what a run starts from ----------------------------------------------------------------

namespace {

std::string number(float v) {
  char buf[32];
  // Nine significant digits are enough for any float to read back as the same value, so a replay
  // starts exactly where the run did; 0.7f is written as 0.699999988.
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

bool toFloat(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  // The whole text must be one finite number: "1.5x", "inf" and "nan" fail. The output is written
  // even then, so use it only after true.
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

bool toInt(const std::string& s, int& out) {
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  // The limits fit an int, and they also catch text too long for a long, which strtol returns as
  // its largest or smallest value. On failure the output keeps its old value.
  if (s.empty() || end != s.c_str() + s.size() || v < -1000000000 || v > 1000000000) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

std::string RunStart::headerText() const {
  return "live " + std::to_string(live) + " score " + std::to_string(score) + " x " + number(x) + " y " + number(y) +
         " checkpoint " + std::to_string(checkpointScore) + " difficulty " + number(difficult) + " coyote " +
         (coyote ? "1" : "0") + " buffer " + (buffer ? "1" : "0");
}

std::string RunStart::keysText() const {
  std::string out;
  // The map goes through its actions in sorted order, so equal bindings give equal text.
  for (const auto& [action, names] : bindings) {
    std::string list;
    for (const std::string& n : names) {
      // A name holding a space or a separator ("AC Back", ",") goes by its key code.
      std::string written = n;
      if (n.find_first_of(" ,=") != std::string::npos)
        if (auto code = host::Key::fromName(n)) written = "Code:" + std::to_string(*code);
      list += (list.empty() ? "" : ",") + written;
    }
    out += (out.empty() ? "" : " ") + action + "=" + list;
  }
  return out;
}

// Values are stored as they are read, so after false the object may be half changed; Replay::load
// then drops the whole Replay. The name and value pairs may come in any order.
bool RunStart::parse(const std::string& startText, const std::string& keys, std::string& why) {
  std::istringstream in(startText);
  std::string name, value;
  int seen = 0;
  while (in >> name) {
    if (!(in >> value)) {
      why = "'start' has no value for " + name;
      return false;
    }
    int i = 0;
    bool ok = true;
    if (name == "live")
      ok = toInt(value, live);
    else if (name == "score")
      ok = toInt(value, score);
    else if (name == "x")
      ok = toFloat(value, x);
    else if (name == "y")
      ok = toFloat(value, y);
    else if (name == "checkpoint")
      ok = toInt(value, checkpointScore);
    else if (name == "difficulty")
      ok = toFloat(value, difficult);
    else if (name == "coyote" && (ok = toInt(value, i)))
      coyote = i == 1;
    else if (name == "buffer" && (ok = toInt(value, i)))
      buffer = i == 1;
    else if (name != "coyote" && name != "buffer") {
      why = "'start' names an unknown value '" + name + "'";
      return false;
    }
    // A bad number for coyote or buffer also ends here: its branch is not taken, but the
    // assignment in the condition has cleared ok, and the last test keeps the name from being
    // called unknown.
    if (!ok) {
      why = "'start': " + name + " " + value + " is not a number";
      return false;
    }
    ++seen;
  }
  if (seen < 6) {
    why = "'start' lacks some of live, score, x, y, checkpoint, difficulty";
    return false;
  }
  bindings.clear();
  std::istringstream ks(keys);
  std::string entry;
  while (ks >> entry) {
    const auto eq = entry.find('=');
    // Both sides of the '=' must hold something: "=Space" and "Jump=" are refused.
    if (eq == std::string::npos || eq == 0 || eq + 1 == entry.size()) {
      why = "'keys' entry '" + entry + "' is not ACTION=KEY,KEY";
      return false;
    }
    std::vector<std::string> names;
    std::string list = entry.substr(eq + 1);
    // For "Left,A" the comma at 4 gives "Left", the search goes on from 5, and "A" ends it. The <=
    // lets the empty name after a trailing comma be checked too.
    for (size_t at = 0; at <= list.size();) {
      const size_t comma = list.find(',', at);
      std::string n = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
      if (!host::Key::fromName(n)) {
        why = "'keys' names an unknown key '" + n + "'";
        return false;
      }
      names.push_back(n);
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
    // An action listed twice keeps its last list.
    bindings[entry.substr(0, eq)] = names;
  }
  return true;
}

// --- replays --------------------------------------------------------------------------------

std::optional<Replay> Replay::load(const std::filesystem::path& file, const std::string& level, Refusal& refusal,
                                   std::string& why) {
  refusal = Refusal::None;
  const std::string name = file.string();
  std::error_code ec;
  // The error_code form returns false instead of throwing, so a path whose status can't be read is
  // also reported as missing.
  if (!std::filesystem::exists(file, ec)) {
    refusal = Refusal::Missing;
    why = name + ": no best run kept";
    return std::nullopt;
  }
  Replay r;
  try {
    // The script loader reports trouble by throwing; here it becomes a refusal like the others,
    // with the loader's own message kept.
    r.script = host::InputScript::load(file);
  } catch (const std::exception& e) {
    refusal = Refusal::Damaged;
    why = std::string(e.what()) + " (the replay is damaged)";
    return std::nullopt;
  }
  const std::string version = r.script.headerValue("skokan");
  if (version.empty()) {
    refusal = Refusal::Damaged;
    why = name + ": not a replay (no '#@ skokan VERSION' header)";
    return std::nullopt;
  }
  // Checked before the remaining header values, so a replay from another version is refused as
  // such and not as damaged.
  if (version != bestrun::gameVersion()) {
    refusal = Refusal::OtherVersion;
    why = name + ": recorded by skokan " + version + ", this is skokan " + bestrun::gameVersion() +
          "; a replay plays only in the version that recorded it";
    return std::nullopt;
  }
  r.level = r.script.headerValue("level");
  // An empty level argument accepts a replay of any level, but the replay must still name one.
  if (r.level.empty() || (!level.empty() && r.level != level)) {
    refusal = r.level.empty() ? Refusal::Damaged : Refusal::OtherLevel;
    why = name + ": " + (r.level.empty() ? "names no level" : "a replay of " + r.level + ", not of " + level);
    return std::nullopt;
  }
  // Filled only when the start or the keys fail to parse. Left empty, it tells the message below
  // that time or goal was at fault.
  std::string bad;
  int goal = 0;
  if (!r.start.parse(r.script.headerValue("start"), r.script.headerValue("keys"), bad) ||
      !toInt(r.script.headerValue("time"), r.ticks) || r.ticks <= 0 || !toInt(r.script.headerValue("goal"), goal) ||
      goal <= 0) {
    refusal = Refusal::Damaged;
    why = name + ": the header is damaged (" + (bad.empty() ? "time or goal missing" : bad) + ")";
    return std::nullopt;
  }
  r.goalFrame = static_cast<std::uint64_t>(goal);
  return r;
}

// Works on a copy whose header is rebuilt from the fields, so nothing from an earlier header is
// carried along. The version written is that of the running game.
std::string Replay::text() const {
  host::InputScript s = script;
  s.header.clear();
  s.setHeader("skokan", bestrun::gameVersion());
  s.setHeader("level", level);
  s.setHeader("start", start.headerText());
  s.setHeader("keys", start.keysText());
  s.setHeader("time", std::to_string(ticks));
  s.setHeader("goal", std::to_string(goalFrame));
  return s.text();
}

// --- the run log ------------------------------------------------------------------------------

void RunLog::describe(host::TypeBuilder<RunLog>&) {}

void RunLog::onCreate() {
  // The first log registered stays the service; a later one is neither registered nor kept across
  // loads.
  if (game().findService<RunLog>()) return;
  game().setService(this);
  game().keepAcrossLoads(entity());
}

RunLog& RunLog::of(host::Game& game) {
  if (RunLog* log = game.findService<RunLog>()) return *log;
  host::Entity& e = game.createEntity("Run Log");
  RunLog& log = e.addComponent<RunLog>();
  // The lookup is repeated because onCreate may already have registered the new log.
  if (!game.findService<RunLog>()) {  // made outside a scene load: registered here
    game.setService(&log);
    game.keepAcrossLoads(e);
  }
  return log;
}

void RunLog::completed() {
  // Only the first call counts, so reaching the goal again can't move finishFrame. With startFrame
  // 120 and the goal in frame 1500 it is 1380.
  if (finished) return;
  finished = true;
  finishFrame = time().frame - startFrame;
}

void RunLog::playReplay(Replay r, std::uint64_t offset) {
  replay = true;
  replayLevel = r.level;
  replayGoalFrame = r.goalFrame;
  replayTicks = r.ticks;
  pendingStart = r.start;
  // The run steers with the keys and the jump assists it was played with (the player's own are
  // kept in the store, and come back when the replay ends).
  GameOptions options;
  auto* service = game().findSystem<OptionsService>();
  // Starting from the options in use keeps the volumes and display settings as they are; only the
  // bindings and the two assists are replaced.
  if (service) options = service->options();
  options.bindings = r.start.bindings;
  options.coyoteGrace = r.start.coyote;
  options.jumpBuffer = r.start.buffer;
  if (service)
    service->useForNow(options);
  else
    options.applyToHost(game());
  if (auto* input = game().findSystem<host::Input>()) input->playReplay(std::move(r.script), offset);
}

void RunLog::endReplay() {
  // Without a replay nothing is reloaded, so options in use are left alone. The replay's level,
  // goal frame and ticks keep their last values after an end, so check the replay flag before
  // reading them.
  if (!replay) return;
  replay = false;
  // A start not yet taken up would otherwise be put into the next run's counters.
  pendingStart.reset();
  if (auto* input = game().findSystem<host::Input>()) input->stopReplay();
  if (auto* service = game().findSystem<OptionsService>()) service->reload();
}

HOST_COMPONENT(RunLog);
