#pragma once
// The sound service: one OpenAL context, on the sound device or, when there is none (headless
// runs, tests), on a loopback device that the game clock drives. Both run the same code, so a
// test hears exactly what a player would.
//
//   game().system<host::Audio>().playClipAt("Pickup", entity().position(), 1.0f);
//
// Sound sources are components (SoundSource.h); the listener sits on the enabled camera's
// entity (Listener.h). World axes: x right, y up, the camera looks along +z.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/core/Math.h"
#include "host/core/System.h"

namespace host {

class SoundClip;

class Audio : public System {
 public:
  enum class Output {
    Device,    // the default sound device; falls back to the loopback one when it cannot open
    Loopback,  // no device: mixed into memory as the game advances
  };
  struct Config {
    std::filesystem::path sounds;  // where clips are found (assets/sounds)
    Output output = Output::Loopback;
    int sampleRate = 44100;  // of the loopback mix
  };

  explicit Audio(Config config);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  /// True when mixing into memory rather than to a device.
  bool isLoopback() const { return loopback_; }
  /// False when OpenAL could not start at all: sources then play nothing.
  bool isLive() const { return context_ != nullptr; }
  int sampleRate() const { return sampleRate_; }

  /// The clip named `name` (assets/sounds/NAME.wav or .ogg, or a file name with extension),
  /// loaded once and kept. A missing or undecodable file is a Fault naming it.
  std::shared_ptr<const SoundClip> clip(const std::string& name);

  /// Plays a clip once at a world position, at volume 0..1, and forgets it when it ends.
  void playClipAt(const std::string& clip, Vec3 position, float volume = 1);
  void playClipAt(const std::shared_ptr<const SoundClip>& clip, Vec3 position, float volume = 1);
  /// One-shot sounds still playing.
  int oneShotsPlaying() const;

  // --- the player's volumes and the pause ---------------------------------------------
  /// Music (looping sources) and effects (everything else) play at these volumes, 0..1, on
  /// top of each source's own; values outside are clamped, NaN is silence.
  void setVolumes(float music, float effects);
  float musicVolume() const { return musicVolume_; }
  float effectsVolume() const { return effectsVolume_; }
  /// Holds every sound playing now (sources and one-shots) where it is; false plays them on
  /// from there. Sounds started while paused (a menu's click) play as usual.
  void setPaused(Game& game, bool paused);
  bool paused() const { return paused_; }

  // --- the loopback mix ----------------------------------------------------------------
  /// Mixes the next `frames` sample frames now and returns them, stereo interleaved floats
  /// (left, right, ...). Only on the loopback device; empty otherwise.
  std::vector<float> renderLoopback(int frames);
  /// While on, the mix that the frames render (endFrame advances the loopback device by the
  /// frame's time) is appended to captured().
  void setCapture(bool on) { capture_ = on; }
  const std::vector<float>& captured() const { return captured_; }
  void clearCaptured() { captured_.clear(); }

  /// Updates the listener from the enabled Listener, source positions, and (on the loopback
  /// device) mixes the frame's time.
  void endFrame(Game& game) override;
  void sceneUnloading(Game& game) override;

  /// Sounds within this many world units of the listener play at full volume; farther ones fade
  /// with the inverse of the distance. Cameras sit 10 to 15 units in front of the level, so
  /// everything on screen is heard in full.
  static constexpr float kFullVolumeDistance = 20;

  /// Sounds from a world position go to OpenAL with z negated (OpenAL's axes are
  /// right-handed; ours have the camera looking along +z with x to the right).
  static Vec3 toOpenAL(Vec3 v) { return Vec3(v.x, v.y, -v.z); }

 private:
  friend class SoundSource;
  struct OneShot;
  /// Makes this game's OpenAL context the current one (tests may run two games).
  void activate() const;
  void mix(int frames, std::vector<float>* out);
  void reapOneShots();

  std::filesystem::path sounds_;
  std::map<std::string, std::shared_ptr<const SoundClip>> clips_;
  std::map<std::string, std::string> clipErrors_;  // clips that did not load, and why
  std::vector<std::unique_ptr<OneShot>> oneShots_;
  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  bool loopback_ = false;
  int sampleRate_ = 44100;
  double pendingFrames_ = 0;  // fractional sample frames owed to the loopback mix
  bool capture_ = false;
  std::vector<float> captured_;
  std::vector<float> mixBuffer_;  // what one render call fills, kept from frame to frame
  float oneShotEffects_ = 1;      // the effects volume the one-shots' gains were last set for
  float musicVolume_ = 1, effectsVolume_ = 1;
  bool paused_ = false;
  std::vector<unsigned> held_;  // OpenAL sources paused by setPaused
};

}  // namespace host
