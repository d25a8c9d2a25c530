/*
 * Drives one OpenAL source for a component. play() finds the sound service, loads the clip if its
 * name changed, makes the source on first use and starts it; stop() keeps the source for the next
 * play, and release() gives it up. A nonzero source_ implies that audio_ is set, which is why the
 * other methods test source_ alone. Audio::endFrame() calls applySettings() so that changed fields
 * and movement reach OpenAL.
 */
#include "host/audio/SoundSource.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "host/audio/Audio.h"
#include "host/audio/SoundClip.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"

namespace host {

void SoundSource::describe(TypeBuilder<SoundSource>& t) {
  t.field("clip", &SoundSource::clip, "clip name under assets/sounds (\"\" plays nothing)")
      .field("volume", &SoundSource::volume, "0..1")
      .field("pitch", &SoundSource::pitch, "1 is the clip's own pitch; 2 an octave up and twice as fast")
      .field("loop", &SoundSource::loop, "repeat until stopped")
      .field("playOnActivate", &SoundSource::playOnActivate, "start whenever the entity becomes active");
  t.method("play", &SoundSource::play).method("stop", &SoundSource::stop);
}

HOST_COMPONENT_NAMED(host::SoundSource, "SoundSource");

SoundSource::~SoundSource() { release(); }

void SoundSource::applySettings() {
  if (!source_) return;
  audio_->activate();
  // OpenAL wants a positive pitch; authored values stay within 0.1 to 3 anyway.
  const float p = std::isfinite(pitch) ? std::clamp(pitch, 0.01f, 10.0f) : 1.0f;
  // Looping sources are the music; the rest are effects, each under the player's volume.
  const float v = (std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f) *
                  (loop ? audio_->musicVolume() : audio_->effectsVolume());
  const Vec3 pos = Audio::toOpenAL(entity().position());
  // Each OpenAL call takes the context's lock: only what changed since the last frame is sent.
  const bool all = !sent_.valid;
  // The distance is a constant, so it is sent once for a new source and not compared later.
  if (all) alSourcef(source_, AL_REFERENCE_DISTANCE, Audio::kFullVolumeDistance);
  if (all || p != sent_.pitch) alSourcef(source_, AL_PITCH, p);
  if (all || v != sent_.gain) alSourcef(source_, AL_GAIN, v);
  if (all || loop != sent_.looping) alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  if (all || pos.x != sent_.x || pos.y != sent_.y || pos.z != sent_.z)
    alSource3f(source_, AL_POSITION, pos.x, pos.y, pos.z);
  // Holds the values after clamping, the same form the comparisons above use.
  sent_ = {true, p, v, loop, pos.x, pos.y, pos.z};
}

void SoundSource::play() {
  if (clip.empty()) return;
  Audio* audio = game().findSystem<Audio>();
  if (!audio || !audio->isLive()) return;
  audio_ = audio;
  audio->activate();
  // A changed clip field takes effect here, at the next play(), not while the old clip sounds.
  if (!loaded_ || loaded_->name() != clip) {
    loaded_.reset();
    if (source_) {
      alSourceStop(source_);
      alSourcei(source_, AL_BUFFER, 0);
    }
    loaded_ = audio->clip(clip);  // a Fault when it does not load
  }
  if (!source_) {
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return;
    source_ = s;
    // A new source has OpenAL's defaults, so applySettings() must send everything.
    sent_.valid = false;
  }
  // Stopping first makes a playing source start over from the beginning.
  alSourceStop(source_);
  // OpenAL refuses a new buffer on a playing or paused source, so this has to follow the stop.
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(loaded_->buffer()));
  // Comes before the start, so the first samples already have the right gain, pitch and place.
  applySettings();
  alSourcePlay(source_);
}

void SoundSource::stop() {
  if (!source_) return;
  audio_->activate();
  alSourceStop(source_);
}

bool SoundSource::isPlaying() const {
  if (!source_) return false;
  audio_->activate();
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  // A source held by a pause is AL_PAUSED and so counts as not playing.
  return state == AL_PLAYING;
}

float SoundSource::playbackPosition() const {
  if (!source_) return 0;
  audio_->activate();
  ALfloat s = 0;
  alGetSourcef(source_, AL_SEC_OFFSET, &s);
  return s;
}

void SoundSource::onEnable() {
  if (playOnActivate) play();
}

void SoundSource::onDisable() { stop(); }

void SoundSource::onDestroy() { release(); }

// May run twice, from onDestroy() and then the destructor; the second run finds source_ at 0. The
// source is deleted before the clip is let go, since it uses the clip's buffer.
void SoundSource::release() {
  if (source_) {
    audio_->activate();
    alSourceStop(source_);
    alDeleteSources(1, &source_);
  }
  source_ = 0;
  sent_.valid = false;
  loaded_.reset();
}

}  // namespace host
