#pragma once
// One named sound of a scene's sound bank: the clip and the settings its source gets.

#include <string>

#include "host/core/Ref.h"
#include "host/core/Registry.h"

namespace host {
class SoundSource;
}

struct Sound {
  // Nothing is set here: what the scene leaves out is zero, false or empty.
  std::string ClipName;  // the name it is played by; compared exactly
  std::string clip;      // the clip under assets/sounds
  float volume = 0;      // 0..1
  float pitch = 0;       // 0.1..3; 1 is the clip's own pitch
  bool loop = false;
  bool PlayOnAwake = false;  // the source starts by itself whenever its entity becomes active

  static void describe(host::TypeBuilder<Sound>& t);

  /// Attaches the source and copies the settings into it: clip, pitch, volume,
  /// start-when-activated, loop.
  void SetSource(host::SoundSource& _source);
  /// Starts the clip from the beginning, also when it is playing; a fault without a source.
  void Play();

  host::SoundSource* boundSource() const { return source.get(); }

 private:
  host::Ref<host::SoundSource> source;  // lives on the bank's child entity
};
