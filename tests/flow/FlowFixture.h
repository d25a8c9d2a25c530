#pragma once
// A throw-away assets folder for scene-flow tests: a project.json with the given build order,
// scenes written as JSON text, and a game that steps at a fixed 1/60 s.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/core/Game.h"
#include "host/core/Project.h"
#include "support/TempDir.h"

class TempAssets : public testsupport::TempAssetsDir {
 public:
  TempAssets() : TempAssetsDir("flow") {}

  void project(const std::vector<std::string>& buildOrder) {
    host::Json j = {{"format", 1},
                    {"buildOrder", buildOrder},
                    {"tags", {"Player", "CheckPoint", "EndLevel", "water"}},
                    {"layers", {"Default"}},
                    {"physics", {{"step", 1.0 / 60.0}, {"gravity", {0, 0}}}}};
    write("project.json", j.dump(2));
  }
  /// scenes/NAME.json holding the whole scene file `json`.
  void scene(const std::string& name, const std::string& json) { write("scenes/" + name + ".json", json); }
  /// Copies a fixture of tests/flow/data into the scenes.
  void sceneFromData(const std::string& name, const std::string& file) {
    std::filesystem::copy_file(std::filesystem::path(SKOKAN_TEST_DATA_DIR) / "data" / file,
                               dir() / "scenes" / (name + ".json"), std::filesystem::copy_options::overwrite_existing);
  }
};

inline constexpr float kDt = 1.0f / 60.0f;

/// Steps frames until game time has advanced by at least `seconds`.
inline void runFor(host::Game& g, float seconds) {
  int frames = static_cast<int>(seconds / kDt + 0.5f);
  g.runFrames(frames, kDt);
}
