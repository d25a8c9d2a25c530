/*
 * Keeps a scene's named sounds and plays them through sources built on child entities. The first
 * bank to be created registers as the game's service; its start then binds a source to each sound,
 * which has to happen before anything is played by name.
 */
#include "audio/AudioManager.h"

#include <string>

#include "host/audio/SoundSource.h"
#include "host/core/Game.h"
#include "host/core/Log.h"

AudioManager* AudioManager::instante(const host::Game& game) { return game.findService<AudioManager>(); }

void AudioManager::describe(host::TypeBuilder<AudioManager>& t) {
  t.field("sound", &AudioManager::sound, "the bank's named sounds; \"Theme\" starts with the bank");
}

void AudioManager::onCreate() {
  if (!game().findService<AudioManager>()) {
    game().setService(this);
    return;
  }
  // One bank per scene: a second one takes itself out before it builds or plays anything.
  duplicate_ = true;
  game().destroy(entity());
}

void AudioManager::onStart() {
  if (duplicate_) return;
  // The index in the child's name keeps two sounds with the same ClipName apart.
  for (size_t i = 0; i < sound.size(); ++i) {
    host::Entity& child = game().createEntity("Sound" + std::to_string(i) + "_" + sound[i].ClipName);
    child.setParent(&entity(), true);
    sound[i].SetSource(child.addComponent<host::SoundSource>());
  }
  // Comes after the loop because Play needs the source bound there.
  PlaySound("Theme");
}

void AudioManager::PlaySound(const std::string& _name) {
  // The list is the scene's and does not change once loaded: index it once.
  if (!indexed_) {
    // emplace leaves an existing key alone, so of two sounds with one name the earlier keeps the
    // entry.
    for (std::size_t i = 0; i < sound.size(); ++i) byName_.emplace(sound[i].ClipName, i);
    indexed_ = true;
  }
  if (auto it = byName_.find(_name); it != byName_.end()) sound[it->second].Play();
}

void AudioManager::PlayOnBank(host::Game& game, const std::string& _name, bool& told) {
  if (AudioManager* bank = game.findFirst<AudioManager>()) {
    bank->PlaySound(_name);
    return;
  }
  if (told) return;
  // The flag belongs to the caller and is not cleared here, so each flag allows one warning.
  told = true;
  host::Log::warning("sound '" + _name + "' skipped: no sound bank is on (sounds are skipped while it is off)");
}

void AudioManager::SetClip(const std::string& _name, const std::string& _clip) {
  for (Sound& s : sound) {
    if (s.ClipName != _name) continue;
    // Stored even when no source is bound yet: SetSource copies it later, so a clip chosen before
    // the bank starts still takes effect.
    s.clip = _clip;
    if (host::SoundSource* source = s.boundSource(); source && source->clip != _clip) {
      const bool playing = source->isPlaying();
      source->clip = _clip;
      if (playing) source->play();
    }
  }
}

HOST_COMPONENT(AudioManager);
