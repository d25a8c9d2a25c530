#pragma once
// The walking enemy: it walks forward along its own z axis at a constant speed and turns
// around (180 degrees about its own y axis) every flipTime seconds, the first time flipTime
// seconds after its first frame. Give it a rotation whose forward axis points along its path
// (a quarter turn about y walks along world x). A "Player" entity whose 3D volume enters its
// 3D trigger loses `damages` from its HealthstPlayer on each entry.

#include <cstdint>

#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"

namespace host {
class Entity;
}

class Enemy_Script : public host::Component {
 public:
  float flipTime = 5.0f;  // seconds between two turns

 private:
  double FlipChance = 0;  // game time at which the next turn is due
  int Smer = 0;           // facing state: 1 from on-start until the first flip, then -1

 public:
  float movementSpeed = 1.0f;  // world units a second along its own z axis
  int damages = 5;             // health taken from a touching player per entry

  static void describe(host::TypeBuilder<Enemy_Script>& t);
  void onStart() override;
  void frameTick() override;
  void onTriggerEnter3D(host::Collider3D& other) override;

  int facing() const { return Smer; }

 private:
  void flipFacing();

  // Entries of one player in the same frame (a player with several volumes) hurt once.
  host::Ref<host::Entity> lastHurt_;
  std::uint64_t lastHurtFrame_ = 0;
};
