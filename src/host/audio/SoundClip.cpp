#include "host/audio/SoundClip.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <limits>

#include "host/core/AssetFile.h"
#include "host/core/Codec.h"

namespace host {

std::shared_ptr<SoundClip> SoundClip::load(const std::filesystem::path& file, std::string name) {
  // Refused unread: no sound of the game comes near this (ten minutes of 48 kHz stereo WAV is 110 MB).
  constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
  // A folder, a pipe or a device in a sound's place is refused unopened (a pipe would make the
  // game wait for ever).
  if (std::string p = assetFileProblem(file, kMaxFileBytes); !p.empty())
    throw LoadError(file.string() + ": the sound file " + p);
  SF_INFO info{};
  SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
  if (!f) throw LoadError(file.string() + ": cannot decode the sound (" + sf_strerror(nullptr) + ")");
  struct Closer {
    SNDFILE* f;
    ~Closer() { sf_close(f); }
  } closer{f};
  if (info.channels != 1 && info.channels != 2)
    throw LoadError(file.string() + ": " + std::to_string(info.channels) +
                    " channels; sounds need to be mono or stereo");
  if (info.samplerate < 1000 || info.samplerate > 384000)
    throw LoadError(file.string() + ": sample rate " + std::to_string(info.samplerate) + " is out of range");
  // Ten minutes of stereo at 48 kHz is more than any sound of the game needs.
  constexpr sf_count_t kMaxFrames = 48000LL * 60 * 10;
  if (info.frames <= 0) throw LoadError(file.string() + ": the sound is empty");
  if (info.frames > kMaxFrames) throw LoadError(file.string() + ": the sound is longer than ten minutes");

  std::vector<std::int16_t> samples(static_cast<size_t>(info.frames * info.channels));
  sf_count_t got = sf_readf_short(f, samples.data(), info.frames);
  if (got <= 0) throw LoadError(file.string() + ": cannot decode the sound (" + sf_strerror(f) + ")");
  samples.resize(static_cast<size_t>(got * info.channels));
  if (name.empty()) name = file.stem().string();
  return fromSamples(std::move(name), info.channels, info.samplerate, std::move(samples));
}

std::shared_ptr<SoundClip> SoundClip::fromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<std::int16_t> samples) {
  std::shared_ptr<SoundClip> c(new SoundClip);
  c->name_ = std::move(name);
  // Channels and rate are forced above zero because frames() and seconds() divide by them.
  c->channels_ = channels == 2 ? 2 : 1;
  c->sampleRate_ = sampleRate > 0 ? sampleRate : 44100;
  c->samples_ = std::move(samples);
  // A stereo clip must end on a whole frame: 7 samples become 6, which is 3 frames.
  if (c->samples_.size() % static_cast<size_t>(c->channels_)) c->samples_.pop_back();
  return c;
}

SoundClip::~SoundClip() {
  // Buffers belong to their device; one made for another (maybe closed) device goes with it.
  if (buffer_ && alcGetCurrentContext() == bufferContext_) alDeleteBuffers(1, &buffer_);
}

unsigned SoundClip::buffer() const {
  ALCcontext* current = alcGetCurrentContext();
  if (!current || samples_.empty()) return 0;
  if (buffer_ && bufferContext_ == current) return buffer_;
  // A buffer made in another context is forgotten, not deleted, since its name means nothing in
  // this one.
  buffer_ = 0;
  ALuint b = 0;
  alGetError();
  alGenBuffers(1, &b);
  if (alGetError() != AL_NO_ERROR) return 0;
  const auto bytes = samples_.size() * sizeof(std::int16_t);
  if (bytes > static_cast<size_t>(std::numeric_limits<ALsizei>::max())) return 0;
  alBufferData(b, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples_.data(), static_cast<ALsizei>(bytes),
               sampleRate_);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    return 0;
  }
  buffer_ = b;
  bufferContext_ = current;
  return buffer_;
}

}  // namespace host
