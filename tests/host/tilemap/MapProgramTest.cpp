// The program on maps it must refuse: exit status 2, and a message naming the map file and the
// object, layer or tileset at fault.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string kAssets = std::string(SKOKAN_TEST_DATA_DIR) + "/data/assets";

struct Outcome {
  int status = -1;
  std::string text;  // standard output and error
};

Outcome runScene(const std::string& scene) {
  std::string cmd = std::string("'") + SKOKAN_BINARY + "' --headless --frames 2 --assets '" + kAssets +
                    "' --settings /dev/null/none --scene " + scene + " 2>&1";
  Outcome o;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return o;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) o.text.append(buf.data(), n);
  int st = pclose(p);
  o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return o;
}

TEST(MapProgram, EachRefusedMapStopsTheProgramWithStatusTwoAndSaysWhere) {
  struct Case {
    const char* scene;
    std::vector<std::string> said;
  };
  const std::vector<Case> cases = {
      {"BadClass", {"maps/BadClass.tmj", "object 7", "unknown class 'Spaceship'"}},
      {"BadProperty", {"maps/BadProperty.tmj", "object 8", "Sprite.frmae"}},
      {"BadKind", {"maps/BadKind.tmj", "object 9", "Sprite.frame"}},
      {"BadReference", {"maps/BadReference.tmj", "object 10", "FixedJoint.connectedBody", "object 99"}},
      {"MissingTileset", {"maps/MissingTileset.tmj", "tileset 'nowhere.tsj'"}},
  };
  for (const auto& k : cases) {
    Outcome o = runScene(k.scene);
    EXPECT_EQ(o.status, 2) << k.scene << ": " << o.text;
    for (const auto& s : k.said) EXPECT_NE(o.text.find(s), std::string::npos) << k.scene << ": " << o.text;
  }
}

TEST(MapProgram, AGoodMapRunsCleanly) {
  Outcome o = runScene("Basic");
  EXPECT_EQ(o.status, 0) << o.text;
}

}  // namespace
