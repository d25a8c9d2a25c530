/*
 * Copies a sound's settings into the source it is given and plays through that source, so
 * SetSource has to come before Play.
 */
#include "audio/Sound.h"

#include "host/audio/SoundSource.h"

void Sound::describe(host::TypeBuilder<Sound>& t) {
  t.field("ClipName", &Sound::ClipName, "the name it is played by; compared exactly")
      .field("clip", &Sound::clip, "the clip under assets/sounds")
      .field("volume", &Sound::volume, "0..1")
      .field("pitch", &Sound::pitch, "0.1..3; 1 is the clip's own pitch")
      .field("loop", &Sound::loop, "plays again from the start when it ends")
      .field("PlayOnAwake", &Sound::PlayOnAwake, "the source starts by itself whenever its entity becomes active");
}

void Sound::SetSource(host::SoundSource& _source) {
  source = &_source;
  // The settings are copied once; changing a field of the Sound afterwards does not reach the
  // source by itself.
  _source.clip = clip;
  _source.pitch = pitch;
  _source.volume = volume;
  _source.playOnActivate = PlayOnAwake;
  _source.loop = loop;
}

void Sound::Play() { source->play(); }
