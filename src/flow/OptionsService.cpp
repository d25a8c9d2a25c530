/*
 * Keeps one options record and, on each change, hands it to the host before moving on the count
 * that readers compare with their own.
 */
#include "flow/OptionsService.h"

#include "host/core/Game.h"
#include "host/store/SettingsStore.h"

OptionsService::OptionsService(host::Game& game) : game_(game) {
  if (auto* store = game_.findSystem<host::SettingsStore>()) options_ = GameOptions::load(*store);
  options_.applyToHost(game_);
}

void OptionsService::set(const GameOptions& next) {
  options_ = next;
  if (auto* store = game_.findSystem<host::SettingsStore>()) options_.save(*store);
  options_.applyToHost(game_);
  ++changes_;
}

void OptionsService::reload() {
  // Without a store this brings the defaults back, not whatever set or useForNow left here.
  options_ = GameOptions{};
  if (auto* store = game_.findSystem<host::SettingsStore>()) options_ = GameOptions::load(*store);
  options_.applyToHost(game_);
  ++changes_;
}

void OptionsService::useForNow(const GameOptions& next) {
  options_ = next;
  options_.applyToHost(game_);
  ++changes_;
}
