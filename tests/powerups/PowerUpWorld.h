#pragma once
// A small 3D room for the power-up tests: a throw-away assets folder with the game's project
// settings, part templates written here, two scenes, and a game with 3D physics and input.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "flow/GameSetup.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/input/Input.h"
#include "host/physics/CharacterMover.h"
#include "host/physics/Collider3D.h"
#include "host/physics/World3D.h"
#include "support/TempDir.h"

namespace poweruptest {

inline constexpr float kDt = 1.0f / 60.0f;

class Room {
 public:
  Room() {
    dir_.copyGameProject();
    // A hull with a picture and a trigger volume; one with the volume only; plain pictures.
    part("Hull", R"([{"type":"Sprite","color":"red"},{"type":"BoxVolume","size":[1,1,1],"isTrigger":true}])");
    part("BareHull", R"([{"type":"BoxVolume","size":[1,1,1],"isTrigger":true}])");
    part("Inner", R"([{"type":"Sprite","color":"green"}])");
    part("Gem", R"([{"type":"Sprite","color":"yellow"}])");
    part("Glow", R"([{"type":"Sprite","color":"white"}])");
    scene("Holder", R"([{"name":"Manager","components":[{"type":"PowerUpManager"}]}])");
    scene("Empty", "[]");
    Reset();
  }
  ~Room() { game.reset(); }
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  void Reset() {
    game.reset();
    game = makeGame(host::Project::load(dir_), {.input = true, .physics3D = true});
    game->loadSceneNow("Empty");
  }
  void part(const std::string& name, const std::string& components) {
    write("templates/" + name + ".json",
          R"({"format":1,"entity":{"name":")" + name + R"(","components":)" + components + "}}");
  }
  void scene(const std::string& name, const std::string& entities) {
    write("scenes/" + name + ".json", R"({"format":1,"entities":)" + entities + "}");
  }
  void write(const std::string& rel, const std::string& text) { dir_.write(rel, text); }

  /// A walker tagged "Player": a capsule with a character mover.
  host::Entity& player(host::Vec3 at) {
    host::Entity& e = game->createEntity("Walker");
    e.setActive(false);
    e.setTag("Player");
    e.setPosition(at);
    e.addComponent<host::CapsuleVolume>();
    e.addComponent<host::CharacterMover>();
    e.setActive(true);
    return e;
  }
  void frames(int n) { game->runFrames(n, kDt); }

  std::unique_ptr<host::Game> game;

 private:
  testsupport::TempAssetsDir dir_{"powerups"};
};

}  // namespace poweruptest
