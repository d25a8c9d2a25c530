/*
 * Keeps a character's health as a plain number that TakeDamege lowers; a negative damage would
 * raise it.
 */
#include "level/enemies/HealthstPlayer.h"

void HealthstPlayer::describe(host::TypeBuilder<HealthstPlayer>& t) {
  t.field("healthBar", &HealthstPlayer::healthBar, "current health; TakeDamege subtracts, no bounds");
}

void HealthstPlayer::TakeDamege(int damage) { healthBar -= damage; }

HOST_COMPONENT(HealthstPlayer);
