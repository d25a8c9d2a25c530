#pragma once
// A throwaway assets folder for tests: project.json, scenes and templates written from strings.
#include "host/core/Game.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace testing_core {

class TempAssets {
 public:
  TempAssets() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("skokan-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "templates");
    write("project.json", R"({"format": 1, "buildOrder": ["A", "B"], "tags": ["Player", "Enemy"],
                             "layers": ["Default", "", "", "", "", "", "", "", "Ground"]})");
  }
  ~TempAssets() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void write(const std::string& relative, const std::string& text) {
    std::ofstream(dir_ / relative) << text;
  }
  void scene(const std::string& name, const std::string& entitiesJson) {
    write("scenes/" + name + ".json", R"({"format": 1, "entities": )" + entitiesJson + "}");
  }
  void templ(const std::string& name, const std::string& entityJson) {
    write("templates/" + name + ".json", R"({"format": 1, "entity": )" + entityJson + "}");
  }
  const std::filesystem::path& dir() const { return dir_; }
  host::Project project() const { return host::Project::load(dir_); }

 private:
  std::filesystem::path dir_;
};

}  // namespace testing_core
