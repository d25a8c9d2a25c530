#pragma once
// assets/project.json: the build order of scenes, tags, the 32 layer names, the physics step
// and the sections that host services read for themselves ("input", "physics", "window", ...).

#include "host/core/Codec.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace host {

struct Project {
  std::filesystem::path assets;           // the assets folder
  std::vector<std::string> buildOrder;    // scene names by build index
  std::vector<std::string> tags;          // allowed tags ("Untagged" is always allowed)
  std::array<std::string, 32> layers;     // layer names by index; "" is unnamed
  float physicsStep = 1.0f / 60.0f;
  float maxFrameDelta = 0.1f;
  Json raw;                               // the whole file, for the services' own sections

  /// Reads assets/project.json; LoadError names the file and the place.
  static Project load(const std::filesystem::path& assetsDir);
  /// A project with default tags and layers, for tests that build scenes in code.
  static Project defaults(const std::filesystem::path& assetsDir = {});

  int layerIndex(std::string_view name) const;  // -1 when unknown
  bool hasTag(std::string_view tag) const;
  int buildIndexOf(std::string_view scene) const;  // -1 when not in the build order
  /// A section of the file, or an empty object.
  const Json& section(const char* name) const;

  std::filesystem::path scenePath(std::string_view name) const { return assets / "scenes" / (std::string(name) + ".json"); }
  std::filesystem::path templatePath(std::string_view name) const { return assets / "templates" / (std::string(name) + ".json"); }
};

}  // namespace host
