#pragma once
// A small world for the level objects' tests: a throw-away assets folder with the game's
// project settings, templates and one scene written by the test, and a game with the 2D and
// 3D physics. Entities are plain JSON so each test shows what it places.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "flow/GameSetup.h"
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/physics/World2D.h"
#include "host/physics/World3D.h"
#include "support/TempDir.h"

namespace leveltest {

using host::Json;
inline constexpr float kDt = 1.0f / 60.0f;

/// An entity at a position with components (and children).
inline Json entity(const std::string& name, host::Vec3 at, Json components = Json::array(),
                   Json children = Json::array()) {
  Json e = {{"name", name}, {"position", {at.x, at.y, at.z}}, {"components", std::move(components)}};
  if (!children.empty()) e["children"] = std::move(children);
  return e;
}
inline Json box(host::Vec2 size, bool trigger = false) {
  return Json{{"type", "BoxCollider"}, {"size", {size.x, size.y}}, {"isTrigger", trigger}};
}
inline Json body(const char* kind) { return Json{{"type", "Body2D"}, {"bodyType", kind}}; }
inline Json volume(host::Vec3 size, bool trigger = false) {
  return Json{{"type", "BoxVolume"}, {"size", {size.x, size.y, size.z}}, {"isTrigger", trigger}};
}
inline Json tagged(Json e, const std::string& tag) {
  e["tag"] = tag;
  return e;
}
/// The stand-in player: a kinematic body tagged "Player" that the test moves by hand.
inline Json player(host::Vec3 at, Json extra = Json::array()) {
  Json comps = Json::array({body("kinematic"), box({0.8f, 1.0f})});
  for (auto& c : extra) comps.push_back(c);
  return tagged(entity("Player", at, comps), "Player");
}
/// Solid level geometry (no body).
inline Json ground(host::Vec3 at, host::Vec2 size) { return entity("Ground", at, Json::array({box(size)})); }

class Lab {
 public:
  /// templates: {name: entity}; entities: the scene's list.
  Lab(const Json& entities, const Json& templates = Json::object()) {
    dir_.copyGameProject();
    for (auto& [name, e] : templates.items()) write("templates/" + name + ".json", Json{{"format", 1}, {"entity", e}});
    write("scenes/Lab.json", Json{{"format", 1}, {"entities", entities}});
    game = makeGame(host::Project::load(dir_), {.physics2D = true, .physics3D = true});
    game->loadSceneNow("Lab");
  }
  ~Lab() { game.reset(); }
  Lab(const Lab&) = delete;
  Lab& operator=(const Lab&) = delete;

  void write(const std::string& rel, const Json& doc) { dir_.write(rel, doc.dump(2)); }

  host::Entity& named(const std::string& name) {
    host::Entity* e = game->findByName(name);
    if (!e) throw std::runtime_error("no entity '" + name + "'");
    return *e;
  }
  template <class T>
  T& get(const std::string& name) {
    T* t = named(name).findComponent<T>();
    if (!t) throw std::runtime_error("no such component on '" + name + "'");
    return *t;
  }
  int countNamed(const std::string& name) const {
    int n = 0;
    game->forEachEntity([&](host::Entity& e) { n += e.name() == name; });
    return n;
  }
  int entityCount() const {
    int n = 0;
    game->forEachEntity([&](host::Entity&) { ++n; });
    return n;
  }
  void frames(int n, float dt = kDt) { game->runFrames(n, dt); }
  void seconds(float s, float dt = kDt) { frames(static_cast<int>(s / dt + 0.5f), dt); }
  /// Moves an entity (the stand-in player) to a world position.
  void place(const std::string& name, host::Vec3 at) { named(name).setPosition(at); }

  std::unique_ptr<host::Game> game;

 private:
  testsupport::TempAssetsDir dir_{"level"};
};

}  // namespace leveltest
