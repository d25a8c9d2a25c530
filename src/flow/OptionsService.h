#pragma once
// The player's options in the running game: one record, kept in step with the settings store,
// and a count of its changes. Readers pull: each keeps the count it last saw and reads the
// record again in its own hook when the count has moved on (the player its jump assists, the
// on-screen controls their look, the frame-rate display its switch). The host's sound and
// input services know nothing of the record; this service hands them the volumes and the
// bindings whenever the record changes, before anything can read them.
//
// A game without this service runs on the authored values: readers then leave theirs alone.

#include <cstdint>

#include "flow/GameOptions.h"
#include "host/core/System.h"

namespace host {
class Game;
}

class OptionsService : public host::System {
 public:
  /// Reads the options from the game's settings store (the defaults without one) and hands
  /// them to the game's sound and input services, so add it after those.
  explicit OptionsService(host::Game& game);

  const GameOptions& options() const { return options_; }
  /// Moves on with every change; never 0, so a reader that starts at 0 reads at once.
  std::uint64_t changes() const { return changes_; }

  /// Takes new options: saved in the store (when there is one), handed to the host's services,
  /// counted.
  void set(const GameOptions& next);
  /// Reads the store again (after it was changed behind the game's back) and counts a change.
  void reload();
  /// Takes options for a while without saving them (a kept run played back with the assists
  /// and bindings it was played with); reload() brings the player's own back.
  void useForNow(const GameOptions& next);

 private:
  host::Game& game_;
  GameOptions options_;
  std::uint64_t changes_ = 1;
};
