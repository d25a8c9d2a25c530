#pragma once
// Keeps an entity active only while the player is inside this entity's trigger: inactive from
// the start until the player first enters. A player riding the switched entity as a child is
// let go before it is switched off.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace host {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace host

class DisableEnableCollider : public host::Component {
 public:
  host::Ref<host::Entity> EnebleDisableObject;  // switched on and off

 private:
  friend class PlatformsProbe;
  bool playerIn = false;

 public:
  static void describe(host::TypeBuilder<DisableEnableCollider>& t);
  void onStart() override;
  void frameTick() override;
  void onTriggerEnter(host::Collider& other) override;
  void onTriggerExit(host::Collider& other) override;
};
