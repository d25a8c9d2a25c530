#include "level/pickups/CherryScript.h"

#include "level/pickups/PickupEffect.h"

void CherryScript::describe(host::TypeBuilder<CherryScript>& t) {
  t.field("Cherry", &CherryScript::Cherry, "the cherry's picture, removed when taken")
      .field("targetTimes", &CherryScript::targetTimes, "kept for the level data; nothing reads it")
      .field("CherryEffect", &CherryScript::CherryEffect, "effect left behind when taken")
      .field("PlaceEffect", &CherryScript::PlaceEffect, "where the effect appears (position and rotation)");
}

void CherryScript::onTriggerEnter(host::Collider& other) {
  if (!pickup::isPlayer(other) || taken_) return;               // a second entry in the tick of the pickup: one pop
  if (CherryEffect.empty() || !PlaceEffect || !Cherry) return;  // a cherry tests its references first
  pickup::take(*this, Cherry, CherryEffect, PlaceEffect, targetTime);
  taken_ = true;
}

HOST_COMPONENT(CherryScript);
