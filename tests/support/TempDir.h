#pragma once
// A folder of a test's own under the system's temporary folder, removed with all it holds when
// the object goes. Every test that writes files makes them here, so parallel test programs never
// share a folder and nothing is left behind.

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

class TempDir {
 public:
  /// A new, empty folder named "skokan-LABEL-..." (unique to this process and object).
  explicit TempDir(std::string_view label = "test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  operator const std::filesystem::path&() const { return dir_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return dir_ / relative; }
  std::string string() const { return dir_.string(); }

  /// Writes `text` to a file below the folder, as bytes, making the folders on the way.
  void write(const std::filesystem::path& relative, std::string_view text) const;
  /// Makes a folder below it (and the folders on the way); returns its path.
  std::filesystem::path makeDir(const std::filesystem::path& relative) const;

 private:
  std::filesystem::path dir_;
};

/// An assets folder: scenes/, templates/ and sounds/ made; project.json and the scenes are the
/// test's to write.
class TempAssetsDir : public TempDir {
 public:
  explicit TempAssetsDir(std::string_view label = "assets");
  /// assets/project.json of the game itself, copied.
  void copyGameProject() const;
  /// scenes/NAME.json holding `{"format": 1, "entities": ENTITIES}`.
  void scene(const std::string& name, std::string_view entitiesJson) const;
  /// templates/NAME.json holding `{"format": 1, "entity": ENTITY}`.
  void templ(const std::string& name, std::string_view entityJson) const;
};

}  // namespace testsupport
