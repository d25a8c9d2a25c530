#include "host/core/Project.h"

#include "host/core/Scene.h"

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

Project Project::load(const std::filesystem::path& assetsDir) {
  auto file = assetsDir / "project.json";
  Project p = defaults(assetsDir);
  p.raw = readJsonFile(file);
  const Json& j = p.raw;
  if (!j.is_object()) bad(file, "top level", "expected an object");
  if (!j.contains("format") || !j["format"].is_number_integer() || j["format"].get<int>() != 1)
    bad(file, "format", "expected format 1");
  if (j.contains("buildOrder")) {
    if (!j["buildOrder"].is_array()) bad(file, "buildOrder", "expected a list of scene names");
    for (const auto& s : j["buildOrder"]) {
      if (!s.is_string()) bad(file, "buildOrder", "expected scene names, got " + jsonKindName(s));
      p.buildOrder.push_back(s.get<std::string>());
    }
  }
  if (j.contains("tags")) {
    if (!j["tags"].is_array()) bad(file, "tags", "expected a list of tags");
    p.tags.push_back("Untagged");
    for (const auto& s : j["tags"]) {
      if (!s.is_string()) bad(file, "tags", "expected tag names, got " + jsonKindName(s));
      p.tags.push_back(s.get<std::string>());
    }
  }
  if (j.contains("layers")) {
    const Json& l = j["layers"];
    if (!l.is_array() || l.size() > 32) bad(file, "layers", "expected a list of at most 32 layer names");
    for (size_t i = 0; i < l.size(); ++i) {
      if (!l[i].is_string()) bad(file, "layers[" + std::to_string(i) + "]", "expected a layer name");
      p.layers[i] = l[i].get<std::string>();
    }
  }
  if (j.contains("physics")) {
    const Json& ph = j["physics"];
    if (!ph.is_object()) bad(file, "physics", "expected an object");
    if (ph.contains("step")) {
      // Below a ten-thousandth of a second a frame would run so many ticks that the game stalls.
      if (!ph["step"].is_number() || !(ph["step"].get<float>() >= 0.0001f && ph["step"].get<float>() <= 1.0f))
        bad(file, "physics.step", "expected seconds from 0.0001 to 1");
      p.physicsStep = ph["step"].get<float>();
    }
  }
  if (j.contains("time")) {
    const Json& t = j["time"];
    if (!t.is_object()) bad(file, "time", "expected an object");
    if (t.contains("maxFrameDelta")) {
      // It bounds the physics ticks a long frame (a stall, a suspended laptop) catches up on.
      if (!t["maxFrameDelta"].is_number() || !(t["maxFrameDelta"].get<float>() > 0.0f && t["maxFrameDelta"].get<float>() <= 1.0f))
        bad(file, "time.maxFrameDelta", "expected seconds above 0, at most 1");
      p.maxFrameDelta = t["maxFrameDelta"].get<float>();
    }
  }
  return p;
}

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

const Json& Project::section(const char* name) const {
  static const Json empty = Json::object();
  if (raw.is_object() && raw.contains(name)) return raw[name];
  return empty;
}

}  // namespace host
