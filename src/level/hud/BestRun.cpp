/*
 * Times the run through a level, records it, and keeps the best one with a ghost to race and an
 * input replay. The run's state lives in the game's RunLog, not in this component, so onCreate can
 * continue it after a restart. physicsTick counts ticks, frameTick samples the hopper and calls
 * finish once the log says the goal was reached, and lateTick places the ghost. The tick count
 * ties these together: it is the time shown, the index into the ghost's samples and the measure of
 * the best run.
 */
#include "level/hud/BestRun.h"

#include <algorithm>
#include <string>

#include "flow/BestRuns.h"
#include "flow/GameOptions.h"
#include "flow/ManagerNummers.h"
#include "flow/OptionsService.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/input/Input.h"
#include "host/render/Sprite.h"
#include "host/render/TextLabel.h"
#include "host/store/SettingsStore.h"
#include "level/hud/LevelSummary.h"
#include "movement/Player.h"

HOST_COMPONENT(BestRun);

void BestRun::describe(host::TypeBuilder<BestRun>& t) {
  t.field("player", &BestRun::player, "the hopper whose run is timed")
      .field("model", &BestRun::model, "the hopper's picture: the ghost keeps its place, facing and frame")
      .field("ghost", &BestRun::ghost, "the translucent hopper drawn along the best run")
      .field("summary", &BestRun::summary, "the level's score and cherries")
      .field("timerLabels", &BestRun::timerLabels, "the HUD's run timer, one per layout")
      .field("resultLabels", &BestRun::resultLabels, "the level-complete panel's time line, one per layout");
}

void BestRun::onCreate() {
  RunLog& log = RunLog::of(game());
  const std::string& level = game().activeSceneName();
  // Ended before the block below, so that a replay's start values are not applied to another
  // level.
  if (log.replay && log.replayLevel != level) log.endReplay();

  ManagerNummers* counters = ManagerNummers::registered(game());
  if (log.replay && log.pendingStart && counters) {
    // The replay's level starts as its run did (this runs before the hopper reads the counters).
    const RunStart& s = *log.pendingStart;
    counters->live = s.live;
    counters->score = s.score;
    counters->xPos = s.x;
    counters->yPos = s.y;
    counters->CheckPointScore = s.checkpointScore;
    counters->difficult = s.difficult;
    // Used once: a restart within the replay then keeps the counters as they are instead of going
    // back to the start.
    log.pendingStart.reset();
  }

  // Only an announced restart of the same, unfinished level continues the run; its ticks, samples
  // and captured input then carry on, so the time before the restart counts.
  const bool goesOn = log.restartPending && log.level == level && !log.finished;
  // Cleared in both cases, so that loading the level later without a restart begins a new run.
  log.restartPending = false;
  if (!goesOn) {
    // A new run of this level: its start, its time from zero, its input from the next frame.
    log.level = level;
    // Captured events carry absolute frames; finish subtracts this one to make them relative to
    // the run.
    log.startFrame = time().frame;
    log.ticks = 0;
    log.finished = false;
    log.finishFrame = 0;
    // The level and version stored here are what loadGhost compares before it accepts a saved
    // track.
    log.track = GhostTrack{level, bestrun::gameVersion(), {}};
    RunStart s;
    if (counters) {
      s.live = counters->live;
      s.score = counters->score;
      s.x = counters->xPos;
      s.y = counters->yPos;
      s.checkpointScore = counters->CheckPointScore;
      s.difficult = counters->difficult;
    }
    const GameOptions options = currentOptions();
    // The jump assists and key bindings belong to the start too, since the same key presses could
    // play out differently under other settings.
    s.coyote = options.coyoteGrace;
    s.buffer = options.jumpBuffer;
    if (auto* input = game().findSystem<host::Input>()) {
      for (const std::string& action : GameOptions::actions()) {
        auto keys = GameOptions::boundKeys(*input, action);
        if (!keys.empty()) s.bindings[action] = keys;
      }
      // Started for new runs only, so a continued run keeps the input from before its restart.
      input->startCapture();
    }
    log.start = s;
  }
  loadGhost();
}

// Clears the old track and hides the ghost first, so every early return leaves the level without
// one. A file that does not exist is passed over silently; one that is unreadable, empty, or of
// another level or version is reported in the log.
void BestRun::loadGhost() {
  ghostTrack_.reset();
  if (ghost) ghost->entity().setActive(false);
  auto* store = game().findSystem<host::SettingsStore>();
  if (!store || currentOptions().hideGhost) return;
  const std::string& level = game().activeSceneName();
  const RunLog& log = RunLog::of(game());
  if (log.replay && log.replayLevel == level) return;  // it would stand right behind the hopper
  const auto file = bestrun::ghostFile(bestrun::dataFolder(*store), level);
  // With the error code, a failing file system query does not throw and counts as no ghost.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  std::string why;
  auto track = GhostTrack::load(file, why);
  if (track && track->level != level) why = "a ghost of " + track->level + ", not of " + level;
  if (track && track->version != bestrun::gameVersion())
    why = "a ghost of skokan " + track->version + ", this is skokan " + bestrun::gameVersion();
  if (!why.empty() || !track || track->samples.empty()) {
    host::Log::warning(file.string() + ": " + (why.empty() ? "an empty ghost" : why) + "; the level plays without it");
    return;
  }
  ghostTrack_ = std::move(track);
}

// Without the options service the defaults of GameOptions apply.
GameOptions BestRun::currentOptions() const {
  if (const auto* service = game().findSystem<OptionsService>()) return service->options();
  return {};
}

void BestRun::onStart() {
  RunLog& log = RunLog::of(game());
  if (log.replay && log.replayLevel == game().activeSceneName() && player && !game().findSystem<OptionsService>()) {
    // The replay's jump assists in a game without the options service (the hopper keeps its
    // authored ones there; with the service it pulls the replay's).
    player->coyoteTime = log.start.coyote ? GameOptions::kCoyoteSeconds : 0.0f;
    player->jumpBufferTime = log.start.buffer ? GameOptions::kJumpBufferSeconds : 0.0f;
  }
}

void BestRun::physicsTick() {
  RunLog& log = RunLog::of(game());
  if (log.finished || !player || !player->enabled() || !player->entity().activeInHierarchy()) return;
  ++log.ticks;
}

void BestRun::frameTick() {
  RunLog& log = RunLog::of(game());
  if (!log.finished && model && log.track.samples.size() < GhostTrack::kMaxSamples) {
    const host::Vec3 p = model->entity().position();
    // The mask keeps the frame number within 0 to 127.
    GhostTrack::Sample s{p.x, p.y, model->entity().eulerAngles().y < 0, model->frame & 0x7f};
    // One sample per tick of the timer (a long frame may hold several ticks, a short one none).
    while (log.track.samples.size() <= static_cast<std::size_t>(log.ticks) &&
           log.track.samples.size() < GhostTrack::kMaxSamples)
      log.track.samples.push_back(s);
  }
  // log.finished stays true in later frames, so done_ limits finish to one call.
  if (log.finished && !done_) finish(log);

  const auto* service = game().findSystem<OptionsService>();
  const bool wantTimer = service && service->options().runTimer;
  const std::string text = bestrun::formatTime(log.ticks, time().fixedStep);
  for (auto& l : timerLabels) {
    if (!l) continue;
    if (l->entity().activeSelf() != wantTimer) l->entity().setActive(wantTimer);
    if (wantTimer) l->text = text;
  }
}

void BestRun::lateTick() {
  if (!ghost) return;
  const RunLog& log = RunLog::of(game());
  // Reading the sample at the current tick compares both runs at equal times. Without a sample the
  // ghost is hidden.
  const GhostTrack::Sample* s = ghostTrack_ ? ghostTrack_->at(static_cast<std::size_t>(log.ticks)) : nullptr;
  // Shown from the start of the run until the hopper reaches the goal.
  const bool show = s && !log.finished && log.ticks > 0;
  if (ghost->entity().activeSelf() != show) ghost->entity().setActive(show);
  if (!show) return;
  // Samples hold only x and y; the depth comes from the hopper's picture or, without one, from the
  // ghost itself.
  const float z = model ? model->entity().position().z : ghost->entity().position().z;
  ghost->entity().setPosition({s->x, s->y, z});
  ghost->entity().setRotation(host::quatFromEuler({0, s->facingLeft ? -90.0f : 90.0f, 0}));
  ghost->frame = s->sheetFrame;
}

// Writes the result line and, unless this is a replay or there is no store, updates the records.
// Score, cherries and time are compared separately, so the stored bests may come from different
// runs.
void BestRun::finish(RunLog& log) {
  done_ = true;
  auto* input = game().findSystem<host::Input>();
  auto* store = game().findSystem<host::SettingsStore>();
  const std::string& level = game().activeSceneName();
  const float step = time().fixedStep;
  std::string line = "Time " + bestrun::formatTime(log.ticks, step);

  if (log.replay) {
    line = "Replay: " + line;
  } else if (store) {
    const bestrun::LevelBest best = bestrun::load(*store, level);
    // A stored 0 means no time yet. Equalling the best is not enough: against 500 ticks, 499 is a
    // new best and 500 is not.
    newBest_ = best.ticks == 0 || log.ticks < best.ticks;
    // The run's score: from its start, through any restart (where the level's own summary
    // counts from the checkpoint the hopper came back to).
    int score = summary ? summary->levelScore() : 0;
    // If the run began with score 200 and ends with 900, this gives 700, even when the summary
    // counts only 300 since a checkpoint.
    if (player) score = std::max(score, player->score - log.start.score);
    const int cherries = score / LevelSummary::kCherryPoints;
    if (score > best.score) store->setInt(bestrun::scoreKey(level), score);
    if (cherries > best.cherries) store->setInt(bestrun::cherriesKey(level), cherries);
    if (newBest_) {
      line += "   New best!";
      // The files first, then the time that names them the best (the browser copies the folder
      // to its storage when the store is written).
      const auto folder = bestrun::dataFolder(*store);
      std::string why;
      if (!log.track.save(bestrun::ghostFile(folder, level), why))
        host::Log::warning("the best run's ghost was not kept: " + why);
      if (input && input->capturing()) {
        Replay r;
        r.level = level;
        r.start = log.start;
        r.ticks = log.ticks;
        r.goalFrame = log.finishFrame;
        // The goal as an absolute frame, to match the captured events. With startFrame 100 and
        // finishFrame 400 it is 500: events at frame 100 or 501 are left out, and one at 101 is
        // stored as frame 1.
        const std::uint64_t goalAt = log.startFrame + log.finishFrame;
        for (const host::ScriptEvent& e : input->captured()) {
          if (e.frame <= log.startFrame || e.frame > goalAt) continue;
          host::ScriptEvent shifted = e;
          shifted.frame -= log.startFrame;
          r.script.events.push_back(shifted);
        }
        if (!writeFileAtomically(bestrun::replayFile(folder, level), r.text(), why))
          host::Log::warning("the best run's replay was not kept: " + why);
      } else if (input) {
        host::Log::warning("the best run's input grew too long to keep; its replay is not kept");
      }
      // Reached even if the ghost or replay could not be written, as those failures only log a
      // warning.
      store->setInt(bestrun::timeKey(level), log.ticks);
    } else {
      line += "   Best " + bestrun::formatTime(best.ticks, step);
    }
  }
  // Comes after the events were copied, and also ends the capture of runs that set no record.
  if (input) input->stopCapture();
  for (auto& l : resultLabels)
    if (l) l->text = line;
}
