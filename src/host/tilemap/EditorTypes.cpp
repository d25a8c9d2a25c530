/*
 * Builds the Tiled project that describes the game's components and templates as editor classes,
 * and writes it to disk. tiledProject first walks the registry, making a class of each creatable
 * component with its field defaults, then reads the template files, whose members refer to those
 * component classes by name. Both passes convert values through tiledValue. writeTiledProject
 * saves the result through a temporary file.
 */
#include "host/tilemap/EditorTypes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "host/core/Registry.h"
#include "host/core/SceneLoader.h"

namespace host {

namespace {

// Two hex digits for a channel from 0 to 1, rounded to nearest: 0.5 gives 127.5 + 0.5 = 128, "80".
// The clamp keeps the number within two digits, which is all b has room for beside the terminator.
std::string hex2(float v) {
  char b[3];
  std::snprintf(b, sizeof b, "%02x", static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f));
  return b;
}

/// A field's Tiled type and a value in Tiled's form; false when the value cannot be shown.
bool tiledValue(const std::string& kind, const Json& v, std::string& type, Json& out) {
  if (kind == "bool" || kind == "int" || kind == "float") {
    type = kind;
    out = v.is_null() ? (kind == "bool" ? Json(false) : Json(0)) : v;
    if (kind == "float" && v.is_number_float()) {
      // Fields are floats: show 0.1, not the double nearest to the float nearest to 0.1.
      char b[32];
      // Seven significant digits turn a stored 0.10000000149 into "0.1", which is parsed back to
      // the double 0.1.
      std::snprintf(b, sizeof b, "%.7g", v.get<double>());
      out = std::strtod(b, nullptr);
    }
    return true;
  }
  if (kind == "string" || kind == "name" || kind == "template") {
    type = "string";
    out = v.is_string() ? v : Json("");
    return true;
  }
  if (kind == "colour") {
    type = "color";
    // Tiled puts alpha first, the game last: [1, 0.5, 0, 1] becomes "#ffff8000" and "#11223344"
    // becomes "#44112233". A six-digit colour is given full alpha.
    if (v.is_array() && v.size() == 4 && v[0].is_number())
      out = "#" + hex2(v[3].get<float>()) + hex2(v[0].get<float>()) + hex2(v[1].get<float>()) + hex2(v[2].get<float>());
    else if (v.is_string() && v.get<std::string>().size() == 7 && v.get<std::string>()[0] == '#')
      out = "#ff" + v.get<std::string>().substr(1);
    else if (v.is_string() && v.get<std::string>().size() == 9 && v.get<std::string>()[0] == '#')
      out = "#" + v.get<std::string>().substr(7) + v.get<std::string>().substr(1, 6);
    else {
      // White stands in for a value that cannot be converted; only null counts as shown, so the
      // template pass drops a colour name while the component pass keeps the white.
      out = "#ffffffff";
      return v.is_null();  // colour names are left to the template
    }
    return true;
  }
  if (kind == "entity reference" || kind == "component reference") {
    type = "object";
    out = 0;
    return v.is_null();  // a template's own ids mean nothing to the editor
  }
  // Any other kind is shown as its JSON text, so an array [1,2] appears as the string "[1,2]".
  type = "string";
  out = v.is_null() ? std::string() : v.dump();
  return true;
}

}  // namespace

Json tiledProject(const std::filesystem::path& assetsDir) {
  Json types = Json::array();
  // Counts on through both loops, so component and template classes never share an id.
  int id = 1;
  for (const TypeInfo* info : Registry::all()) {
    if (!info->create) continue;
    Json members = Json::array();
    for (const FieldInfo& f : info->fields) {
      std::string type;
      Json value;
      // The result can be ignored: every path sets type and value, so each field gets a member
      // even when its default cannot be shown.
      tiledValue(f.kind, f.defaultValue ? *f.defaultValue : Json(), type, value);
      Json m = {{"name", f.name}, {"type", type}, {"value", value}};
      members.push_back(std::move(m));
    }
    types.push_back({{"id", id++},
                     {"name", info->name},
                     {"type", "class"},
                     {"color", "#ffa0a0a4"},
                     {"drawFill", true},
                     {"useAs", Json::array({"property"})},
                     {"members", std::move(members)}});
  }
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(assetsDir / "templates"))
    for (const auto& entry : std::filesystem::directory_iterator(assetsDir / "templates"))
      if (entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory iteration has no fixed order; sorting keeps the ids and the written file the same
  // from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    if (Registry::find(file.stem().string()))
      throw LoadError(file.string() +
                      ": the template has the name of a component type; the map editor needs one name "
                      "for one class, so rename the template");
    Json doc = readJsonFile(file);
    Json members = Json::array();
    if (doc.is_object() && doc.contains("entity") && doc["entity"].is_object() &&
        doc["entity"].contains("components") && doc["entity"]["components"].is_array())
      for (const Json& c : doc["entity"]["components"]) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
        const TypeInfo* info = Registry::find(c["type"].get<std::string>());
        // A component that got no class above is skipped, as propertyType would name a class the
        // project does not define.
        if (!info || !info->create) continue;
        // The member starts from what the template gives the component.
        Json value = Json::object();
        for (auto it = c.begin(); it != c.end(); ++it) {
          const FieldInfo* f = info->findField(it.key());
          if (!f) continue;
          std::string type;
          Json v;
          // Only keys that match a field and convert are kept; a reference with an id, for one, is
          // left out of the member's value.
          if (tiledValue(f->kind, it.value(), type, v)) value[it.key()] = v;
        }
        members.push_back({{"name", info->name}, {"type", "class"}, {"propertyType", info->name}, {"value", value}});
      }
    types.push_back({{"id", id++},
                     {"name", file.stem().string()},
                     {"type", "class"},
                     {"color", "#ff55aaff"},
                     {"drawFill", true},
                     {"useAs", Json::array({"object", "tile"})},
                     {"members", std::move(members)}});
  }
  return Json{{"automappingRulesFile", ""},    {"commands", Json::array()}, {"extensionsPath", "extensions"},
              {"folders", Json::array({"."})}, {"objectTypesFile", ""},     {"propertyTypes", std::move(types)}};
}

std::filesystem::path writeTiledProject(const std::filesystem::path& assetsDir) {
  Json project = tiledProject(assetsDir);
  auto path = assetsDir / "maps" / "skokan.tiled-project";
  std::filesystem::create_directories(path.parent_path());
  auto temp = path;
  // The temporary file sits in the same folder, so the rename stays on one file system and
  // replaces the project in one step.
  temp += ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << project.dump(1) << "\n";
    // Flushing here brings out write errors while the old project is still in place; the block's
    // end then closes the file before the rename.
    if (!out.flush()) throw LoadError(temp.string() + ": cannot be written");
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) throw LoadError(path.string() + ": cannot be written (" + ec.message() + ")");
  return path;
}

}  // namespace host
