#pragma once
// Live editing: the running scene is loaded again when a file it came from changes on disk (the
// map, its tilesets and object templates, or any template under assets/templates), so a
// designer who saves in the editor sees the change in the running game.
//
// The player (the entity tagged "Player") keeps the place it stood at when it still fits there,
// that is when no solid collider of the new scene covers its box; else it starts where the level
// starts it. A file that does not load (saved half-written, or broken) leaves the running scene
// as it was: the refusal goes to the log and onto a band across the top of the screen, over the
// HUD, until a later save loads.

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "host/core/Ref.h"

namespace host {

class Entity;
class Game;

class SceneWatcher {
 public:
  explicit SceneWatcher(Game& game);

  /// Looks at the files (at most four times a second, or now when `now` is set) and loads the
  /// scene again when one changed. True when a reload happened (whether or not it loaded).
  bool poll(bool now = false);
  /// The last refusal, "" after a reload that loaded.
  const std::string& refusal() const { return refusal_; }

 private:
  using Stamps = std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, std::uintmax_t>>;
  Stamps stamps() const;
  void show(const std::string& message);

  Game& game_;
  std::string scene_;
  Stamps seen_;
  std::string refusal_;
  Ref<Entity> band_;
  std::chrono::steady_clock::time_point nextLook_{};
};

}  // namespace host
