// The shipped maps opened and saved again by the map editor itself (its command line, headless),
// as JSON and as XML: each loads to the same entities and colliders as the file in the
// repository, and the program draws the same picture from it. And Level01 in the editor's XML
// forms (data/tiled: the map, its tileset as .tsx, the cherries as instances of a .tx template)
// plays like the shipped Level01.
//
// The editor is the Debian package tiled (scripts/deps.sh installs it); without it the round
// trip is skipped and says so.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../scenarios/Scenario.h"
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/core/SceneLoader.h"
#include "host/tilemap/MapReader.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = SKOKAN_ASSETS_DIR;
const fs::path kTwin = fs::path(SKOKAN_TEST_DATA_DIR) / "data" / "tiled";

bool haveTiled() { return std::system("command -v tiled >/dev/null 2>&1") == 0; }

std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// An assets folder that is the shipped one but for the maps: a copy of every shipped map file
/// except `without`, and the files given. (Copies, not links: the editor writes a linked
/// tileset's path as the path to where the link leads, outside this folder, which the game
/// refuses.)
fs::path assetsWith(const fs::path& dir, const std::string& without, const std::vector<fs::path>& copies) {
  fs::create_directories(dir / "maps");
  for (const auto& e : fs::directory_iterator(kAssets))
    if (e.path().filename() != "maps") fs::create_directory_symlink(e.path(), dir / e.path().filename());
  for (const auto& e : fs::directory_iterator(kAssets / "maps"))
    if (e.path().filename() != without) fs::copy_file(e.path(), dir / "maps" / e.path().filename());
  for (const auto& f : copies) fs::copy_file(f, dir / "maps" / f.filename());
  return dir;
}

/// Equal documents, numbers within a hair (the editor's XML writes six significant digits).
bool same(const host::Json& a, const host::Json& b, const std::string& at, std::string& where) {
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    if (std::abs(x - y) <= 1e-4 * std::max(1.0, std::abs(x))) return true;
  } else if (a.is_object() && b.is_object() && a.size() == b.size()) {
    for (auto it = a.begin(); it != a.end(); ++it)
      if (!b.contains(it.key()) || !same(it.value(), b[it.key()], at + "." + it.key(), where)) return false;
    return true;
  } else if (a.is_array() && b.is_array() && a.size() == b.size()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!same(a[i], b[i], at + "[" + std::to_string(i) + "]", where)) return false;
    return true;
  } else if (a == b) {
    return true;
  }
  where = at + ": " + a.dump().substr(0, 200) + " against " + b.dump().substr(0, 200);
  return false;
}

/// What the program shows after a few frames from a scene: its report without the assets
/// folder, and the picture with the colliders drawn over it.
struct Shown {
  int status = -1;
  host::Json report;
  std::string picture;
  std::string trace;  // one line a frame: where the hopper is, its health and lives
};

Shown show(const fs::path& assets, const std::string& scene, int frames, const std::string& input = "") {
  const std::string png = scenario::tempPath("shot.png"), trace = scenario::tempPath("trace.jsonl");
  std::vector<std::string> args = {"--headless",
                                   "--assets",
                                   assets.string(),
                                   "--scene",
                                   scene,
                                   "--frames",
                                   std::to_string(frames),
                                   "--report",
                                   "--debug-draw",
                                   "--screenshot",
                                   png,
                                   "--settings",
                                   scenario::tempPath("settings.json"),
                                   "--trace",
                                   trace};
  if (!input.empty()) args.insert(args.end(), {"--input", input});
  auto r = scenario::run(args);
  Shown s{r.status, r.report, fileText(png), fileText(trace)};
  if (s.report.is_object()) {
    s.report.erase("assets");
    s.report.erase("assetsFrom");
  }
  return s;
}

TEST(TiledRoundTrip, EveryShippedMapSavedAgainByTheEditorLoadsAndDrawsTheSame) {
  if (!haveTiled())
    GTEST_SKIP() << "the map editor (Debian package tiled) is not installed; scripts/deps.sh installs it";
  std::vector<std::string> maps;
  for (const auto& e : fs::directory_iterator(kAssets / "maps"))
    if (e.path().extension() == ".tmj") maps.push_back(e.path().stem().string());
  std::sort(maps.begin(), maps.end());
  ASSERT_GE(maps.size(), 7u);
  host::Game shipped{host::Project::load(kAssets)};
  for (const std::string& name : maps) {
    const host::SceneDocument original = host::readMap(shipped, kAssets / "maps" / (name + ".tmj"));
    const Shown before = show(kAssets, name, 3);
    ASSERT_EQ(before.status, 0) << name;
    for (const char* format : {"json", "tmx"}) {
      testsupport::TempDir tmp("roundtrip");
      const fs::path assets = assetsWith(tmp.dir() / "assets", name + ".tmj", {});
      const fs::path saved = assets / "maps" / (name + (std::string(format) == "json" ? ".tmj" : ".tmx"));
      // Opened beside the copies of its tilesets and templates, so the editor writes their paths
      // as the level has them.
      const fs::path opened = assets / "maps" / (name + "-shipped.tmj");
      fs::copy_file(kAssets / "maps" / (name + ".tmj"), opened);
      const std::string cmd = "QT_QPA_PLATFORM=offscreen tiled --export-map " + std::string(format) + " " +
                              scenario::quote(opened.string()) + " " + scenario::quote(saved.string()) +
                              " >/dev/null 2>&1";
      ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
      ASSERT_TRUE(fs::exists(saved)) << cmd;
      fs::remove(opened);

      host::Game game{host::Project::load(assets)};
      const host::SceneDocument again = host::readMap(game, saved);
      std::string where;
      EXPECT_TRUE(same(original.doc, again.doc, name, where)) << name << " as " << format << ": " << where;
      EXPECT_EQ(original.labels, again.labels) << name << " as " << format;

      const Shown after = show(assets, name, 3);
      EXPECT_EQ(after.status, 0) << name << " as " << format;
      EXPECT_EQ(after.report, before.report) << name << " as " << format;
      EXPECT_TRUE(after.picture == before.picture && !after.picture.empty())
          << name << " as " << format << ": the picture differs";
    }
  }
}

TEST(TiledRoundTrip, Level01InTheEditorsXmlFormsPlaysLikeTheShippedLevel) {
  testsupport::TempDir tmp("twin");
  const fs::path assets = assetsWith(tmp.dir() / "assets", "Level01.tmj",
                                     {kTwin / "Level01.tmx", kTwin / "meadow.tsx", kTwin / "cherry.tx"});
  {
    host::Game shipped{host::Project::load(kAssets)}, twin{host::Project::load(assets)};
    const host::SceneDocument json = host::readMap(shipped, kAssets / "maps" / "Level01.tmj");
    const host::SceneDocument xml = host::readMap(twin, assets / "maps" / "Level01.tmx");
    std::string where;
    EXPECT_TRUE(same(json.doc, xml.doc, "Level01", where)) << where;
    EXPECT_EQ(json.labels, xml.labels);
  }
  const std::string script = (kAssets / ".." / "tests" / "menu" / "level01_to_goal.input").string();
  const Shown json = show(kAssets, "Level01", 760, script);
  const Shown xml = show(assets, "Level01", 760, script);
  ASSERT_EQ(json.status, 0);
  EXPECT_EQ(xml.status, 0);
  EXPECT_EQ(xml.report, json.report);
  EXPECT_TRUE(xml.picture == json.picture && !xml.picture.empty()) << "the last frames differ";
  EXPECT_FALSE(xml.trace.empty());
  if (xml.trace != json.trace) {
    std::istringstream a(json.trace), b(xml.trace);
    std::string la, lb;
    int line = 0;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++line;
    ADD_FAILURE() << "the runs went differently from frame " << line << ":\n" << la << "\n" << lb;
  }
  // The run got somewhere: cherries were taken on the way.
  EXPECT_GT(json.report["counters"]["score"].get<int>(), 0) << json.report.dump(2);
}

}  // namespace
