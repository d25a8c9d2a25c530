// Scenes: loading one now or at the end of the frame, by name or build index, replacing the
// active one; template documents (read once).

#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/core/SceneLoader.h"

namespace host {

namespace {

/// A name as a message shows it: a long one cut short.
std::string shownName(const std::string& name) { return name.size() <= 80 ? name : name.substr(0, 77) + "..."; }

/// Why `name` cannot name a file of its folder, or "".
std::string plainNameProblem(const std::string& name) {
  if (name.empty()) return "is empty";
  if (name.size() > 200) return "is " + std::to_string(name.size()) + " characters long (at most 200)";
  if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos || name.find("..") != std::string::npos)
    return "is not a plain name";
  return {};
}

}  // namespace

const Json& Game::templateDocument(const std::string& name) {
  if (auto it = templates_.find(name); it != templates_.end()) return *it->second;
  if (std::string p = plainNameProblem(name); !p.empty())
    throw LoadError("template name '" + shownName(name) + "' " + p);
  auto path = project_->templatePath(name);
  if (!assetExists(path)) throw LoadError("no template '" + name + "' (" + path.string() + ")");
  Json doc = readJsonFile(path);
  return *templates_.emplace(name, std::make_unique<Json>(std::move(doc))).first->second;
}

void Game::forgetTemplates() { templates_.clear(); }

void Game::loadSceneNow(const std::string& name) {
  if (std::string p = plainNameProblem(name); !p.empty()) throw LoadError("scene name '" + shownName(name) + "' " + p);
  // NAME.json under scenes, or a file of another registered format (a tile map under maps).
  auto path = project_->scenePath(name);
  const SceneFormat* format = nullptr;
  for (const SceneFormat& f : sceneFormats()) {
    auto p = project_->assets / f.folder / (name + f.extension);
    if (!assetExists(p)) continue;
    if (assetExists(path) || format)
      throw LoadError("scene '" + name + "' is both " + path.string() + " and " + p.string() + "; keep one");
    format = &f;
    path = p;
  }
  if (!format && !assetExists(path)) throw LoadError("no scene '" + name + "' (" + path.string() + ")");
  // Whatever goes wrong in reading it (a LoadError, or the libraries' own errors), the message
  // names the file, and the scene that runs goes on.
  auto next = placed(path.string(), [&] {
    SceneDocument read;
    if (format) {
      read = format->read(*this, path);
    } else {
      read.doc = readJsonFile(path);
      read.inputs = {path};
    }
    auto scene = std::make_unique<Scene>();
    scene->name = name;
    scene->buildIndex = project_->buildIndexOf(name);
    for (const auto& input : read.inputs) scene->inputs.push_back(input.string());
    SceneLoader loader(*this, path.string());
    loader.loadScene(read.doc, *scene, read.labels.empty() ? nullptr : &read.labels);
    return scene;
  });
  replaceActiveScene(std::move(next));
}

void Game::loadScene(const std::string& name) { pendingLoad_ = name; }

void Game::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(project_->buildOrder.size()))
    fault("no scene with build index " + std::to_string(buildIndex) + " (the build order has " +
          std::to_string(project_->buildOrder.size()) + ")");
  pendingLoad_ = project_->buildOrder[buildIndex];
}

void Game::applyPendingLoad() {
  if (!pendingLoad_) return;
  std::string name = *pendingLoad_;
  pendingLoad_.reset();
  try {
    loadSceneNow(name);
  } catch (const std::exception& e) {
    // Whatever went wrong in reading it, the game goes on in the scene it has.
    ++faultCount_;
    Log::error(std::string("scene '") + name + "' did not load; staying in '" + active_->name + "': " + e.what());
  }
}

void Game::replaceActiveScene(std::unique_ptr<Scene> next) {
  for (auto& s : systems_) s->sceneUnloading(*this);
  // Unload: every entity of the old scene gets its hooks, then goes.
  unloadingScene_ = true;
  for (auto& e : active_->entities)
    if (!e->parent_ && !e->destroyed_) destroyNow(*e);
  flushDestroys();
  unloadingScene_ = false;
  std::vector<Entity*> fresh;
  for (auto& e : next->entities) fresh.push_back(e.get());
  active_ = std::move(next);
  // The new scene's physics ticks start afresh, whatever the old one left of a step: a level
  // plays the same from its first frame however the frames before it went (a kept run replays
  // exactly in a window too).
  accumulator_ = 0;
  bringToLife(fresh);
  for (auto& s : systems_) s->sceneLoaded(*this);
}

}  // namespace host
