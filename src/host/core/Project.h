#pragma once
// assets/project.json: the build order of scenes, tags, the 32 layer names, the physics step
// and the sections that host services read for themselves ("input", "physics", "window", ...).

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "host/core/Json.h"
#include "host/core/Registry.h"

namespace host {

template <class T>
class TypeBuilder;
struct TypeInfo;

// Every section is read through a described record (its fields' kinds, defaults, bounds and
// descriptions declared once), so a bad value is refused with the file and the place, and
// `skokan --schema` lists the sections with the components. Absent keys keep the defaults here.

/// "physics": the physics tick and the 2D world's settings.
struct PhysicsSettings {
  float step = 1.0f / 60.0f;
  Vec2 gravity{0, -9.81f};
  bool raysStartInColliders = true;
  bool raysHitTriggers = true;
  int velocityIterations = 8;
  int positionIterations = 3;
  static void describe(TypeBuilder<PhysicsSettings>& t);
};

/// "time": how the frame clock runs.
struct TimeSettings {
  float maxFrameDelta = 0.1f;
  static void describe(TypeBuilder<TimeSettings>& t);
};

struct Project {
  std::filesystem::path assets;         // the assets folder
  std::vector<std::string> buildOrder;  // scene names by build index
  std::vector<std::string> tags;        // allowed tags ("Untagged" is always allowed)
  std::array<std::string, 32> layers;   // layer names by index; "" is unnamed
  float physicsStep = PhysicsSettings{}.step;
  float maxFrameDelta = TimeSettings{}.maxFrameDelta;
  Json raw;  // the whole file, for the services' own sections

  /// Reads assets/project.json; LoadError names the file and the place.
  static Project load(const std::filesystem::path& assetsDir);
  /// A project with default tags and layers, for tests that build scenes in code.
  static Project defaults(const std::filesystem::path& assetsDir = {});

  int layerIndex(std::string_view name) const;  // -1 when unknown
  bool hasTag(std::string_view tag) const;
  int buildIndexOf(std::string_view scene) const;  // -1 when not in the build order
  /// A section of the file, or an empty object.
  const Json& section(const char* name) const;
  /// Reads section `name` into `out` through its record (readProjectSection<R> below
  /// is the typed form); LoadError names the file and the place.
  void readSection(const char* name, const TypeInfo& record, void* out) const;

  std::filesystem::path scenePath(std::string_view name) const {
    return assets / "scenes" / (std::string(name) + ".json");
  }
  std::filesystem::path templatePath(std::string_view name) const {
    return assets / "templates" / (std::string(name) + ".json");
  }
};

/// Section `name` of project.json read through the record R (defaults where keys are absent).
template <AuthoredRecord R>
R readProjectSection(const Project& project, const char* name) {
  R out{};
  project.readSection(name, Codec<R>::info(), &out);
  return out;
}

}  // namespace host
