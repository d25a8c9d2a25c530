#pragma once
// The entities of a loaded scene. They come from data files through the SceneLoader
// (host/core/SceneLoader.h); the file format is described in docs/scene-format.md.

#include <memory>
#include <string>
#include <vector>

namespace host {

class Entity;
class Game;

/// The entities loaded from one scene file (or kept across loads).
struct Scene {
  std::string name;
  int buildIndex = -1;
  std::vector<std::unique_ptr<Entity>> entities;  // every entity, parents before children
  std::vector<std::string> inputs;                // paths of the files it was read from
};

}  // namespace host
