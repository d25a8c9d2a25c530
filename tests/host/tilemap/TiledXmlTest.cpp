// Maps, tilesets and templates in the editor's XML forms (.tmx, .tsx, .tx): each XML twin of a
// JSON map reads to the same scene, and damaged XML is refused with the file and the line.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "host/core/Game.h"
#include "host/core/SceneLoader.h"
#include "host/physics/World2D.h"
#include "host/tilemap/MapReader.h"
#include "host/tilemap/TiledXml.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(SKOKAN_TEST_DATA_DIR) / "data" / "assets";

/// A copy of the fixture assets in `dir`: the damaged maps are written inside it, beside the
/// files they name (a map may name no file outside its assets folder).
fs::path copyOfAssets(const testsupport::TempDir& dir) {
  fs::copy(kAssets, dir / "assets", fs::copy_options::recursive);
  return dir / "assets";
}

struct XmlGame : ::testing::Test {
  testsupport::TempDir dir{"xml"};
  fs::path assets = copyOfAssets(dir);
  host::Game game{host::Project::load(assets)};
  host::World2D& world = game.addSystem(std::make_unique<host::World2D>(game.project()));

  fs::path write(const std::string& name, const std::string& text) {
    dir.write(fs::path("assets") / "maps" / name, text);
    return assets / "maps" / name;
  }
};

TEST_F(XmlGame, EachXmlTwinReadsToTheSameSceneAsItsJsonForm) {
  // Made by the editor from the JSON maps (--export-map tmx, --export-tileset tsx); the external
  // twin uses atlas.tsx and the template crate.tx.
  for (const char* name : {"Basic", "External", "Latches", "Encodings", "Infinite", "Collection"}) {
    const host::SceneDocument json = host::readMap(game, assets / "maps" / (std::string(name) + ".tmj"));
    const host::SceneDocument xml = host::readMap(game, assets / "maps" / (std::string(name) + "Xml.tmx"));
    EXPECT_EQ(xml.doc, json.doc) << name << "\nxml:  " << xml.doc.dump() << "\njson: " << json.doc.dump();
    EXPECT_EQ(xml.labels, json.labels) << name;
  }
  // The twin loads as a scene under its own name, and its tileset and template are watched.
  game.loadSceneNow("ExternalXml");
  std::vector<std::string> inputs;
  for (const auto& p : game.activeScene().inputs) inputs.push_back(std::filesystem::path(p).filename().string());
  EXPECT_EQ(inputs, (std::vector<std::string>{"ExternalXml.tmx", "atlas.tsx", "crate.tx"}));
}

TEST_F(XmlGame, DamagedXmlIsRefusedNamingTheFileAndTheLine) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const std::string map =
      "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"16\" tileheight=\"16\">\n";
  std::string nested = head + map;  // a bomb of nested elements: far deeper than any map needs
  for (int i = 0; i < 200000; ++i) nested += "<group>";
  for (int i = 0; i < 200000; ++i) nested += "</group>";
  nested += "</map>\n";
  std::string wide = head + map;  // more elements than any map has, each cheap to write
  for (int i = 0; i < 1'000'001; ++i) wide += "<a/>";
  // A tileset file of its own, whose second tile has a class the game does not know.
  write("lava.tsx", head +
                        "<tileset name=\"lava\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"16\" columns=\"4\">\n" +
                        " <image source=\"../sprites/atlas.png\" width=\"64\" height=\"64\"/>\n" +
                        " <tile id=\"0\" type=\"Solid\"/>\n <tile id=\"1\" type=\"Lava\"/>\n</tileset>\n");
  struct Case {
    const char* file;
    std::string text;
    std::vector<std::string> said;
  };
  std::vector<Case> cases = {
      {"unclosed.tmx",
       head + map + " <objectgroup name=\"Things\">\n  <object id=\"1\" type=\"Crate\" x=\"0\" y=\"0\">\n</map>\n",
       {"unclosed.tmx: line 5", "not well-formed XML"}},
      {"latin1.tmx",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + map + "</map>\n",
       {"latin1.tmx: line 1", "encoding 'ISO-8859-1' is not read"}},
      {"bytes.tmx",
       head + map + " <properties>\n  <property name=\"depth\" value=\"caf\xe9\"/>\n",
       {"bytes.tmx: line 4", "not UTF-8"}},
      {"utf16.tmx", std::string("\xFF\xFE<\0m\0", 6), {"utf16.tmx: line 1", "UTF-16"}},
      {"nested.tmx", nested, {"nested.tmx: line 3", "nested deeper than 64 levels"}},
      {"wide.tmx", wide, {"wide.tmx: line 1", "more than 1000000 elements"}},
      {"missing.tmx",
       head + map + " <tileset firstgid=\"1\" source=\"nowhere.tsx\"/>\n</map>\n",
       {"missing.tmx: line 3: tileset 'nowhere.tsx': missing"}},
      {"tileclass.tmx",
       head + map + " <tileset firstgid=\"1\" source=\"lava.tsx\"/>\n</map>\n",
       {"tileclass.tmx: line 3: tileset 'lava.tsx': line 5: tile 1: unknown tile class 'Lava'"}},
      {"template.tmx",
       head + map + " <objectgroup name=\"Things\">\n  <object id=\"4\" template=\"nowhere.tx\" x=\"0\" y=\"0\"/>\n" +
           " </objectgroup>\n</map>\n",
       {"template.tmx: line 4: object 4: object template 'nowhere.tx' is missing"}},
      {"number.tmx",
       head + map + " <layer name=\"Ground\" width=\"two\" height=\"2\"/>\n</map>\n",
       {"number.tmx: line 3", "<layer> width: expected a whole number, got \"two\""}},
      {"root.tmx",
       head + "<tileset name=\"atlas\"/>\n",
       {"root.tmx: line 2", "expected a <map> element, got <tileset>"}},
      // The map reader's own checks name the object and, in an XML map, its line.
      {"class.tmx",
       head + map +
           " <objectgroup name=\"Things\">\n  <object id=\"7\" name=\"thing\" type=\"Spaceship\" x=\"0\" y=\"0\"/>\n" +
           " </objectgroup>\n</map>\n",
       {"class.tmx: line 4: object 7 'thing'", "unknown class 'Spaceship'"}},
      // Hostile maps in the XML form meet the checks of the JSON form: files outside the assets
      // folder or no files at all, whole numbers that overflow, numbers beyond a float.
      {"devzero.tmx",
       head + map + " <objectgroup name=\"Things\">\n  <object id=\"4\" template=\"/dev/zero\" x=\"0\" y=\"0\"/>\n" +
           " </objectgroup>\n</map>\n",
       {"devzero.tmx: line 4: object 4: object template '/dev/zero'", "is an absolute path"}},
      {"outside.tmx",
       head + map + " <tileset firstgid=\"1\" source=\"../../../../../../../../etc/x.tsx\"/>\n</map>\n",
       {"outside.tmx: line 3: tileset '../../../../../../../../etc/x.tsx'", "lies outside the assets folder"}},
      {"huge.tmx",
       head + map + " <layer name=\"Ground\" width=\"4294967297\" height=\"2\"/>\n</map>\n",
       {"huge.tmx: line 3: layer 'Ground'", "width: expected a whole number from 0 to 4000000, got 4294967297"}},
      {"far.tmx",
       head + map + " <layer name=\"Ground\" width=\"2\" height=\"2\" offsetx=\"1e39\"/>\n</map>\n",
       {"far.tmx: line 3: layer 'Ground'", "offsetx: the number 1e+39 is outside the range of a float"}},
  };
  ::mkfifo((assets / "maps" / "pipe.tsx").c_str(), 0644);
  cases.push_back({"pipe.tmx",
                   head + map + " <tileset firstgid=\"1\" source=\"pipe.tsx\"/>\n</map>\n",
                   {"pipe.tmx: line 3: tileset 'pipe.tsx'", "is a pipe, not a file"}});
  for (const auto& k : cases) {
    try {
      host::readMap(game, write(k.file, k.text));
      ADD_FAILURE() << k.file << " was read";
    } catch (const host::LoadError& e) {
      for (const auto& s : k.said) EXPECT_NE(std::string(e.what()).find(s), std::string::npos) << e.what();
    }
  }
}

TEST(TiledXml, PropertiesTakeTheirKindsAndClassValuesBecomeObjects) {
  const host::Json m = host::tiledXmlToJson(
      "<map tilewidth=\"16\" tileheight=\"16\">\n"
      " <properties>\n"
      "  <property name=\"depth\" type=\"float\" value=\"-2\"/>\n"
      "  <property name=\"note\">two\nlines</property>\n"
      "  <property name=\"Sprite\" type=\"class\" propertytype=\"Sprite\">\n"
      "   <properties><property name=\"frame\" type=\"int\" value=\"3\"/>"
      "<property name=\"flipX\" type=\"bool\" value=\"true\"/></properties>\n"
      "  </property>\n"
      " </properties>\n"
      " <layer name=\"Old\" width=\"2\" height=\"1\"><data><tile gid=\"3\"/><tile/></data></layer>\n"
      "</map>\n",
      "map", "test.tmx");
  const host::Json& props = m["properties"];
  EXPECT_EQ(props[0]["value"], -2.0);
  EXPECT_TRUE(props[0]["value"].is_number_float());
  EXPECT_EQ(props[1]["type"], "string");
  EXPECT_EQ(props[1]["value"], "two\nlines");
  EXPECT_EQ(props[2]["value"], (host::Json{{"frame", 3}, {"flipX", true}}));
  EXPECT_EQ(props[2]["propertytype"], "Sprite");
  // Tile ids written one element each, the editor's oldest form.
  EXPECT_EQ(m["layers"][0]["data"], host::Json::array({3, 0}));
}

}  // namespace
