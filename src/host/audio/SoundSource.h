#pragma once
// A sound source on an entity: plays one clip (assets/sounds/NAME) at the entity's position.
// It starts by itself each time its entity becomes active when playOnActivate is set, and falls
// silent when its entity goes inactive or the component is turned off.

#include <memory>
#include <string>

#include "host/core/Component.h"

namespace host {

template <class T>
class TypeBuilder;

class Audio;
class SoundClip;

class SoundSource : public Component {
 public:
  std::string clip;            // clip name under assets/sounds ("" plays nothing)
  float volume = 1;            // 0..1
  float pitch = 1;             // 1 is the clip's own pitch; 2 an octave up and twice as fast
  bool loop = false;           // repeat until stopped
  bool playOnActivate = true;  // start whenever the entity becomes active

  ~SoundSource() override;

  /// Plays the clip from its beginning; a source that is playing starts over. A clip that does
  /// not load is a Fault naming the file. Without an Audio service nothing plays.
  void play();
  void stop();
  bool isPlaying() const;
  /// Seconds into the clip.
  float playbackPosition() const;

  static void describe(TypeBuilder<SoundSource>& t);
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class Audio;
  void applySettings();
  void release();
  Audio* audio_ = nullptr;  // the game's sound service, once a clip played (it outlives us)
  unsigned source_ = 0;     // OpenAL source, made on first play
  std::shared_ptr<const SoundClip> loaded_;
  /// What OpenAL was last told about the source, so a frame sends only what changed.
  struct Sent {
    bool valid = false;  // nothing sent yet to this OpenAL source
    float pitch = 0, gain = 0;
    bool looping = false;
    float x = 0, y = 0, z = 0;
  };
  Sent sent_;
};

}  // namespace host
