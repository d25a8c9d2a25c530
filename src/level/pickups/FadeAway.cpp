/*
 * Schedules the entity's destruction on start, then moves, scales and fades it by each frame's
 * delta until that comes.
 */
#include "level/pickups/FadeAway.h"

#include <algorithm>

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Time.h"
#include "host/render/Sprite.h"

void FadeAway::describe(host::TypeBuilder<FadeAway>& t) {
  t.field("lifetime", &FadeAway::lifetime, "seconds until the effect is gone")
      .field("rise", &FadeAway::rise, "world units a second upward")
      .field("grow", &FadeAway::grow, "added to the scale each second");
}

void FadeAway::onStart() {
  // The fade scales the sprite's authored alpha, so a half-transparent effect starts
  // half-transparent.
  if (auto* s = findComponent<host::Sprite>()) startAlpha_ = s->color.a;
  game().destroy(entity(), lifetime);
}

void FadeAway::frameTick() {
  const float dt = time().deltaTime;
  age_ += dt;
  entity().translate({0, rise * dt, 0}, host::Space::World);
  entity().setLocalScale(entity().localScale() + host::Vec3(grow * dt, grow * dt, 0));
  if (auto* s = findComponent<host::Sprite>()) {
    // At age 0.15 of 0.6 this is 0.75; a lifetime of 0 gives 0 instead of a division by zero.
    const float left = lifetime > 0 ? std::max(0.0f, 1.0f - age_ / lifetime) : 0.0f;
    s->color.a = startAlpha_ * left;
  }
}

HOST_COMPONENT(FadeAway);
