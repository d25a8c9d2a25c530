#include "audio/Sound.h"

#include "host/audio/SoundSource.h"

void Sound::describe(host::TypeBuilder<Sound>& t) {
  t.field("ClipName", &Sound::ClipName)
      .field("clip", &Sound::clip)
      .field("volume", &Sound::volume)
      .field("pitch", &Sound::pitch)
      .field("loop", &Sound::loop)
      .field("PlayOnAwake", &Sound::PlayOnAwake);
}

void Sound::SetSource(host::SoundSource& _source) {
  source = &_source;
  _source.clip = clip;
  _source.pitch = pitch;
  _source.volume = volume;
  _source.playOnActivate = PlayOnAwake;
  _source.loop = loop;
}

void Sound::Play() { source->play(); }
