/*
 * Opens an OpenAL context on the sound device, or on an in-memory loopback device when that fails
 * or was not asked for, and plays clips through it. Named clips are decoded once by clip() and
 * shared from a cache, while one-shots get a source of their own that is deleted later. Settings
 * flow one way: setVolumes() stores levels, and endFrame() carries them, the listener and the
 * source positions to OpenAL before it mixes the frame's time on the loopback device. OpenAL calls
 * act on the current context, so the public entry points that make them call activate() first.
 * With no context, playing and mixing do nothing.
 */
#include "host/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "host/audio/Listener.h"
#include "host/audio/SoundClip.h"
#include "host/audio/SoundSource.h"
#include "host/core/Fault.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define SKOKAN_AL_LOOPBACK 1  // OpenAL Soft: the loopback device, for runs without a sound device
#endif

#include <algorithm>
#include <cmath>

namespace host {

namespace fs = std::filesystem;

namespace {

// One-shot sounds playing at once; the oldest gives way beyond this.
constexpr size_t kMaxOneShots = 64;

ALCdevice* dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* ctx(void* p) { return static_cast<ALCcontext*>(p); }

// OpenAL places mono clips only; stereo ones (music) play as they are wherever they are.
void placeSource(ALuint s, Vec3 position) {
  const Vec3 p = Audio::toOpenAL(position);
  alSource3f(s, AL_POSITION, p.x, p.y, p.z);
  alSourcef(s, AL_REFERENCE_DISTANCE, Audio::kFullVolumeDistance);
}

}  // namespace

// volume is the shot's own level, kept without the effects volume so that the gain can be worked
// out again when that changes. clip keeps the buffer alive for as long as the source uses it.
struct Audio::OneShot {
  ALuint source = 0;
  float volume = 1;
  std::shared_ptr<const SoundClip> clip;
};

Audio::Audio(Config config) : sounds_(std::move(config.sounds)), sampleRate_(config.sampleRate) {
  if (config.output == Output::Device) {
    if (ALCdevice* d = alcOpenDevice(nullptr)) {
      if (ALCcontext* c = alcCreateContext(d, nullptr)) {
        device_ = d;
        context_ = c;
        ALCint rate = 0;
        alcGetIntegerv(d, ALC_FREQUENCY, 1, &rate);
        // The device's own rate replaces the configured one; if the query yields nothing, the
        // configured rate stays.
        if (rate > 0) sampleRate_ = rate;
      } else {
        alcCloseDevice(d);
      }
    }
    if (!context_) Log::warning("sound: no sound device could be opened; mixing into memory instead");
  }
  if (!context_) {
#ifndef SKOKAN_AL_LOOPBACK
    Log::warning("sound: this OpenAL has no loopback device; the game runs without sound");
    return;
#else
    loopback_ = true;
    // The loopback calls are an extension, so they are looked up by name at run time and may be
    // absent.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open || !alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
      Log::warning("sound: OpenAL has no loopback device; the game runs without sound");
      return;
    }
    ALCdevice* d = open(nullptr);
    if (!d) {
      Log::warning("sound: the loopback device could not be opened; the game runs without sound");
      return;
    }
    // A plain stereo float mix, with no limiter or head-related filtering, so what the game
    // plays can be measured as it is.
    const ALCint attrs[] = {ALC_FREQUENCY,
                            sampleRate_,
                            ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT,
                            ALC_FALSE,
                            0};
    ALCcontext* c = alcCreateContext(d, attrs);
    if (!c) {
      alcCloseDevice(d);
      Log::warning("sound: the loopback device refused a stereo float mix; the game runs without sound");
      return;
    }
    device_ = d;
    context_ = c;
#endif
  }
  // Creating a context does not make it current, and the two calls below act on the current one.
  activate();
  // With this model and a reference distance of 20, a sound 10 units away plays at full gain and
  // one 40 units away at 20/40, or half.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alListenerf(AL_GAIN, 0);  // silent until a listener is found
}

void Audio::activate() const {
  if (context_ && alcGetCurrentContext() != ctx(context_)) alcMakeContextCurrent(ctx(context_));
}

// Order matters: sources go before the clips, because OpenAL will not delete a buffer that a
// source still uses, and the clips go while the context is current, because SoundClip's destructor
// deletes its buffer only then.
Audio::~Audio() {
  if (!context_) return;
  activate();
  for (auto& o : oneShots_) alDeleteSources(1, &o->source);
  oneShots_.clear();
  clips_.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(ctx(context_));
  alcCloseDevice(dev(device_));
}

// Failures are cached like successes: a name that did not load faults again with the same text,
// without another look at the disk.
std::shared_ptr<const SoundClip> Audio::clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  if (auto it = clipErrors_.find(name); it != clipErrors_.end()) fault(it->second);
  if (context_) activate();
  std::vector<fs::path> candidates;
  fs::path given = sounds_ / name;
  // "Pickup" tries Pickup.wav, then Pickup.ogg; "Pickup.ogg" tries that file first, then
  // Pickup.ogg.wav and Pickup.ogg.ogg.
  if (given.has_extension()) candidates.push_back(given);
  candidates.push_back(fs::path(given) += ".wav");
  candidates.push_back(fs::path(given) += ".ogg");
  std::error_code ec;
  for (const fs::path& p : candidates) {
    if (!fs::is_regular_file(p, ec)) continue;
    try {
      auto c = SoundClip::load(p, name);
      // Uploads the samples now, so the first play does not have to; without a context this does
      // nothing.
      c->buffer();
      clips_[name] = c;
      return c;
    } catch (const LoadError& e) {
      // The first candidate that exists decides: a .wav that cannot be decoded is a fault even if
      // a good .ogg lies beside it.
      fault(clipErrors_[name] = std::string("sound clip '") + name + "': " + e.what());
    }
  }
  fault(clipErrors_[name] = "sound clip '" + name + "': no " + given.string() + ".wav or .ogg");
}

void Audio::playClipAt(const std::string& name, Vec3 position, float volume) {
  if (name.empty()) return;
  // The lookup comes before the check for a context, so a wrong name faults even in a run without
  // sound.
  playClipAt(clip(name), position, volume);
}

void Audio::playClipAt(const std::shared_ptr<const SoundClip>& c, Vec3 position, float volume) {
  if (!context_ || !c) return;
  activate();
  reapOneShots();
  if (oneShots_.size() >= kMaxOneShots) {
    // Deleting a source also stops it. New shots are added at the back, so the front is the
    // oldest.
    alDeleteSources(1, &oneShots_.front()->source);
    oneShots_.erase(oneShots_.begin());
  }
  const ALuint buffer = c->buffer();
  if (!buffer) return;
  // Clears any earlier error, so the check below speaks for alGenSources alone.
  alGetError();
  auto o = std::make_unique<OneShot>();
  alGenSources(1, &o->source);
  if (alGetError() != AL_NO_ERROR) return;
  o->clip = c;
  alSourcei(o->source, AL_BUFFER, static_cast<ALint>(buffer));
  // NaN is caught apart because std::clamp would pass it through.
  o->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  alSourcef(o->source, AL_GAIN, o->volume * effectsVolume_);
  placeSource(o->source, position);
  alSourcePlay(o->source);
  oneShots_.push_back(std::move(o));
}

// Asks OpenAL for the state, so shots that have ended but are still in the list, or are held by a
// pause, do not count.
int Audio::oneShotsPlaying() const {
  activate();
  int n = 0;
  for (auto& o : oneShots_) {
    ALint state = 0;
    alGetSourcei(o->source, AL_SOURCE_STATE, &state);
    n += state == AL_PLAYING;
  }
  return n;
}

void Audio::reapOneShots() {
  std::erase_if(oneShots_, [](const std::unique_ptr<OneShot>& o) {
    ALint state = 0;
    alGetSourcei(o->source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return false;
    alDeleteSources(1, &o->source);
    return true;
  });
}

void Audio::mix(int frames, std::vector<float>* out) {
  // loopback_ is set before the loopback device is opened, so it can be true without a context;
  // both are tested.
  if (!context_ || !loopback_ || frames <= 0) return;
#ifndef SKOKAN_AL_LOOPBACK
  (void)out;
  return;
#else
  static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!render) return;
  constexpr int kChunk = 4096;
  std::vector<float>& buf = mixBuffer_;
  // The device overwrites what it renders: the buffer is made once, and only as large as a
  // frame's mix needs.
  const auto want = static_cast<size_t>(std::min(frames, kChunk)) * 2;
  if (buf.size() < want) buf.resize(want);
  while (frames > 0) {
    // 10000 frames are rendered as 4096, 4096 and 1808. Each frame is two floats, left and right,
    // hence the factor of 2 in the sizes.
    const int n = std::min(frames, kChunk);
    render(dev(device_), buf.data(), n);
    if (out) out->insert(out->end(), buf.begin(), buf.begin() + n * 2);
    frames -= n;
  }
#endif
}

std::vector<float> Audio::renderLoopback(int frames) {
  std::vector<float> out;
  if (!context_ || !loopback_) return out;
  activate();
  out.reserve(static_cast<size_t>(std::max(frames, 0)) * 2);
  mix(frames, &out);
  return out;
}

void Audio::endFrame(Game& game) {
  if (!context_) return;
  activate();

  // The listener: the first enabled one on an active entity.
  Listener* heard = nullptr;
  for (Listener* l : game.findAll<Listener>())
    if (l->enabled()) {
      heard = l;
      break;
    }
  if (heard) {
    const Entity& e = heard->entity();
    const Vec3 p = toOpenAL(e.position());
    const Vec3 f = toOpenAL(e.forward());
    const Vec3 u = toOpenAL(e.rotation() * Vec3(0, 1, 0));
    const float orientation[] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, std::isfinite(heard->volume) ? std::clamp(heard->volume, 0.0f, 1.0f) : 0.0f);
  } else {
    // Mutes without stopping: sources run on and are heard further along once a listener is back.
    alListenerf(AL_GAIN, 0);
  }

  // Sources follow their entities and pick up changed settings.
  for (SoundSource* s : game.findAll<SoundSource>())
    if (s->source_) s->applySettings();
  // One-shots got their gain when they started: it changes only with the effects volume.
  if (effectsVolume_ != oneShotEffects_) {
    for (auto& o : oneShots_) alSourcef(o->source, AL_GAIN, o->volume * effectsVolume_);
    oneShotEffects_ = effectsVolume_;
  }
  // A one-shot held by the pause is not finished.
  if (!paused_) reapOneShots();

  if (loopback_) {
    // The fraction is carried over so that rounding does not make the mix drift from the clock: at
    // 44100 Hz a frame of 1/144 s is worth 306.25, so 306 are mixed and 0.25 waits. The cap keeps
    // one long frame from asking for a long mix.
    pendingFrames_ +=
        static_cast<double>(std::min(game.time().unscaledDeltaTime, game.time().maxFrameDelta)) * sampleRate_;
    const int n = static_cast<int>(pendingFrames_);
    pendingFrames_ -= n;
    mix(n, capture_ ? &captured_ : nullptr);
  }
}

// Stores the levels only; sounds already playing take them up at the next endFrame().
void Audio::setVolumes(float music, float effects) {
  auto level = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
  musicVolume_ = level(music);
  effectsVolume_ = level(effects);
}

void Audio::setPaused(Game& game, bool paused) {
  // A repeated call must not collect the sources a second time. Without a context just the flag is
  // kept.
  if (paused == paused_ || !context_) {
    paused_ = paused;
    return;
  }
  activate();
  paused_ = paused;
  if (paused) {
    auto hold = [&](ALuint s) {
      ALint state = 0;
      alGetSourcei(s, AL_SOURCE_STATE, &state);
      // Sources that were not playing are not recorded, so resuming does not start them.
      if (state != AL_PLAYING) return;
      alSourcePause(s);
      held_.push_back(s);
    };
    for (Component* c : game.componentsOf<SoundSource>())
      if (auto* s = static_cast<SoundSource*>(c); s->source_) hold(s->source_);
    for (auto& o : oneShots_) hold(o->source);
  } else {
    for (ALuint s : held_) {
      ALint state = 0;
      if (!alIsSource(s)) continue;  // let go of while paused
      alGetSourcei(s, AL_SOURCE_STATE, &state);
      // A source stopped or started afresh during the pause is no longer AL_PAUSED and is left
      // alone.
      if (state == AL_PAUSED) alSourcePlay(s);
    }
    held_.clear();
  }
}

// One-shots belong to no entity, so they are ended here; the decoded clips stay cached for the
// next scene.
void Audio::sceneUnloading(Game&) {
  if (!context_) return;
  activate();
  held_.clear();
  for (auto& o : oneShots_) alDeleteSources(1, &o->source);
  oneShots_.clear();
}

}  // namespace host
