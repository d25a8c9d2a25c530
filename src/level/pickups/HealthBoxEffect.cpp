#include "level/pickups/HealthBoxEffect.h"

#include "level/pickups/PickupEffect.h"

void HealthBoxEffect::describe(host::TypeBuilder<HealthBoxEffect>& t) {
  t.field("Box", &HealthBoxEffect::Box, "the box's picture, removed when taken")
      .field("targetTimes", &HealthBoxEffect::targetTimes, "kept for the level data; nothing reads it")
      .field("BoxEffect", &HealthBoxEffect::BoxEffect, "effect left behind when taken")
      .field("PlaceEffect", &HealthBoxEffect::PlaceEffect, "where the effect appears (position and rotation)");
}

void HealthBoxEffect::onTriggerEnter(host::Collider& other) {
  if (!pickup::isPlayer(other) || taken_) return;  // a second entry in the tick of the pickup: one pop
  // Unlike the cherry, the box tests nothing: a missing reference is a reported fault.
  pickup::take(*this, Box, BoxEffect, PlaceEffect, targetTime);
  taken_ = true;
}

HOST_COMPONENT(HealthBoxEffect);
