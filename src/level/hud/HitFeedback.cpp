/*
 * Compares the hopper's health with the last frame's and, on a drop, starts two countdowns: one
 * tints the sprite on and off, the other offsets the lens by a shrinking amount. The rest colour
 * and rest place are saved when a countdown starts from zero and written back when it runs out or
 * the component is disabled. Both effects share clock_, which each hit sets back to 0.
 */
#include "level/hud/HitFeedback.h"

#include <cmath>

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/render/Sprite.h"
#include "movement/Player.h"

HOST_COMPONENT(HitFeedback);

void HitFeedback::describe(host::TypeBuilder<HitFeedback>& t) {
  t.field("player", &HitFeedback::player, "the hopper whose health is watched")
      .field("lens", &HitFeedback::lens, "the camera's lens, shaken about its rest place")
      .field("flashSeconds", &HitFeedback::flashSeconds, "how long the hopper blinks")
      .field("blinkSeconds", &HitFeedback::blinkSeconds, "one half of a blink")
      .field("flashColor", &HitFeedback::flashColor, "multiplies the picture's colour while it blinks")
      .field("shakeSeconds", &HitFeedback::shakeSeconds, "how long the view shakes")
      .field("shakeDistance", &HitFeedback::shakeDistance, "world units at the start of the shake");
}

host::Sprite* HitFeedback::picture() const {
  return player ? player->entity().findComponentInChildren<host::Sprite>(true) : nullptr;
}

void HitFeedback::hit() {
  host::Sprite* s = picture();
  if (s && flashLeft_ <= 0) restColor_ = s->color;  // a hit while blinking keeps the first colour
  // Saved only when no shake is running, as the lens is off its rest place during one and would
  // drift with repeated hits.
  if (lens && shakeLeft_ <= 0) {
    restLens_ = lens->localPosition();
    lensKept_ = true;
  }
  flashLeft_ = flashSeconds;
  shakeLeft_ = shakeSeconds;
  clock_ = 0;
}

void HitFeedback::frameTick() {
  if (!player) return;
  const float health = player->healthB;
  // lastHealth_ starts at -1, so the first frame only records the health; a rise is recorded too,
  // without a blink.
  if (lastHealth_ >= 0 && health < lastHealth_) hit();
  lastHealth_ = health;

  const float dt = time().deltaTime;
  if (dt <= 0) return;  // paused: the blink and the shake wait too
  clock_ += dt;
  if (flashLeft_ > 0) {
    flashLeft_ -= dt;
    if (host::Sprite* s = picture()) {
      // Even steps of the clock are tinted: with 0.08, 0.05 s gives step 0 (tinted), 0.10 s step 1
      // (rest colour). Once flashLeft_ runs out the rest colour is written whatever the step.
      const bool tinted = flashLeft_ > 0 && static_cast<int>(clock_ / std::max(blinkSeconds, 0.01f)) % 2 == 0;
      s->color = tinted ? host::Color{restColor_.r * flashColor.r, restColor_.g * flashColor.g,
                                      restColor_.b * flashColor.b, restColor_.a * flashColor.a}
                        : restColor_;
    }
  }
  if (shakeLeft_ > 0 && lens) {
    shakeLeft_ -= dt;
    if (shakeLeft_ > 0) {
      // Fades in a straight line: with 0.125 s left of 0.25, 0.12 shrinks to 0.06.
      const float k = shakeDistance * shakeLeft_ / std::max(shakeSeconds, 0.01f);
      // Across the view only: the depth stays the layout's.
      const float z = lens->localPosition().z;
      lens->setLocalPosition(
          {restLens_.x + k * std::sin(clock_ * 97.0f), restLens_.y + k * std::cos(clock_ * 71.0f), z});
    } else {
      lens->setLocalPosition({restLens_.x, restLens_.y, lens->localPosition().z});
    }
  }
}

void HitFeedback::restore() {
  if (flashLeft_ > 0)
    if (host::Sprite* s = picture()) s->color = restColor_;
  if (shakeLeft_ > 0 && lens && lensKept_) lens->setLocalPosition({restLens_.x, restLens_.y, lens->localPosition().z});
  flashLeft_ = shakeLeft_ = 0;
}

void HitFeedback::onDisable() { restore(); }
