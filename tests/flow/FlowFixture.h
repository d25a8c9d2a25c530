#pragma once
// A throw-away assets folder for scene-flow tests: a project.json with the given build order,
// scenes written as JSON text, and a game that steps at a fixed 1/60 s.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/core/Game.h"
#include "host/core/Project.h"

class TempAssets {
 public:
  TempAssets() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("skokan-flow-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "sounds");
    std::filesystem::create_directories(dir_ / "templates");
  }
  ~TempAssets() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::filesystem::path& dir() const { return dir_; }

  void project(const std::vector<std::string>& buildOrder) {
    host::Json j = {{"format", 1},
                    {"buildOrder", buildOrder},
                    {"tags", {"Player", "CheckPoint", "EndLevel", "water"}},
                    {"layers", {"Default"}},
                    {"physics", {{"step", 1.0 / 60.0}, {"gravity", {0, 0}}}}};
    write("project.json", j.dump(2));
  }
  void scene(const std::string& name, const std::string& json) { write("scenes/" + name + ".json", json); }
  /// Copies a fixture of tests/flow/data into the scenes.
  void sceneFromData(const std::string& name, const std::string& file) {
    std::filesystem::copy_file(std::filesystem::path(SKOKAN_TEST_DATA_DIR) / "data" / file,
                               dir_ / "scenes" / (name + ".json"), std::filesystem::copy_options::overwrite_existing);
  }
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel, std::ios::binary) << text; }

 private:
  std::filesystem::path dir_;
};

inline constexpr float kDt = 1.0f / 60.0f;

/// Steps frames until game time has advanced by at least `seconds`.
inline void runFor(host::Game& g, float seconds) {
  int frames = static_cast<int>(seconds / kDt + 0.5f);
  g.runFrames(frames, kDt);
}
