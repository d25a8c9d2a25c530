#pragma once
// Scenes and templates from data files: the loader, JSON files read with their places, and
// other scene formats (Tiled maps). The file format is described in docs/scene-format.md.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/AssetFile.h"
#include "host/core/Json.h"
#include "host/core/Limits.h"
#include "host/core/Scene.h"

namespace host {

class Entity;
class Game;

/// Builds entities from scene and template JSON. Every entity and component is constructed and
/// every value applied before any hook runs; on the first error nothing is kept and LoadError
/// says file, entity and field.
class SceneLoader {
 public:
  SceneLoader(Game& game, std::string file);
  /// Builds the entities of a scene document into `out`. With `labels`, a message about the
  /// top-level entity i starts with labels[i] (the place in the file it came from).
  void loadScene(const Json& doc, Scene& out, const std::vector<std::string>* labels = nullptr);
  /// Builds one entity tree from the document of template `name`; returns its root. At most
  /// `maxEntities` entities are made.
  Entity* loadTemplate(const Json& doc, Scene& out, const std::string& name = "",
                       std::size_t maxEntities = kMaxSceneEntities);

 private:
  Entity* build(const Json& desc, Entity* parent, Scene& out, IdScope& scope, const std::string& path);
  void applyComponents(Entity& e, const Json& list, const std::string& path);
  void finish();

  Game& game_;
  LoadContext ctx_;
  std::vector<std::unique_ptr<IdScope>> scopes_;
  /// The templates being built, outermost first: one that comes round again is a cycle.
  std::vector<std::string> templateChain_;
  std::size_t maxEntities_ = kMaxSceneEntities;
  std::size_t made_ = 0;  // entities built so far
  int depth_ = 0;         // entities inside entities, templates' own included
};

/// How deeply entities may nest (children of children, template copies' children included).
inline constexpr int kMaxEntityDepth = 512;

/// How deeply objects and lists may nest in a data file.
inline constexpr int kMaxJsonDepth = 256;

/// Reads and parses a JSON file; LoadError with the file and line on failure (a syntax error, a
/// number no double holds), or when it nests deeper than kMaxJsonDepth. The file is read by the
/// rule of AssetFile.h: a regular file (never a folder, pipe or device) of at most maxBytes.
Json readJsonFile(const std::filesystem::path& path, std::uintmax_t maxBytes = kMaxDataFileBytes);

/// Parses JSON text into out. Returns what is wrong ("line L, column C: not valid JSON (...)",
/// "nested deeper than N levels"), or an empty string when it is good; never throws.
std::string parseJsonText(std::string_view text, int maxDepth, Json& out);

/// "line L, column C" of a byte offset into text.
std::string placeInText(std::string_view text, std::size_t byte);

/// A scene as another file format describes it, turned into a scene document.
struct SceneDocument {
  Json doc;                                   // {"format": 1, "entities": [...]}
  std::vector<std::string> labels;            // per top-level entity: its place in the file
  std::vector<std::filesystem::path> inputs;  // every file it was read from (for live reloading)
};

/// Another kind of scene file: NAME.extension in assets/folder, read into a scene document.
/// A reader refuses a damaged file with a LoadError naming the file and the place.
struct SceneFormat {
  std::string folder;     // "maps"
  std::string extension;  // ".tmj"
  std::function<SceneDocument(Game&, const std::filesystem::path&)> read;
};
/// Registers a format (once per format, at start-up, like component types).
bool addSceneFormat(SceneFormat format);
const std::vector<SceneFormat>& sceneFormats();

/// Merges a scene entity that names a template over that template's root entity.
Json mergeTemplateInstance(const Json& templateRoot, const Json& instance);

}  // namespace host
