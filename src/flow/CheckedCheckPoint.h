#pragma once
// Shows its support entity each time the player character enters it.

#include "host/core/Component.h"
#include "host/core/Registry.h"

class CheckedCheckPoint : public host::Component {
 public:
  host::Ref<host::Entity> Opora;

  static void describe(host::TypeBuilder<CheckedCheckPoint>& t) {
    t.field("Opora", &CheckedCheckPoint::Opora, "the support");
  }
  void onTriggerEnter(host::Collider& other) override;
};
