// The program on maps it must refuse: exit status 2, and a message naming the map file and the
// object, layer or tileset at fault.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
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

TEST(MapProgram, DamagedXmlMapsStopTheProgramWithStatusTwoAndTheirLine) {
  struct Case {
    const char* scene;
    std::vector<std::string> said;
  };
  const std::vector<Case> cases = {
      {"UnclosedXml", {"maps/UnclosedXml.tmx: line 5", "not well-formed XML"}},
      {"MissingTilesetXml", {"maps/MissingTilesetXml.tmx: line 3: tileset 'nowhere.tsx': missing"}},
  };
  for (const auto& k : cases) {
    Outcome o = runScene(k.scene);
    EXPECT_EQ(o.status, 2) << k.scene << ": " << o.text;
    for (const auto& s : k.said) EXPECT_NE(o.text.find(s), std::string::npos) << k.scene << ": " << o.text;
  }
  EXPECT_EQ(runScene("ExternalXml").status, 0);
}

TEST(MapProgram, AGoodMapRunsCleanly) {
  Outcome o = runScene("Basic");
  EXPECT_EQ(o.status, 0) << o.text;
}

std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The editor's project is written from the templates and the component types: a template or a
// field added without writing it again leaves the editor offering the old classes.
TEST(MapProgram, TheCommittedEditorProjectIsWhatTheProgramWritesForTheShippedTemplates) {
  namespace fs = std::filesystem;
  const fs::path shipped = SKOKAN_ASSETS_DIR;
  const fs::path dir = fs::temp_directory_path() / ("skokan-tiled-project-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "maps");
  fs::create_directory_symlink(shipped / "templates", dir / "templates");
  std::string cmd = std::string("'") + SKOKAN_BINARY + "' --tiled-project --assets '" + dir.string() + "' 2>&1";
  Outcome o;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) o.text.append(buf.data(), n);
  int st = pclose(p);
  o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  EXPECT_EQ(o.status, 0) << o.text;
  const std::string written = fileText(dir / "maps" / "skokan.tiled-project");
  fs::remove_all(dir);
  EXPECT_FALSE(written.empty());
  EXPECT_TRUE(written == fileText(shipped / "maps" / "skokan.tiled-project"))
      << "assets/maps/skokan.tiled-project is not what the game writes for assets/templates: "
         "run build/skokan --tiled-project and commit the file";
}

}  // namespace
