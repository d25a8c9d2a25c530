#pragma once
// Picks sprite-sheet clips from named boolean parameters ("walk", "jump", ...).
//
// In data: "parameters": ["walk", "jump"], "clips": [{"name": "run", "frames": [4, 5, 6, 7],
// "fps": 12, "loop": true}, ...], "rules": [{"when": ["jump"], "clip": "jump"},
// {"when": ["walk", "!jump"], "clip": "run"}], "defaultClip": "idle". Each frame tick the first
// rule whose conditions all hold (a name is true, "!name" is false) chooses the clip, else
// defaultClip; a newly chosen clip starts at its first frame. The Sprite on the same entity
// shows the clip's current frame.

#include <map>
#include <string>
#include <vector>

#include "host/core/Component.h"

namespace host {

template <class T>
class TypeBuilder;

struct AnimationClip {
  std::string name;
  std::vector<int> frames;  // sheet frames, in playing order
  float fps = 10;
  bool loop = true;  // false holds the last frame
  static void describe(TypeBuilder<AnimationClip>& t);
};

struct AnimationRule {
  std::vector<std::string> when;  // "name" needs it true, "!name" needs it false
  std::string clip;
  static void describe(TypeBuilder<AnimationRule>& t);
};

class SpriteAnimation : public Component {
 public:
  std::vector<std::string> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimationRule> rules;
  std::string defaultClip;
  /// Multiplies every clip's fps.
  float speed = 1;

  /// Sets a parameter; a name not listed in `parameters` is reported once and then kept.
  void setBool(const std::string& name, bool value);
  /// A parameter's value; false for names never set.
  bool getBool(const std::string& name) const;
  /// The clip playing now ("" when none), and the sheet frame it shows.
  const std::string& currentClip() const { return current_; }
  int currentFrame() const;

  void onStart() override;
  void frameTick() override;

  static void describe(TypeBuilder<SpriteAnimation>& t);

 private:
  const AnimationClip* findClip(const std::string& name) const;
  void choose();
  std::map<std::string, bool, std::less<>> values_;
  std::vector<std::string> reported_;
  std::string current_;
  float clipTime_ = 0;
};

}  // namespace host
