#pragma once
// A plain health value for characters hurt by the walking enemy's 3D trigger. Nothing reacts
// to it reaching zero: whoever carries it decides what low health means.

#include "host/core/Component.h"
#include "host/core/Registry.h"

class HealthstPlayer : public host::Component {
 public:
  int healthBar = 100;  // current health; no bounds

  static void describe(host::TypeBuilder<HealthstPlayer>& t);

  /// Subtracts damage from healthBar; nothing else happens, also not at or below 0.
  void TakeDamege(int damage);
};
