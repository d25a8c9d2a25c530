/*
 * Runs one-shot pickups and a timed fade. When the player enters a pickup's trigger, the pickup
 * removes its visible entity, spawns the effect template at PlaceEffect and then goes through
 * countDown, which removes the pickup itself. FadeAway needs no trigger: it books its own removal
 * at start, then rises, grows and fades frame by frame until that moment.
 */
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Time.h"
#include "host/physics/Collider.h"
#include "host/render/Sprite.h"
#include "level/CherryScript.h"
#include "level/FadeAway.h"
#include "level/HealthBoxEffect.h"

#include <algorithm>

namespace {

bool isPlayer(host::Collider& other) { return other.entity().compareTag("Player"); }

// The countdown of both pickups: as it starts at 0, the first pickup removes the entity.
void countDown(host::Component& c, float& targetTime) {
  // With targetTime 0 and a frame of 0.02 s the value drops to -0.02, so the destroy below follows
  // in the same call.
  if (targetTime >= 0) targetTime -= c.time().deltaTime;
  if (targetTime <= 0) c.game().destroy(c.entity());
}

}  // namespace

void CherryScript::describe(host::TypeBuilder<CherryScript>& t) {
  t.field("Cherry", &CherryScript::Cherry, "the cherry's visible entity, removed on pickup")
      .field("targetTimes", &CherryScript::targetTimes, "kept for the level data; nothing reads it")
      .field("CherryEffect", &CherryScript::CherryEffect, "effect template spawned on pickup")
      .field("PlaceEffect", &CherryScript::PlaceEffect, "where the effect appears: its world position and rotation");
}

void CherryScript::onTriggerEnter(host::Collider& other) {
  if (!isPlayer(other)) return;
  if (taken_) return;  // a second entry in the tick of the pickup: one pop only
  // An incomplete cherry leaves here before taken_ is set, so it stays in place and a later entry
  // tests it again.
  if (CherryEffect.empty() || !PlaceEffect || !Cherry) return;  // these are tested, not faulted
  taken_ = true;
  game().destroy(*Cherry);
  game().spawn(CherryEffect, PlaceEffect->position(), PlaceEffect->rotation());
  countDown(*this, targetTime);
}

void HealthBoxEffect::describe(host::TypeBuilder<HealthBoxEffect>& t) {
  t.field("Box", &HealthBoxEffect::Box, "the box's visible entity, removed on pickup")
      .field("targetTimes", &HealthBoxEffect::targetTimes, "kept for the level data; nothing reads it")
      .field("BoxEffect", &HealthBoxEffect::BoxEffect, "effect template spawned on pickup")
      .field("PlaceEffect", &HealthBoxEffect::PlaceEffect, "where the effect appears: its world position and rotation");
}

void HealthBoxEffect::onTriggerEnter(host::Collider& other) {
  if (!isPlayer(other) || taken_) return;
  game().destroy(*Box);
  game().spawn(BoxEffect, PlaceEffect->position(), PlaceEffect->rotation());
  taken_ = true;
  countDown(*this, targetTime);
}

void FadeAway::describe(host::TypeBuilder<FadeAway>& t) {
  t.field("lifetime", &FadeAway::lifetime, "seconds until the entity is removed")
      .field("rise", &FadeAway::rise, "world units a second upward")
      .field("grow", &FadeAway::grow, "added to the scale per second");
}

void FadeAway::onStart() {
  // The starting alpha is kept because frameTick scales from it; multiplying the current alpha
  // each frame would compound the fade.
  if (auto* s = findComponent<host::Sprite>()) startAlpha_ = s->color.a;
  game().destroy(entity(), lifetime);
}

void FadeAway::frameTick() {
  const float dt = time().deltaTime;
  age_ += dt;
  entity().translate({0, rise * dt, 0}, host::Space::World);
  entity().setLocalScale(entity().localScale() + host::Vec3(grow * dt, grow * dt, 0));
  if (auto* s = findComponent<host::Sprite>()) {
    // At age 0.5 of a lifetime of 2 this is 0.75, so a start alpha of 0.8 shows as 0.6. A lifetime
    // of 0 or less gives 0 and avoids the division.
    const float left = lifetime > 0 ? std::max(0.0f, 1.0f - age_ / lifetime) : 0.0f;
    s->color.a = startAlpha_ * left;
  }
}

HOST_COMPONENT(CherryScript);
HOST_COMPONENT(HealthBoxEffect);
HOST_COMPONENT(FadeAway);
