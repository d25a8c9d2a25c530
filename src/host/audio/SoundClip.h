#pragma once
// A decoded sound: 16-bit samples, mono or stereo, loaded from assets/sounds/NAME.wav or .ogg.
// Mono clips are placed in the world; stereo clips (music) play as they are.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace host {

class SoundClip {
 public:
  /// Decodes a WAV or OGG file; LoadError names the file and what is wrong with it.
  static std::shared_ptr<SoundClip> load(const std::filesystem::path& file, std::string name = {});
  /// A clip from samples already in memory (interleaved when stereo).
  static std::shared_ptr<SoundClip> fromSamples(std::string name, int channels, int sampleRate,
                                                std::vector<std::int16_t> samples);
  ~SoundClip();
  SoundClip(const SoundClip&) = delete;
  SoundClip& operator=(const SoundClip&) = delete;

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  /// Sample frames (one sample per channel each).
  std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
  /// Length in seconds at its own pitch.
  float seconds() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }
  const std::vector<std::int16_t>& samples() const { return samples_; }

  /// The OpenAL buffer holding the samples in the current context, made on first use there (0
  /// when there is no OpenAL context).
  unsigned buffer() const;

 private:
  SoundClip() = default;
  std::string name_;
  int channels_ = 1;
  int sampleRate_ = 44100;
  std::vector<std::int16_t> samples_;
  mutable unsigned buffer_ = 0;
  mutable void* bufferContext_ = nullptr;  // the OpenAL context the buffer was made in
};

}  // namespace host
