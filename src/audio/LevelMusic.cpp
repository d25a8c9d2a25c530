#include "audio/LevelMusic.h"

#include "audio/AudioManager.h"
#include "host/core/Log.h"

void LevelMusic::describe(host::TypeBuilder<LevelMusic>& t) {
  t.field("clip", &LevelMusic::clip, "the level's music under assets/sounds; \"\" keeps the bank's \"Theme\"");
}

void LevelMusic::onStart() {
  if (clip.empty()) return;
  // The kit switches its bank off until the level has started: look among the switched-off too.
  AudioManager* bank = AudioManager::instante(game());
  if (!bank && !game().componentsOf<AudioManager>().empty())
    bank = static_cast<AudioManager*>(game().componentsOf<AudioManager>().front());
  if (!bank) {
    host::Log::warning("LevelMusic on '" + entity().name() + "': the scene has no sound bank, so '" + clip +
                       "' is not played");
    return;
  }
  bank->SetClip("Theme", clip);
}

HOST_COMPONENT(LevelMusic);
