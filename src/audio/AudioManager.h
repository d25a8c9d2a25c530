#pragma once
// The sound bank of a scene: a list of named sounds. When the bank starts it gives every
// sound a source on a child entity named "Sound<index>_<name>" and starts "Theme", the
// scene's music. Anyone plays a sound by name through PlaySound, finding the bank by type
// each time (game().require<AudioManager>()); while the bank's entity is off there is none.

#include <string>
#include <unordered_map>
#include <vector>

#include "audio/Sound.h"
#include "host/core/Component.h"
#include "host/core/Game.h"

class AudioManager : public host::Component {
 public:
  /// The bank that registered first in this game; nullptr once its entity is gone.
  static AudioManager* instante(const host::Game& game);

  static void describe(host::TypeBuilder<AudioManager>& t);

  /// A second bank while the first exists removes its own entity and builds nothing.
  void onCreate() override;
  /// Builds the sources (on the first activation of the bank) and plays "Theme".
  void onStart() override;

  /// Plays the first sound named exactly _name; an unknown name plays nothing. Names are found
  /// in a table made on the first call, not by walking the list.
  void PlaySound(const std::string& _name);
  /// Plays _name on the active bank. With none (its entity is off after a game over, or the
  /// scene has no bank) nothing plays, the caller goes on, and the first time `told` is false a
  /// warning says so and sets it.
  static void PlayOnBank(host::Game& game, const std::string& _name, bool& told);
  /// Gives every sound named _name another clip; one already playing starts over with it.
  void SetClip(const std::string& _name, const std::string& _clip);

  const std::vector<Sound>& sounds() const { return sound; }

 private:
  std::vector<Sound> sound;
  bool duplicate_ = false;
  std::unordered_map<std::string, std::size_t> byName_;  // first sound of each name
  bool indexed_ = false;
};
