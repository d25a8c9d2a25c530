/*
 * Builds broken variants of one good map and writes them to disk for a test to load. A test takes
 * the table from cases() and the parsed fixture from basicMap(), and passes both to make(), which
 * edits a copy of the map, adds the side files and saves the map last. Small helpers reach fixed
 * places in the fixture's JSON, so they depend on the order of its layers, objects, tilesets and
 * tiles. The side files have names of their own across the table, so one assets folder can take
 * every case once, but making a symbolic link case twice in the same folder throws.
 */
#pragma once
// Maps a careful reviewer would try on the map reader, as a table: each a change to the fixture
// map Basic.tmj (and the files it then names: templates, tilesets, pictures, pipes, devices),
// with what the refusal must say besides the map's file. The reader, the program at start and
// live reload are all tried on the same table.

#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/core/Json.h"

namespace hostile {

namespace fs = std::filesystem;
using host::Json;

// The original assets, only read here; cases write into the copy handed to make().
const fs::path kFixtureAssets = fs::path(SKOKAN_TEST_DATA_DIR) / "data" / "assets";

// One row of the table. Nothing is written until `make` runs, so a test can list the rows and
// their names freely.
struct Case {
  std::string name;                                             // the map is saved as Hostile<name>.tmj
  std::vector<std::string> said;                                // the refusal holds each
  std::function<void(Json& map, const fs::path& assets)> make;  // changes the map, adds files
};

// Creates missing folders and replaces an old file. Binary mode keeps the bytes exact, and the
// temporary stream closes before the function returns, so the file is complete for whoever reads
// it next.
inline void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// The first bytes of a PNG file that claims w x h pixels: all that is read of it before the
/// level's pictures are counted.
inline std::string pngClaiming(std::uint32_t w, std::uint32_t h) {
  std::string s = "\x89PNG\r\n\x1a\n";
  // Appends the highest byte first, as PNG stores its numbers: 6000 is 0x1770 and becomes 00 00 17
  // 70.
  auto be32 = [&](std::uint32_t v) {
    for (int k = 3; k >= 0; --k) s.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
  };
  // The length of the header chunk's data: two sizes of 4 bytes and the 5 bytes after them.
  be32(13);
  s += "IHDR";
  be32(w);
  be32(h);
  // The length is given because the literal holds zero bytes; without it the string would end
  // after two.
  s += std::string("\x08\x06\x00\x00\x00", 5);
  be32(0);  // the checksum: never reached
  return s;
}

/// A tile layer of w x h empty cells, its data base64 zlib as Tiled writes it.
inline Json emptyLayer(const std::string& name, int w, int h) {
  // Four zero bytes a cell, zero being Tiled's empty cell. The cast comes first so that the
  // product is computed as size_t, not int.
  std::string raw(static_cast<size_t>(w) * h * 4, '\0');
  // `size` goes in as the room available, the worst case for this input, and comes out of
  // compress2 as the length really used.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  // Cuts off the unused room, which would otherwise be encoded as part of the data.
  packed.resize(size);
  static const char* chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Base64: three bytes make 24 bits, written as four characters of 6 bits each. A last group that
  // is short is filled with zero bits and marked with '=': the single byte 0x78 gives "eA==". The
  // casts to unsigned char keep a byte above 0x7F from spreading its sign over the other bits.
  for (size_t i = 0; i < packed.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(packed[i]) << 16;
    if (i + 1 < packed.size()) v |= static_cast<unsigned char>(packed[i + 1]) << 8;
    if (i + 2 < packed.size()) v |= static_cast<unsigned char>(packed[i + 2]);
    text += chars[(v >> 18) & 63];
    text += chars[(v >> 12) & 63];
    text += i + 1 < packed.size() ? chars[(v >> 6) & 63] : '=';
    text += i + 2 < packed.size() ? chars[v & 63] : '=';
  }
  return {{"type", "tilelayer"},  {"name", name},          {"width", w},  {"height", h}, {"x", 0}, {"y", 0},
          {"encoding", "base64"}, {"compression", "zlib"}, {"data", text}};
}

// These helpers return references into the map, so an assignment through them changes the map
// itself. They find things by position: a fixture with its layers or objects in another order
// would have the cases change the wrong one.
inline Json& ground(Json& map) { return map["layers"][0]; }
inline Json& crate(Json& map) { return map["layers"][1]["objects"][0]; }
inline Json& hinge(Json& map) { return map["layers"][1]["objects"][1]; }
inline Json& atlas(Json& map) { return map["tilesets"][0]; }
// Goes through the embedded tileset, so it cannot be used once a case has replaced atlas() with a
// reference to a file.
inline Json& slope(Json& map) { return atlas(map)["tiles"][2]["objectgroup"]["objects"][0]["polygon"]; }

// Corners keep the order given, and that order decides the edges: the same four points can make a
// square or a crossing shape.
inline Json points(std::initializer_list<std::pair<double, double>> corners) {
  Json out = Json::array();
  for (auto [x, y] : corners) out.push_back({{"x", x}, {"y", y}});
  return out;
}

/// The crate placed as a copy of the game template `name`, with none of the crate's own values.
inline void placeTemplate(Json& map, const std::string& name) {
  crate(map)["type"] = name;
  crate(map).erase("properties");
}

// Writes a template of the game's own format, found by name in the templates folder. The .tj files
// some cases put beside the map are Tiled's object templates, a different thing. A child with a
// "template" key is a copy of another such template, which is how the cases build cycles and
// trees.
inline void gameTemplate(const fs::path& assets, const std::string& name, const Json& children) {
  writeFile(assets / "templates" / (name + ".json"),
            Json{{"format", 1}, {"entity", {{"name", name}, {"children", children}}}}.dump());
}

// The table is built on the first call and shared by later ones. The functions capture nothing and
// work only on the map and folder passed in, so a row can be made again for another folder.
// Several rows use 4294967297, which is 2^32 + 1: cut to 32 bits it would turn into an ordinary 1,
// so the refusal must quote the full number.
inline const std::vector<Case>& cases() {
  using M = Json&;
  using A = const fs::path&;
  static const std::vector<Case> all = {
      // --- values of the wrong kind
      {"VisibleYes",
       {"layer 'Ground'", "visible: expected true or false, got \"yes\""},
       [](M m, A) { ground(m)["visible"] = "yes"; }},
      {"LayerTypeNumber", {"layer 'Ground'", "type: expected a string, got 5"}, [](M m, A) { ground(m)["type"] = 5; }},
      {"FirstGidText",
       {"tileset 'atlas'", "firstgid: expected a whole number from 1"},
       [](M m, A) { atlas(m)["firstgid"] = "1"; }},
      {"PropertyTypeNumber",
       {"layer 'Ground'", "property 'physicsLayer'", "type: expected a string, got 5"},
       [](M m, A) { ground(m)["properties"][0]["type"] = 5; }},
      {"PropertyValueKind",
       {"layer 'Ground'", "property 'depth'", "expected a number, got a string"},
       [](M m, A) { ground(m)["properties"][2]["value"] = "deep"; }},
      {"ObjectNameNumber", {"object 1", "name: expected a string, got 7"}, [](M m, A) { crate(m)["name"] = 7; }},
      {"PointText", {"object 2", "point: expected true or false"}, [](M m, A) { hinge(m)["point"] = "true"; }},
      {"LongClass",
       {"object 1 'crate'", "unknown class", "300 characters long"},
       [](M m, A) { crate(m)["type"] = std::string(300, 'C'); }},
      // --- whole numbers that overflow or do not fit
      {"ChunkOverflow",
       {"layer 'Chunks'", "x: expected a whole number from -4194304 to 4194304, got 2147483647"},
       [](M m, A) {
         // 2147483647 is the largest 32-bit int, so adding the chunk's width of 16 to x would
         // overflow. The range has to be checked before any such sum.
         m["layers"].push_back(
             {{"type", "tilelayer"},
              {"name", "Chunks"},
              {"chunks",
               Json::array({{{"x", 2147483647}, {"y", 0}, {"width", 16}, {"height", 1}, {"data", Json::array()}}})}});
       }},
      {"WidthOverflow",
       {"layer 'Ground'", "width: expected a whole number from 0 to 4000000, got 4294967297"},
       [](M m, A) { ground(m)["width"] = 4294967297ull; }},
      {"FirstGidOverflow",
       {"tileset 'atlas'", "firstgid: expected a whole number from 1 to 268435455, got 4294967297"},
       [](M m, A) { atlas(m)["firstgid"] = 4294967297ull; }},
      {"ObjectIdOverflow",
       {"layer 'Things'", "id: expected a whole number from 1 to 2147483647, got 4294967297"},
       [](M m, A) { crate(m)["id"] = 4294967297ull; }},
      {"TileWidthHuge",
       {"tilewidth: expected a whole number from 1 to 4096, got 1099511627776"},
       [](M m, A) { m["tilewidth"] = 1099511627776ull; }},
      // --- templates: cycles, and files that are no templates
      {"TemplateSelf",
       {"object 1 'crate'", "template 'Loop' holds a copy of itself ('Loop' -> 'Loop')"},
       [](M m, A a) {
         gameTemplate(a, "Loop", Json::array({{{"template", "Loop"}}}));
         placeTemplate(m, "Loop");
       }},
      {"TemplateCycle",
       {"object 1 'crate'", "template 'LoopA' holds a copy of itself ('LoopA' -> 'LoopB' -> 'LoopA')"},
       [](M m, A a) {
         // Neither file names itself; the cycle shows only by following both. The chain in the
         // message begins with the template the map places.
         gameTemplate(a, "LoopA", Json::array({{{"name", "b"}, {"template", "LoopB"}}}));
         gameTemplate(a, "LoopB", Json::array({{{"name", "a"}, {"template", "LoopA"}}}));
         placeTemplate(m, "LoopA");
       }},
      {"TemplateNested",
       {"object 1", "object template 'nested.tj'", "cannot be built on another template"},
       [](M m, A a) {
         // The file names itself as its base, but the refusal expected is for having a base at
         // all, so no chain needs to be followed.
         writeFile(a / "maps" / "nested.tj",
                   Json{{"type", "template"}, {"object", {{"type", "Crate"}, {"template", "nested.tj"}}}}.dump());
         crate(m)["template"] = "nested.tj";
       }},
      {"TemplateDevZero",
       {"object 1", "object template '/dev/zero'", "is an absolute path"},
       [](M m, A) { crate(m)["template"] = "/dev/zero"; }},
      {"TemplateLinkToZero",
       {"object 1", "object template 'zero.tj'", "is a device, not a file"},
       [](M m, A a) {
         // The name is relative and lies inside the assets, so only a look at what the link leads
         // to can refuse it. Reading /dev/zero would never reach an end.
         fs::create_symlink("/dev/zero", a / "maps" / "zero.tj");
         crate(m)["template"] = "zero.tj";
       }},
      {"TemplatePipe",
       {"object 1", "object template 'pipe.tj'", "is a pipe, not a file"},
       [](M m, A a) {
         ::mkfifo((a / "maps" / "pipe.tj").c_str(), 0644);
         // Opening a pipe to read normally waits for a writer, and none comes here, so its kind
         // must be known before it is opened.
         crate(m)["template"] = "pipe.tj";
       }},
      {"TemplateFolder",
       {"object 1", "object template 'folder.tj'", "is a folder, not a file"},
       [](M m, A a) {
         fs::create_directories(a / "maps" / "folder.tj");
         crate(m)["template"] = "folder.tj";
       }},
      // --- tilesets and pictures outside the assets folder, or no files at all
      {"TilesetAbsolute",
       {"tileset '/", "is an absolute path"},
       [](M m, A) {
         // Replaces the whole embedded tileset with a reference. The path depends on where the
         // tests were built, so the expected text holds only its leading slash.
         atlas(m) = {{"firstgid", 1}, {"source", (kFixtureAssets / "maps" / "atlas.tsj").string()}};
       }},
      {"TilesetOutside",
       {"tileset '../../../../../../../../../../etc/hostname.json'", "lies outside the assets folder"},
       [](M m, A) {
         // The steps up are meant to climb out of the assets folder, and the path itself is the
         // reason for the refusal, whether or not such a file exists.
         atlas(m) = {{"firstgid", 1}, {"source", "../../../../../../../../../../etc/hostname.json"}};
       }},
      {"TilesetDevice",
       {"tileset 'random.tsj'", "is a device, not a file"},
       [](M m, A a) {
         fs::create_symlink("/dev/urandom", a / "maps" / "random.tsj");
         atlas(m) = {{"firstgid", 1}, {"source", "random.tsj"}};
       }},
      {"TilesetPipe",
       {"tileset 'pipe.tsj'", "is a pipe, not a file"},
       [](M m, A a) {
         ::mkfifo((a / "maps" / "pipe.tsj").c_str(), 0644);
         atlas(m) = {{"firstgid", 1}, {"source", "pipe.tsj"}};
       }},
      {"TilesetLongName",
       {"tileset '", "has a name too long for the system"},
       [](M m, A) {
         // With the extension the name has 304 characters, over the 255 bytes that common file
         // systems allow for one name.
         atlas(m) = {{"firstgid", 1}, {"source", std::string(300, 't') + ".tsj"}};
       }},
      {"ImageOutside",
       {"tileset 'atlas'", "image '../../../../../../../../../../etc/hostname.png'", "lies outside the assets folder"},
       [](M m, A) { atlas(m)["image"] = "../../../../../../../../../../etc/hostname.png"; }},
      {"ImageDevice",
       {"tileset 'atlas'", "image '../sprites/zero.png'", "is a device, not a file"},
       [](M m, A a) {
         fs::create_symlink("/dev/zero", a / "sprites" / "zero.png");
         atlas(m)["image"] = "../sprites/zero.png";
       }},
      // --- budgets of a level
      {"CellsOfOneLayer",
       {"layer 'Ground'", "more than the 4000000 tile cells a level may hold"},
       [](M m, A) {
         // Each side is within its own range, but together they make 5000000 cells. The layer's
         // data is left as it was, so the count must be refused before the data is compared with
         // the size.
         ground(m)["width"] = 5000;
         ground(m)["height"] = 1000;
       }},
      {"CellsOfAllLayers",
       {"layer 'Second'", "with the 3000024 of the layers before it", "4000000 tile cells a level may hold"},
       [](M m, A) {
         // The limit is on the sum: 3000000 cells here and the 24 of Ground make the 3000024 in
         // the message, and the 1500000 of Second bring it to 4500024. Neither added layer is too
         // large alone. Their data is real, so First reads well and the refusal falls on Second.
         m["layers"].push_back(emptyLayer("First", 3000, 1000));
         m["layers"].push_back(emptyLayer("Second", 1500, 1000));
       }},
      {"PictureBudget",
       {"tileset 'atlas'", "image '../sprites/huge.png' of 6000 x 6000 pixels",
        "a level's pictures decode to at most 128 MB"},
       [](M m, A a) {
         // At four bytes a pixel this would decode to 144000000 bytes, more than 128 MB. The file
         // holds only a header, so the refusal has to come from the claimed size, before any
         // decoding.
         writeFile(a / "sprites" / "huge.png", pngClaiming(6000, 6000));
         atlas(m)["image"] = "../sprites/huge.png";
       }},
      {"Entities",
       {"object 1 'crate'", "more than 100000 entities, the most a scene may hold"},
       [](M m, A a) {
         // Six templates of ten copies of the one below: a million entities from one object.
         Json ten = Json::array();
         for (int i = 0; i < 10; ++i) ten.push_back({{"name", "e"}});
         gameTemplate(a, "Tree0", ten);
         // Each tree holds ten copies of the one before it, so Tree1 has 100 entities at its
         // lowest level and Tree5 has 1000000. The files stay tiny, which means the limit must be
         // applied while the copies are being expanded.
         for (int k = 1; k <= 5; ++k) {
           Json copies = Json::array();
           for (int i = 0; i < 10; ++i) copies.push_back({{"name", "c"}, {"template", "Tree" + std::to_string(k - 1)}});
           gameTemplate(a, "Tree" + std::to_string(k), copies);
         }
         placeTemplate(m, "Tree5");
       }},
      // --- numbers beyond a float
      {"OffsetHuge",
       {"layer 'Ground'", "offsetx: the number 1e+39 is outside the range of a float"},
       [](M m, A) { ground(m)["offsetx"] = 1e39; }},
      {"RotationHuge",
       {"object 1 'crate'", "rotation: the number 1e+39 is outside the range of a float"},
       [](M m, A) { crate(m)["rotation"] = 1e39; }},
      {"OriginHuge",
       {"property 'originX'", "outside the range of a float"},
       [](M m, A) {
         m["properties"] = Json::array({{{"name", "originX"}, {"type", "float"}, {"value", 1e39}}});
       }},
      {"PlaceBeyondFloat",
       {"object 1 'crate'", "the object's place lies beyond the range of a float"},
       [](M m, A) {
         // Each number fits a float, whose largest value is about 3.4e38, but x plus even half the
         // width is 4.5e38. Checking the fields one at a time would miss it.
         crate(m)["x"] = 3e38;
         crate(m)["width"] = 3e38;
       }},
      {"FieldHuge",
       {"object 1 'crate'", "Sprite.size", "outside the range of a float"},
       [](M m, A) { crate(m)["properties"][1]["value"] = "[1e39, 1]"; }},
      // --- collision polygons
      {"PolygonCollinear",
       {"tileset 'atlas'", "tile 2", "its corners lie on one line"},
       [](M m, A) {
         slope(m) = points({{0, 0}, {8, 8}, {16, 16}});
       }},
      {"PolygonRepeatedCorner",
       {"tileset 'atlas'", "tile 2", "corners 2 and 3 are the same point"},
       [](M m, A) {
         // The message counts corners from 1, so the equal entries at indexes 1 and 2 are corners
         // 2 and 3.
         slope(m) = points({{0, 16}, {16, 0}, {16, 0}, {16, 16}});
       }},
      {"PolygonCrossing",
       {"tileset 'atlas'", "tile 2", "its edges cross"},
       [](M m, A) {
         // The edge from (0, 0) to (16, 16) and the one from (16, 0) to (0, 16) meet at (8, 8).
         slope(m) = points({{0, 0}, {16, 16}, {16, 0}, {0, 16}});
       }},
      {"PolygonThousandCorners",
       {"tileset 'atlas'", "tile 2", "a polygon of 1000 corners; at most 64"},
       [](M m, A) {
         Json ring = Json::array();
         // The corners run once around a circle of radius 8 about (8, 8), inside a 16 by 16 square
         // and without crossing, so the number of corners is what is wrong with it.
         for (int i = 0; i < 1000; ++i)
           ring.push_back(
               {{"x", 8 + 8 * std::cos(i * 6.283185307 / 1000)}, {"y", 8 + 8 * std::sin(i * 6.283185307 / 1000)}});
         slope(m) = ring;
       }},
      {"PolygonInfinite",
       {"tileset 'atlas'", "tile 2", "x: the number 1e+39 is outside the range of a float"},
       [](M m, A) {
         // 1e39 is an ordinary double but would become infinity as a float, so the check must come
         // before the conversion.
         slope(m) = points({{0, 16}, {1e39, 0}, {16, 16}});
       }},
      {"PolygonTwoCorners",
       {"tileset 'atlas'", "tile 2", "at least 3 corners"},
       [](M m, A) {
         slope(m) = points({{0, 16}, {16, 0}});
       }},
  };
  return all;
}

/// Makes case k in `assets` (a copy of the fixture assets): its files, and the map from `base`
/// saved as maps/MAPNAME.tmj.
inline void make(const Case& k, const Json& base, const fs::path& assets, const std::string& mapName) {
  // Works on a copy, so the same base serves the next case unchanged.
  Json map = base;
  k.make(map, assets);
  // The map goes last: a program watching the folder then finds the files it names already there.
  // The caller picks the file name, and the case's own name is not used here.
  writeFile(assets / "maps" / (mapName + ".tmj"), map.dump());
}

// Parses the original fixture afresh at each call, so the caller owns the result and may change
// it.
inline Json basicMap() {
  std::ifstream in(kFixtureAssets / "maps" / "Basic.tmj");
  return Json::parse(in);
}

}  // namespace hostile
