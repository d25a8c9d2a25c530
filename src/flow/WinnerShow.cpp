#include "flow/WinnerShow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/ManagerNummers.h"
#include "flow/SavedProgress.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/render/Sprite.h"
#include "host/render/TextLabel.h"
#include "host/store/SettingsStore.h"

HOST_COMPONENT(WinnerShow);

void WinnerShow::describe(host::TypeBuilder<WinnerShow>& t) {
  t.field("hoppers", &WinnerShow::hoppers, "the hoppers that hop in place (one a layout)")
      .field("confetti", &WinnerShow::confetti, "the pieces of confetti that fall and twirl")
      .field("scoreLabels", &WinnerShow::scoreLabels, "labels that show the run's final score")
      .field("bestLabels", &WinnerShow::bestLabels, "labels that show the best score kept")
      .field("area", &WinnerShow::area, "half the width and height of the confetti's fall, world units")
      .field("hopHeight", &WinnerShow::hopHeight, "how high the hoppers hop, world units")
      .field("hopsPerSecond", &WinnerShow::hopsPerSecond, "hops a second")
      .field("fallSpeed", &WinnerShow::fallSpeed, "world units a second, the slowest piece's");
}

void WinnerShow::onStart() {
  hopperRest_.clear();
  confettiRest_.clear();
  for (auto& h : hoppers) hopperRest_.push_back(h ? Rest{h->position(), h->localScale()} : Rest{});
  for (auto& c : confetti) confettiRest_.push_back(c ? Rest{c->position(), c->localScale()} : Rest{});
  // The run's score came with the run counters; the best one is the stored record, or this
  // run's when it is higher (the menu stores it as the record on the way back).
  const int score = game().require<ManagerNummers>().score;
  int best = score;
  if (auto* store = game().findSystem<host::SettingsStore>())
    best = std::max(best, store->getInt(progress::kHighScore, 0));
  for (auto& l : scoreLabels)
    if (l) l->text = "Final score " + std::to_string(score);
  for (auto& l : bestLabels)
    if (l) l->text = score >= best ? "A new best score!" : "Best " + std::to_string(best);
}

void WinnerShow::frameTick() {
  const float t = static_cast<float>(game().time().time);
  constexpr float kPi = 3.14159265f;
  // A hop is half a sine: up and down, with a squash on landing and a stretch in the air.
  const float phase = std::fmod(t * hopsPerSecond, 1.0f);
  const float lift = std::sin(phase * kPi);
  const float squash = phase < 0.12f ? 1.0f - phase / 0.12f : phase > 0.88f ? (phase - 0.88f) / 0.12f : 0.0f;
  for (size_t i = 0; i < hoppers.size() && i < hopperRest_.size(); ++i) {
    host::Entity* h = hoppers[i].get();
    if (!h) continue;
    const Rest& r = hopperRest_[i];
    const float sx = 1.0f + 0.12f * squash - 0.05f * lift, sy = 1.0f - 0.14f * squash + 0.06f * lift;
    h->setLocalScale({r.scale.x * sx, r.scale.y * sy, r.scale.z});
    // Feet stay on the ground while squashed: the picture shrinks towards its bottom.
    const auto* picture = h->findComponent<host::Sprite>();
    const float tall = picture ? picture->size.y * r.scale.y : 0.0f;
    const float footShift = (sy - 1.0f) * 0.5f * tall;
    h->setPosition({r.position.x, r.position.y + hopHeight * lift + footShift, r.position.z});
  }
  // Each piece falls at its own speed from its own start, sways, twirls, and comes in again above.
  const float height = 2.0f * area.y;
  for (size_t i = 0; i < confetti.size() && i < confettiRest_.size(); ++i) {
    host::Entity* c = confetti[i].get();
    if (!c) continue;
    const Rest& r = confettiRest_[i];
    const float k = static_cast<float>(i) * 0.618034f;
    const float speed = fallSpeed * (1.0f + std::fmod(k, 1.0f) * 0.8f);
    const float fallen = std::fmod(t * speed + std::fmod(k * 7.0f, 1.0f) * height, height);
    const float y = r.position.y + area.y - fallen;
    const float x = r.position.x + 0.5f * std::sin(t * (1.2f + std::fmod(k, 0.5f)) + k * 6.2831853f);
    c->setPosition({x, y, r.position.z});
    c->setEulerAngles({0, 0, t * (140.0f + 90.0f * std::fmod(k * 3.0f, 1.0f)) + k * 360.0f});
    // Turning over: the piece narrows and widens as it tumbles.
    c->setLocalScale({r.scale.x * std::fabs(std::cos(t * 3.0f + k * 5.0f)) + 0.15f * r.scale.x, r.scale.y, r.scale.z});
  }
}
