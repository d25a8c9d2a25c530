/*
 * Turns named booleans into a frame number on the entity's Sprite. Values arrive through
 * setBool(); at each frameTick(), choose() tests the rules against them and names a clip, then
 * currentFrame() turns the clip's running time into a sheet frame. The current clip is held by
 * name and looked up again at each use, so no pointer into clips is kept between ticks.
 */
#include "host/render/SpriteAnimation.h"

#include <algorithm>
#include <cmath>

#include "host/core/Entity.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"
#include "host/render/Sprite.h"

namespace host {

HOST_COMPONENT_NAMED(host::SpriteAnimation, "SpriteAnimation");

void AnimationClip::describe(TypeBuilder<AnimationClip>& t) {
  t.field("name", &AnimationClip::name, "the clip's name, used by the rules")
      .field("frames", &AnimationClip::frames, "sheet frames, in playing order")
      .field("fps", &AnimationClip::fps, "frames a second")
      .field("loop", &AnimationClip::loop, "false holds the last frame");
}

void AnimationRule::describe(TypeBuilder<AnimationRule>& t) {
  t.field("when", &AnimationRule::when, "\"name\" needs it true, \"!name\" needs it false")
      .field("clip", &AnimationRule::clip, "the clip played while the rule holds");
}

void SpriteAnimation::describe(TypeBuilder<SpriteAnimation>& t) {
  t.field("parameters", &SpriteAnimation::parameters, "the named booleans code sets")
      .field("clips", &SpriteAnimation::clips, "the animation clips")
      .field("rules", &SpriteAnimation::rules, "the first rule that holds picks the clip")
      .field("defaultClip", &SpriteAnimation::defaultClip, "played when no rule holds")
      .field("speed", &SpriteAnimation::speed, "Multiplies every clip's fps.");
  t.companion<Sprite>();
}

namespace {
// The view points into the condition, which must outlive it. "!jump" and "jump" both give "jump".
std::string_view paramOf(const std::string& condition) {
  std::string_view c = condition;
  if (!c.empty() && c[0] == '!') c.remove_prefix(1);
  return c;
}
}  // namespace

void SpriteAnimation::setBool(const std::string& name, bool value) {
  if (std::find(parameters.begin(), parameters.end(), name) == parameters.end() &&
      std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
    reported_.push_back(name);
    Log::warning("SpriteAnimation on '" + entity().name() + "': parameter \"" + name +
                 "\" is not among its parameters");
  }
  // Takes effect at the next choose(), so of several calls before a tick the last value counts.
  values_[name] = value;
}

bool SpriteAnimation::getBool(const std::string& name) const {
  auto it = values_.find(name);
  return it != values_.end() && it->second;
}

// With duplicate names the first clip wins. The pointer leads into clips and does not survive a
// change to that vector.
const AnimationClip* SpriteAnimation::findClip(const std::string& name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

void SpriteAnimation::onStart() {
  // Mistakes in the data are reported once, by name, and the animation plays what it can.
  auto where = "SpriteAnimation on '" + entity().name() + "': ";
  for (const AnimationRule& r : rules) {
    if (!findClip(r.clip)) Log::warning(where + "rule names clip \"" + r.clip + "\", which is not among its clips");
    for (const std::string& c : r.when)
      if (std::find(parameters.begin(), parameters.end(), paramOf(c)) == parameters.end())
        Log::warning(where + "rule for \"" + r.clip + "\" tests \"" + std::string(paramOf(c)) +
                     "\", which is not among its parameters");
  }
  // An empty defaultClip is a valid choice, so it draws no warning.
  if (!defaultClip.empty() && !findClip(defaultClip))
    Log::warning(where + "defaultClip \"" + defaultClip + "\" is not among its clips");
  for (const AnimationClip& c : clips)
    if (c.frames.empty()) Log::warning(where + "clip \"" + c.name + "\" has no frames");
  choose();
  if (Sprite* s = findComponent<Sprite>()) s->frame = currentFrame();
}

void SpriteAnimation::choose() {
  std::string next = defaultClip;
  for (const AnimationRule& r : rules) {
    bool all = true;
    for (const std::string& c : r.when) {
      // The value the condition needs: false after a leading '!', otherwise true.
      bool want = c.empty() || c[0] != '!';
      if (getBool(std::string(paramOf(c))) != want) {
        all = false;
        break;
      }
    }
    // The first match ends the search, so order is priority; a rule with no conditions holds at
    // once and hides those after it.
    if (all) {
      next = r.clip;
      break;
    }
  }
  // Two rules that pick the same clip hand over without restarting it, since only a new name
  // resets the clock.
  if (next != current_) {
    current_ = next;
    clipTime_ = 0;
  }
}

int SpriteAnimation::currentFrame() const {
  const AnimationClip* c = findClip(current_);
  if (!c || c->frames.empty()) return -1;
  // A negative product counts as zero, which stays on the first frame.
  float fps = std::max(0.0f, c->fps * speed);
  long i = static_cast<long>(std::floor(clipTime_ * fps));
  long n = static_cast<long>(c->frames.size());
  if (i < 0) i = 0;
  // With four frames at 12 fps, 0.4 s gives i = 4: a looping clip wraps to index 0, any other
  // stays at index 3.
  i = c->loop ? i % n : std::min(i, n - 1);
  return c->frames[static_cast<size_t>(i)];
}

void SpriteAnimation::frameTick() {
  std::string before = current_;
  choose();
  // A clip chosen in this tick stays at time 0, so its first frame is not skipped by a long delta.
  if (current_ == before) clipTime_ += time().deltaTime;
  // Keep the clock bounded on long loops; only the position within the clip matters.
  if (const AnimationClip* c = findClip(current_); c && c->loop && c->fps * speed > 0 && !c->frames.empty()) {
    // Four frames at 12 fps last a third of a second, so the clock is cut back after about 333 s;
    // fmod drops whole periods and keeps the place in the clip.
    float period = static_cast<float>(c->frames.size()) / (c->fps * speed);
    if (clipTime_ > period * 1000) clipTime_ = std::fmod(clipTime_, period);
  }
  int f = currentFrame();
  // Without a frame to show (-1), the sprite keeps the one it has.
  if (f >= 0)
    if (Sprite* s = findComponent<Sprite>()) s->frame = f;
}

}  // namespace host
