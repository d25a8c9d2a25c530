/*
 * Turns project.json into a Project and answers lookups by layer, tag and scene name. Loading
 * starts from defaults, stores the parsed document in raw, then reads the top level, physics and
 * time through readSection. That method takes its JSON from raw, so raw has to be filled first.
 */
#include "host/core/Project.h"

#include "host/core/Registry.h"
#include "host/core/SceneLoader.h"

namespace host {

namespace {
[[noreturn]] void bad(const std::filesystem::path& file, const std::string& where, const std::string& what) {
  throw LoadError(file.string() + ": " + where + ": " + what);
}
}  // namespace

Project Project::defaults(const std::filesystem::path& assetsDir) {
  Project p;
  p.assets = assetsDir;
  p.tags = {};
  p.layers[0] = "Default";
  p.raw = Json::object();
  return p;
}

namespace {
/// The top level's own keys; the other sections belong to the services that read them.
struct ProjectFile {
  int format = 1;
  std::vector<std::string> buildOrder;
  std::vector<std::string> tags;
  std::vector<std::string> layers;
  static void describe(TypeBuilder<ProjectFile>& t) {
    t.field("format", &ProjectFile::format, "the file's format: 1").required();
    t.field("buildOrder", &ProjectFile::buildOrder, "scene names by build index: the first opens at start");
    t.field("tags", &ProjectFile::tags, "the tags entities may carry (\"Untagged\" always may); none: any tag");
    t.field("layers", &ProjectFile::layers, "layer names by index, at most 32; \"\" leaves a layer unnamed");
  }
};
}  // namespace

HOST_PROJECT_SECTION(ProjectFile, "", "the top level of assets/project.json");
HOST_PROJECT_SECTION(PhysicsSettings, "physics", "the physics tick and the 2D world");
HOST_PROJECT_SECTION(TimeSettings, "time", "the frame clock");

void PhysicsSettings::describe(TypeBuilder<PhysicsSettings>& t) {
  // Below a ten-thousandth of a second a frame would run so many ticks that the game stalls.
  t.field("step", &PhysicsSettings::step, "seconds of one physics tick", Range{0.0001, 1});
  t.field("gravity", &PhysicsSettings::gravity, "the world's gravity, units a second squared");
  t.field("raysStartInColliders", &PhysicsSettings::raysStartInColliders,
          "a ray that starts inside a collider hits it at distance 0 (off: passes it by)");
  t.field("raysHitTriggers", &PhysicsSettings::raysHitTriggers, "rays and point queries see trigger volumes");
  t.field("velocityIterations", &PhysicsSettings::velocityIterations, "the solver's velocity passes a tick",
          Range{1, 100});
  t.field("positionIterations", &PhysicsSettings::positionIterations, "the solver's position passes a tick",
          Range{1, 100});
}

void TimeSettings::describe(TypeBuilder<TimeSettings>& t) {
  // It bounds the physics ticks a long frame (a stall, a suspended laptop) catches up on.
  t.field("maxFrameDelta", &TimeSettings::maxFrameDelta, "the most seconds one frame advances the game",
          Range{0, 1, true});
}

// readRecord moves ctx.where on to the key being read, say from "physics" to "physics.step", and
// restores it only on success, so after a LoadError the catch can still name the failing place.
void Project::readSection(const char* name, const TypeInfo& record, void* out) const {
  const std::string file = (assets / "project.json").string();
  LoadContext ctx;
  ctx.file = file;
  ctx.project = this;
  ctx.where = name;
  try {
    readRecord(record, out, *name ? section(name) : raw, ctx, *name == '\0');
  } catch (const LoadError& e) {
    throw LoadError(file + ": " + (ctx.where.empty() ? "top level" : ctx.where) + ": " + e.what());
  }
}

Project Project::load(const std::filesystem::path& assetsDir) {
  auto file = assetsDir / "project.json";
  Project p = defaults(assetsDir);
  p.raw = readJsonFile(file);
  const Json& j = p.raw;
  // A root that is not an object skips this check and is refused by readRecord instead. contains
  // must come first: a const Json may not be indexed by an absent key.
  if (j.is_object() && (!j.contains("format") || !j["format"].is_number_integer() || j["format"].get<int>() != 1))
    bad(file, "format", "expected format 1");
  auto top = readProjectSection<ProjectFile>(p, "");
  p.buildOrder = std::move(top.buildOrder);
  // Presence of the key counts, not its length: "tags": [] leaves just "Untagged" allowed, while
  // no key at all leaves the list empty and any tag allowed.
  if (j.contains("tags")) {
    p.tags.push_back("Untagged");
    for (auto& t : top.tags) p.tags.push_back(std::move(t));
  }
  // Checked before the copy because layers has 32 fixed slots. A list with an entry at index 0
  // replaces "Default".
  if (top.layers.size() > p.layers.size()) bad(file, "layers", "expected a list of at most 32 layer names");
  for (size_t i = 0; i < top.layers.size(); ++i) p.layers[i] = std::move(top.layers[i]);
  // The whole section is validated though step alone is kept, so a bad gravity also stops the
  // load.
  p.physicsStep = readProjectSection<PhysicsSettings>(p, "physics").step;
  p.maxFrameDelta = readProjectSection<TimeSettings>(p, "time").maxFrameDelta;
  return p;
}

// Unnamed layers are skipped, so "" gives -1 rather than the first free slot; a repeated name
// gives the lowest index.
int Project::layerIndex(std::string_view name) const {
  for (int i = 0; i < 32; ++i)
    if (!layers[i].empty() && layers[i] == name) return i;
  return -1;
}

bool Project::hasTag(std::string_view tag) const {
  if (tags.empty() || tag == "Untagged") return true;
  for (const auto& t : tags)
    if (t == tag) return true;
  return false;
}

int Project::buildIndexOf(std::string_view scene) const {
  for (size_t i = 0; i < buildOrder.size(); ++i)
    if (buildOrder[i] == scene) return static_cast<int>(i);
  return -1;
}

// Absent sections share one static empty object, since the returned reference must outlive the
// call.
const Json& Project::section(const char* name) const {
  static const Json empty = Json::object();
  if (raw.is_object() && raw.contains(name)) return raw[name];
  return empty;
}

}  // namespace host
