/*
 * On its first frame with a player it records the score and the number of "cherry" entities as the
 * baseline, then rewrites the labels from the difference each frame.
 */
#include "level/hud/LevelSummary.h"

#include <algorithm>
#include <string>

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/render/TextLabel.h"
#include "movement/Player.h"

HOST_COMPONENT(LevelSummary);

void LevelSummary::describe(host::TypeBuilder<LevelSummary>& t) {
  t.field("player", &LevelSummary::player, "the hopper whose score is counted")
      .field("labels", &LevelSummary::labels, "the summary label of each layout");
}

// Held at 0 should the score fall below the baseline.
int LevelSummary::levelScore() const { return player ? std::max(0, player->score - scoreAtStart_) : 0; }

// Worked out from the score, not counted: 35 points give 7, and a remainder is dropped.
int LevelSummary::cherriesPicked() const { return levelScore() / kCherryPoints; }

void LevelSummary::frameTick() {
  if (!player) return;
  if (!started_) {
    // The first frame: the hopper has taken the score it carries, every cherry is still there.
    started_ = true;
    scoreAtStart_ = player->score;
    cherriesAtStart_ = static_cast<int>(game().findAllByTag("cherry").size());
  }
  for (auto& l : labels) {
    // Labels in an inactive hierarchy are skipped until their layout is shown.
    if (!l || !l->entity().activeInHierarchy()) continue;
    std::string text = "Score " + std::to_string(levelScore()) + "\nCherries " + std::to_string(cherriesPicked());
    if (cherriesAtStart_ > 0) text += " of " + std::to_string(cherriesAtStart_);
    l->text = text;
  }
}
