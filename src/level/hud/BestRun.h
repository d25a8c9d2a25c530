#pragma once
// The level's best run (flow/BestRuns.h): counts the run timer while the hopper can move, keeps
// the hopper's path, draws the best run's ghost (a translucent hopper that touches nothing),
// shows the run's time on the HUD when the player's options ask for it, and at the goal keeps
// the level's best time, score and cherries, with the ghost and the replay of a new best time.
// The level-complete panel tells the time, and "New best!" when it is one.
//
// A replay (skokan --replay LEVEL, or the menu's "Best run") plays here like a run, but keeps
// nothing.

#include <optional>
#include <vector>

#include "flow/GameOptions.h"
#include "flow/GhostTrack.h"
#include "host/core/Component.h"
#include "host/core/Registry.h"

namespace host {
class Sprite;
class TextLabel;
}  // namespace host
class Player;
class LevelSummary;
class RunLog;

class BestRun : public host::Component {
 public:
  host::Ref<Player> player;
  host::Ref<host::Sprite> model;  // the hopper's picture, whose place, facing and frame the ghost keeps
  host::Ref<host::Sprite> ghost;  // the translucent hopper drawn along the best run
  host::Ref<LevelSummary> summary;
  std::vector<host::Ref<host::TextLabel>> timerLabels;   // the HUD's run timer, one per layout
  std::vector<host::Ref<host::TextLabel>> resultLabels;  // the level-complete panel's line, one per layout

  static void describe(host::TypeBuilder<BestRun>& t);

  void onCreate() override;
  void onStart() override;
  void physicsTick() override;
  void frameTick() override;
  void lateTick() override;

  /// The ghost followed in this try, if one was kept and may be shown.
  const std::optional<GhostTrack>& bestGhost() const { return ghostTrack_; }
  /// The level was finished in this scene with a new best time.
  bool newBest() const { return newBest_; }

 private:
  void finish(RunLog& log);
  void loadGhost();
  GameOptions currentOptions() const;  // the options service's, the defaults without one

  std::optional<GhostTrack> ghostTrack_;
  bool timerShown_ = false;
  bool done_ = false;
  bool newBest_ = false;
};
