#pragma once
// A throwaway assets folder for the host's tests: a small project.json (two scenes in the build
// order, two tags, a "Ground" layer), scenes and templates written from strings.
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "support/TempDir.h"

namespace testing_core {

class TempAssets : public testsupport::TempAssetsDir {
 public:
  TempAssets() : TempAssetsDir("core") {
    write("project.json", R"({"format": 1, "buildOrder": ["A", "B"], "tags": ["Player", "Enemy"],
                             "layers": ["Default", "", "", "", "", "", "", "", "Ground"]})");
  }
  host::Project project() const { return host::Project::load(dir()); }
};

}  // namespace testing_core
