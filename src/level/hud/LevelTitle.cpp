/*
 * LevelTitle only holds a name; on start, StartTitle takes the first one found in the game and
 * copies it to each label that is set, leaving them alone if it is empty.
 */
#include "level/hud/LevelTitle.h"

#include "host/core/Game.h"
#include "host/render/TextLabel.h"

HOST_COMPONENT(LevelTitle);
HOST_COMPONENT(StartTitle);

void LevelTitle::describe(host::TypeBuilder<LevelTitle>& t) {
  t.field("title", &LevelTitle::title, "the level's name as the start panel shows it");
}

void StartTitle::describe(host::TypeBuilder<StartTitle>& t) {
  t.field("labels", &StartTitle::labels, "the start panels' captions that show the level's name");
}

void StartTitle::onStart() {
  const LevelTitle* level = game().findFirst<LevelTitle>();
  if (!level || level->title.empty()) return;
  for (auto& l : labels)
    if (l) l->text = level->title;
}
