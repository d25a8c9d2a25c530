#pragma once
// The level-complete panel's summary: the score made in this level and the cherries picked up
// out of those the level had when it started ("Score 35" / "Cherries 7 of 12"). The level
// counts from where the hopper started it (a restart at a checkpoint counts from there).

#include <vector>

#include "host/core/Component.h"
#include "host/core/Registry.h"

namespace host {
class TextLabel;
}
class Player;

class LevelSummary : public host::Component {
 public:
  host::Ref<Player> player;
  std::vector<host::Ref<host::TextLabel>> labels;  // one per layout, filled while shown

  static void describe(host::TypeBuilder<LevelSummary>& t);

  void frameTick() override;

  /// What a cherry adds to the score.
  static constexpr int kCherryPoints = 5;

  int levelScore() const;
  int cherriesPicked() const;
  int cherriesAtStart() const { return cherriesAtStart_; }

 private:
  bool started_ = false;
  int scoreAtStart_ = 0;
  int cherriesAtStart_ = 0;
};
