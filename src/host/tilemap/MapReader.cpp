/*
 * Turns a Tiled map into the scene document the game loads, refusing with a LoadError whatever it
 * cannot use. Reader::read() parses the file, takes the tile size and origin from the header,
 * loads the tilesets, resolves the objects of all layers to ids, and only then turns layers into
 * entities. Each of these steps leaves members behind that the later ones rely on, so their order
 * is fixed. Tile layers become a TileMap, with colliders where the tileset has them, and objects
 * become template instances or plain sprites. Errors start as short texts and gain their place
 * (property, tile, layer, file) on the way out.
 */
#include "host/tilemap/MapReader.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/core/Registry.h"
#include "host/core/SceneLoader.h"
#include "host/render/AssetLimits.h"
#include "host/render/TileMap.h"
#include "host/tilemap/TiledXml.h"

namespace host {

namespace {

// A cell's number carries its mirroring in the top bits and the tile's id in the low 28, so
// 0x80000005 is tile 5 mirrored left to right. Mask with kTiledGidMask before comparing or looking
// up an id.
constexpr std::uint32_t kTiledFlipH = 0x80000000u;
constexpr std::uint32_t kTiledFlipV = 0x40000000u;
constexpr std::uint32_t kTiledFlipD = 0x20000000u;
constexpr std::uint32_t kTiledGidMask = 0x0FFFFFFFu;  // the fourth flag bit only turns hexagonal tiles

// Being noreturn, it lets functions that return a value end a branch in a refusal with no return
// after it.
[[noreturn]] void refuse(const std::string& what) { throw LoadError(what); }

/// A name as a message shows it, quoted: a long one cut short.
std::string named(const std::string& s) { return "'" + (s.size() <= 80 ? s : s.substr(0, 77) + "...") + "'"; }

// --- tile data ------------------------------------------------------------------------------

std::string base64Decode(const std::string& text) {
  // A character's index here is its six-bit value: 'A' is 0, '/' is 63.
  static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve(text.size() * 3 / 4);
  unsigned buffer = 0;
  // How many low bits of `buffer` have been read but not yet written out.
  int bits = 0;
  for (char ch : text) {
    // Padding ends the text; the fewer than 8 bits still waiting belong to no byte and are
    // dropped.
    if (ch == '=') break;
    if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
    auto k = chars.find(ch);
    if (k == std::string::npos) refuse("data: not base64 text");
    // Old bits run off the top of the unsigned buffer harmlessly, as only the low `bits` of it
    // still count. "AQ" gives 0 and 16: 12 bits are waiting, the top 8 of them make the byte 0x01,
    // and 4 stay behind.
    buffer = (buffer << 6) | static_cast<unsigned>(k);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

/// Inflates zlib or gzip data; one byte more than expected means the data holds too much, and the
/// caller's size check says so.
std::string inflate(const std::string& in, bool gzip, size_t expected) {
  z_stream z{};
  // Window bits of 15 make zlib expect a zlib header and 16 more a gzip header instead, so data
  // marked with the wrong one of the two is refused as damaged.
  if (inflateInit2(&z, gzip ? 15 + 16 : 15) != Z_OK) refuse("data: cannot start decompressing");
  // The output has a fixed size, so data that would expand enormously costs no more memory than
  // the layer's own cells and one byte.
  std::string out(expected + 1, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = ::inflate(&z, Z_FINISH);
  const size_t produced = out.size() - z.avail_out;
  inflateEnd(&z);
  // Z_BUF_ERROR has two meanings here. With the output full, the data is too long and goes on to
  // the caller's checks; with room left, the input broke off early and is refused as damaged.
  if (rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && produced == out.size()))
    refuse(std::string("data: damaged ") + (gzip ? "gzip" : "zlib") + " data");
  out.resize(produced);
  return out;
}

}  // namespace

// Returns exactly `count` ids in the order of the data, row by row, with the flip flags still in
// their top bits. JSON lists and base64 text, packed or not, end in the same form.
std::vector<std::uint32_t> decodeTileData(const Json& data, const std::string& encoding, const std::string& compression,
                                          size_t count) {
  std::vector<std::uint32_t> ids;
  if (encoding.empty() || encoding == "csv") {
    if (!compression.empty()) refuse("data: csv data cannot be compressed");
    if (!data.is_array()) refuse("data: expected a list of tile ids");
    ids.reserve(data.size());
    for (const Json& v : data) {
      // The JSON library marks parsed numbers from 0 up as unsigned, while a value built in code
      // may be a signed integer, so both are taken as long as they are not negative. 3.0 is a
      // float and is refused.
      if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<long long>() >= 0))
        refuse("data: expected tile ids (whole numbers from 0), got " + jsonKindName(v));
      std::uint64_t x = v.get<std::uint64_t>();
      // All 32 bits are allowed, since the flags sit at the top: 4294967295 passes, 4294967296
      // does not.
      if (x > 0xFFFFFFFFull) refuse("data: tile id " + std::to_string(x) + " is out of range");
      ids.push_back(static_cast<std::uint32_t>(x));
    }
  } else if (encoding == "base64") {
    if (!data.is_string()) refuse("data: expected base64 text");
    std::string bytes = base64Decode(data.get<std::string>());
    if (compression == "zlib" || compression == "gzip")
      bytes = inflate(bytes, compression == "gzip", count * 4);
    else if (!compression.empty())
      refuse("compression " + named(compression) + " is not supported (use zlib, gzip or none)");
    // Overlong compressed data usually ends here too: a layer of 100 cells expects 400 bytes,
    // inflate() stops at 401, and 401 does not divide by 4.
    if (bytes.size() % 4 != 0)
      refuse("data: " + std::to_string(bytes.size()) + " bytes is not a whole number of tile ids");
    ids.resize(bytes.size() / 4);
    for (size_t i = 0; i < ids.size(); ++i) {
      const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i * 4);
      // Ids are stored lowest byte first, and putting them together byte by byte gives the same
      // result on any machine. The bytes 01 00 00 80 become 0x80000001, tile 1 mirrored left to
      // right. Reading through unsigned char keeps bytes from 0x80 up from turning negative.
      ids[i] = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    }
  } else {
    refuse("encoding " + named(encoding) + " is not supported (use csv or base64)");
  }
  // readTileLayer() indexes the result by row and column without looking at its size, so a list
  // that is too short or too long must not get past this point.
  if (ids.size() != count)
    refuse("data: " + std::to_string(ids.size()) + " tile ids where the layer has " + std::to_string(count) + " cells");
  return ids;
}

namespace {

// --- reading values ---------------------------------------------------------------------------
// Each refuses a value of the wrong kind, or out of range, naming its key: a map is data from a
// file, and no value in it may make the game read past what it holds or compute with endless
// numbers.

/// A value as a message shows it: short ones as written, long ones by their kind.
std::string shown(const Json& v) {
  std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
  return text.size() <= 40 ? text : jsonKindName(v);
}

// A missing key gives the fallback, but a key that is there with a bad value is refused, so a
// mistake in the map does not quietly turn into the default.
float number(const Json& o, const char* key, float fallback = 0) {
  if (!o.is_object() || !o.contains(key)) return fallback;
  try {
    return floatOf(o[key]);
  } catch (const LoadError& e) {
    refuse(std::string(key) + ": " + e.what());
  }
}

// Both bounds are included. The fallback is returned unchecked, so callers may pass one that lies
// outside lo to hi.
long long wholeIn(const Json& o, const char* key, long long fallback, long long lo, long long hi) {
  if (!o.is_object() || !o.contains(key)) return fallback;
  const Json& v = o[key];
  bool ok = false;
  long long x = 0;
  // Unsigned comes first because the library counts unsigned numbers as integers too, and reading
  // one above the long long range as signed would change its value.
  if (v.is_number_unsigned()) {
    // Compared as unsigned, so hi must be 0 or more; the cast would turn a negative bound into a
    // huge one. With hi = 4096, a value of 5000 leaves ok false and is refused below.
    ok = v.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi);
    x = ok ? static_cast<long long>(v.get<std::uint64_t>()) : 0;
  } else if (v.is_number_integer()) {
    x = v.get<long long>();
    ok = true;
  }
  if (!ok || x < lo || x > hi)
    refuse(std::string(key) + ": expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
           ", got " + shown(v));
  return x;
}

// The cast loses nothing, since lo and hi are ints and a value read from the map lies between
// them.
int whole(const Json& o, const char* key, int fallback = 0, int lo = std::numeric_limits<int>::min(),
          int hi = std::numeric_limits<int>::max()) {
  return static_cast<int>(wholeIn(o, key, fallback, lo, hi));
}

// Only a JSON true or false counts; 0, 1 and "true" are refused rather than converted.
bool flag(const Json& o, const char* key, bool fallback) {
  if (!o.is_object() || !o.contains(key)) return fallback;
  if (!o[key].is_boolean()) refuse(std::string(key) + ": expected true or false, got " + shown(o[key]));
  return o[key].get<bool>();
}

// A key that holds null is refused like any other kind; only a missing key gives the fallback.
std::string text(const Json& o, const char* key, const std::string& fallback = "") {
  if (!o.is_object() || !o.contains(key)) return fallback;
  if (!o[key].is_string()) refuse(std::string(key) + ": expected a string, got " + shown(o[key]));
  return o[key].get<std::string>();
}

/// A number worked out from the map's numbers, which must still be one a float holds.
float finiteOr(float v, const std::string& what) {
  // Each input may be finite and the result still not: adding two huge offsets overflows to
  // infinity, and infinity less infinity is not a number. Both are caught here before they reach a
  // position or a size.
  if (!std::isfinite(v)) refuse(what + " lies beyond the range of a float");
  return v;
}

// --- reading properties ------------------------------------------------------------------------

/// The name of a property, or "" when it has none that is a string.
std::string propertyName(const Json& p) {
  return p.is_object() && p.contains("name") && p["name"].is_string() ? p["name"].get<std::string>() : "";
}

// The result points into `owner`, so it holds only while that JSON lives unchanged. When a name
// appears twice, the first one is found.
const Json* findProperty(const Json& owner, std::string_view name) {
  if (!owner.is_object() || !owner.contains("properties") || !owner["properties"].is_array()) return nullptr;
  for (const Json& p : owner["properties"])
    if (propertyName(p) == name) return &p;
  return nullptr;
}

/// Checks an owner's plain properties against the ones it may have (name -> Tiled type).
void checkProperties(const Json& owner, const std::map<std::string, std::set<std::string>>& known,
                     const std::string& place) {
  // Names outside `known` are refused, so a misspelt property is reported with the list of valid
  // names and does not silently leave the default in force.
  if (!owner.contains("properties")) return;
  if (!owner["properties"].is_array()) refuse(place + ": properties: expected a list");
  for (const Json& p : owner["properties"]) {
    if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) refuse(place + ": a property without a name");
    const std::string name = p["name"].get<std::string>();
    auto it = known.find(name);
    if (it == known.end()) {
      std::string list;
      for (const auto& [k, v] : known) list += (list.empty() ? "" : ", ") + k;
      refuse(place + ": unknown property " + named(name) + " (known: " + list + ")");
    }
    // A property without a type counts as a string. Only the declared type is compared here; the
    // value itself is checked when it is read.
    const std::string type = placed(place + ": property " + named(name), [&] { return text(p, "type", "string"); });
    if (!it->second.count(type)) {
      std::string list;
      for (const auto& t : it->second) list += (list.empty() ? "" : " or ") + t;
      refuse(place + ": property " + named(name) + " is a " + named(type) + " property; expected " + list);
    }
  }
}

/// The value of a plain property, or nullptr when the owner has none by that name.
const Json* propertyValue(const Json& owner, std::string_view name) {
  // A property that has a name but no value is treated as absent, so its reader uses the fallback.
  const Json* p = findProperty(owner, name);
  return p && p->contains("value") ? &(*p)["value"] : nullptr;
}

float numberProperty(const Json& owner, std::string_view name, float fallback) {
  const Json* v = propertyValue(owner, name);
  return v ? placed("property " + named(std::string(name)), [&] { return floatOf(*v); }) : fallback;
}

// The property object itself goes to wholeIn() with the key "value", so properties and plain map
// keys share one range check.
int wholeProperty(const Json& owner, std::string_view name, int fallback, int lo, int hi) {
  const Json* p = findProperty(owner, name);
  if (!p || !p->contains("value")) return fallback;
  return placed("property " + named(std::string(name)),
                [&] { return static_cast<int>(wholeIn(*p, "value", fallback, lo, hi)); });
}

std::string stringProperty(const Json& owner, std::string_view name, const std::string& fallback) {
  const Json* p = findProperty(owner, name);
  if (!p || !p->contains("value")) return fallback;
  return placed("property " + named(std::string(name)), [&] { return text(*p, "value", fallback); });
}

// The JSON kind is tested again even after checkProperties(), because a property declared "bool"
// can still hold something else as its value.
bool boolProperty(const Json& owner, std::string_view name, bool fallback) {
  const Json* p = findProperty(owner, name);
  if (!p || !p->contains("value")) return fallback;
  return placed("property " + named(std::string(name)), [&] { return flag(*p, "value", fallback); });
}

// --- tilesets ----------------------------------------------------------------------------------

/// Pixels of a tile's side, of a margin or spacing: far more than any tileset needs.
constexpr int kMaxTilePixels = 4096;
/// Cells a map's grid reaches out from its origin, either way: a float still tells one cell from
/// the next there.
constexpr long long kMaxCellReach = 1 << 22;

// Tiles have a local id from 0 inside their tileset and a global one in the map, which is firstGid
// plus the local id. All lists and maps in here use local ids.
struct Tileset {
  std::string label;  // "tileset 'meadow.tsj'"
  std::uint32_t firstGid = 1;
  // Bounds the ids of an atlas; for a collection, the pictures decide which ids exist.
  int tileCount = 0;
  // Kept at 1 or more when loaded, because tileSprite() divides by it.
  int columns = 1;
  int tileWidth = 0, tileHeight = 0;
  int margin = 0, spacing = 0;
  std::string image;  // under assets/sprites
  // Handed to TileColliders as local ids from 0, while the cells of the TileMap count from 1
  // because 0 there means empty.
  std::vector<int> solid, through;
  // Entries of the form {"tile": id, "points": [[x, y], ...]}, with points in map tiles from the
  // cell's bottom-left corner, y up, counter-clockwise.
  Json slopes = Json::array();
  // The layer's own throughThickness property, when it has one, takes the place of this.
  float throughThickness = 0.3f;
  // A collection of images: each tile its own picture and size (no atlas image then).
  struct Picture {
    std::string image;  // under assets/sprites
    int width = 0, height = 0;
  };
  bool collection = false;
  // A map and not a list, because the ids of a collection may have gaps.
  std::map<int, Picture> pictures;
  std::map<int, std::string> classes;  // tile id -> its class, which a tile object takes
  Vec2 offset{0, 0};                   // the tileset's drawing offset, in pixels (y down)
  // Empty for a tileset embedded in the map. resolveObject() compares it to find the map's entry
  // for an object template's tileset.
  std::filesystem::path source;        // an external tileset's file, as found

  // tilesetOf() finds only where a tileset starts, so this must confirm that the tile exists. With
  // firstGid 101 and 50 tiles, id 150 is local 49 and held, while 151 is local 50 and not.
  bool holds(std::uint32_t localId) const {
    return collection ? pictures.count(static_cast<int>(localId)) > 0
                      : localId < static_cast<std::uint32_t>(std::max(0, tileCount));
  }
};

// Reads one map and is then done: the id tables, cell and picture budgets and layer count build up
// during read() and are not reset.
class Reader {
 public:
  Reader(Game& game, const std::filesystem::path& file)
      : game_(game), assets_(game.project().assets), file_(file), dir_(file.parent_path()) {}

  SceneDocument read() {
    SceneDocument out;
    out.doc = {{"format", 1}, {"entities", Json::array()}};
    inputs_.push_back(file_);
    // Stays outside the try below, or the file's name would stand twice in the message.
    map_ = readTiledFile(file_, &places_);  // names the file and line itself
    // Every error, the reader's own or the libraries', names the map and the place in it (and
    // an XML map's line).
    try {
      // The header comes first because tilesets are checked against the map's tile size. Tilesets
      // come before objects because resolving an object template renumbers its tile to the map's
      // ids. Objects come before layers because a reference may name an object further on.
      readMapHeader();
      readTilesets();
      collectObjects(map_, "");
      if (map_.contains("layers")) {
        if (!map_["layers"].is_array()) refuse("layers: expected a list");
        for (const Json& layer : map_["layers"]) readLayer(layer, Vec2(0, 0), "", out);
      }
    } catch (const std::exception& e) {
      throw LoadError(file_.string() + ": " + withLine(loadFailureText(e), places_));
    }
    // Holds the map, its external tilesets and its object templates; pictures are checked but not
    // listed.
    out.inputs = inputs_;
    return out;
  }

 private:
  void readMapHeader() {
    if (!map_.is_object()) refuse("top level: expected a map object");
    if (map_.contains("type") && map_["type"] != "map") refuse("type: expected \"map\"");
    const std::string orientation = text(map_, "orientation", "orthogonal");
    if (orientation != "orthogonal")
      refuse("orientation " + named(orientation) + " is not supported (the game reads orthogonal maps)");
    // Tested for presence first, since whole() would return its fallback of 0 without a range
    // check and toWorld() divides by both sizes.
    if (!map_.contains("tilewidth") || !map_.contains("tileheight"))
      refuse("tilewidth, tileheight: expected pixels above 0");
    tileW_ = whole(map_, "tilewidth", 0, 1, kMaxTilePixels);
    tileH_ = whole(map_, "tileheight", 0, 1, kMaxTilePixels);
    infinite_ = flag(map_, "infinite", false);
    checkProperties(map_, {{"originX", {"float", "int"}}, {"originY", {"float", "int"}}, {"depth", {"float", "int"}}},
                    "map");
    // The world position of the map's top-left corner, in tiles and not pixels.
    origin_ = Vec2(numberProperty(map_, "originX", 0), numberProperty(map_, "originY", 0));
    // The z of every layer that has no depth property of its own.
    depth_ = numberProperty(map_, "depth", 0);
  }

  // Turns pixels with y down into world units of one tile with y up. With 16-pixel tiles and the
  // origin at (0, 10), pixel (32, 48) becomes (2, 7).
  Vec2 toWorld(Vec2 px) const {
    return Vec2(origin_.x + px.x / static_cast<float>(tileW_), origin_.y - px.y / static_cast<float>(tileH_));
  }

  /// A file a map, tileset or template names (`written`, from the folder `base`), checked by the
  /// one rule for files the game reads: inside the assets folder, a regular file of bounded size.
  /// The refusal names the reference (`what`, "object template 'x.tj'"; "" when the caller's place names it).
  std::filesystem::path referenced(const std::filesystem::path& base, const std::string& written,
                                   const std::string& what) {
    std::filesystem::path path;
    try {
      path = pathInAssets(assets_, base, written);
    } catch (const LoadError& e) {
      refuse(what.empty() ? std::string(e.what()) : what + ": " + e.what());
    }
    if (std::string problem = assetFileProblem(path); !problem.empty()) {
      // The wording of assetFileProblem() is compared as text here and in spriteName(), so
      // changing it there changes which message appears here.
      if (problem == "does not exist")
        refuse((what.empty() ? "missing (" : what + " is missing (") + path.string() + ")");
      refuse((what.empty() ? "" : what + ": ") + inAssets(path) + " " + problem);
    }
    return path;
  }

  /// A path inside the assets folder as a message shows it: from the folder, quoted.
  std::string inAssets(const std::filesystem::path& path) const {
    // lexically_relative() gives an empty path when one side is absolute and the other is not, so
    // the assets folder is made absolute before the two are compared.
    return named(path.lexically_relative(std::filesystem::absolute(assets_).lexically_normal()).generic_string());
  }

  /// A picture written in a file under `base`, as a name under assets/sprites; its decoded size
  /// counts towards the level's pictures.
  std::string spriteName(const std::filesystem::path& base, const std::string& written) {
    const std::string what = "image " + named(written);
    std::filesystem::path full;
    try {
      full = pathInAssets(assets_, base, written);
    } catch (const LoadError& e) {
      refuse(what + ": " + e.what());
    }
    const auto sprites = (assets_ / "sprites").lexically_normal();
    const auto rel = full.lexically_relative(std::filesystem::absolute(sprites).lexically_normal());
    // A file under sprites gives a path such as "tiles/a.png", while one beside it gives
    // "../maps/a.png". A leading ".." or an empty result therefore means it lies outside.
    if (rel.empty() || *rel.begin() == "..") refuse(what + " is not under " + sprites.string());
    if (std::string problem = fileProblem(full, kMaxImageFileBytes); !problem.empty())
      refuse(what + (problem == "does not exist" ? " does not exist" : ": " + inAssets(full) + " " + problem));
    if (std::string problem = imageFileProblem(full); !problem.empty()) refuse(what + " " + problem);
    // A picture counts once towards the budget, however many tiles or tilesets use it, because
    // insert() reports true only for a path not yet in the set.
    if (pictures_.insert(full.string()).second) {
      long long w = 0, h = 0;
      // Counted at four bytes a pixel, so a 1024 x 1024 picture adds 4 MB whatever the size of its
      // file.
      if (imageFileSize(full, w, h)) pictureBytes_ += w * h * 4;
      if (pictureBytes_ > kMaxLevelPictureBytes)
        refuse(what + " of " + std::to_string(w) + " x " + std::to_string(h) +
               " pixels takes the level's pictures to " + std::to_string(pictureBytes_ >> 20) +
               " MB decoded; a level's pictures decode to at most " + std::to_string(kMaxLevelPictureBytes >> 20) +
               " MB");
    }
    // Written with forward slashes on every platform, so the scene holds the same name everywhere.
    return rel.generic_string();
  }

  static std::string fileProblem(const std::filesystem::path& path, long long maxBytes) {
    return assetFileProblem(path, static_cast<std::uintmax_t>(maxBytes));
  }

  void readTilesets() {
    if (!map_.contains("tilesets")) return;
    if (!map_["tilesets"].is_array()) refuse("tilesets: expected a list");
    for (const Json& entry : map_["tilesets"]) tilesets_.push_back(loadTileset(entry, dir_));
    // tilesetOf() searches by halves and needs ascending first ids, which the order in the file
    // does not guarantee.
    std::sort(tilesets_.begin(), tilesets_.end(),
              [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });
  }

  // Takes a tileset either written in the map or kept in a file of its own. firstgid comes from
  // the map's entry in both cases, and everything else from `def`, which points at whichever holds
  // the definition.
  Tileset loadTileset(const Json& entry, const std::filesystem::path& base) {
    if (!entry.is_object()) refuse("tilesets: expected objects");
    Tileset ts;
    ts.label = entry.contains("source") ? "tileset " + named(text(entry, "source"))
                                        : "tileset " + named(text(entry, "name", "unnamed"));
    TiledPlaces tilesetPlaces;  // the lines of an XML tileset's tiles
    try {
      if (!entry.contains("firstgid")) refuse("firstgid: missing");
      ts.firstGid = static_cast<std::uint32_t>(wholeIn(entry, "firstgid", 1, 1, kTiledGidMask));
      const Json* def = &entry;
      Json external;
      // Pictures are written relative to the file that names them, so for an external tileset this
      // moves to that tileset's folder.
      std::filesystem::path where = base;
      if (entry.contains("source")) {
        const std::string source = text(entry, "source");
        const std::filesystem::path written(source);
        if (written.extension() != ".tsj" && written.extension() != ".json" && written.extension() != ".tsx")
          refuse("tilesets are .tsj or .tsx files");
        auto path = referenced(base, source, "");
        ts.source = path;
        external = readTiledFile(path, &tilesetPlaces);
        inputs_.push_back(path);
        def = &external;
        where = path.parent_path();
      }
      const Json& d = *def;
      if (!d.is_object()) refuse("expected a tileset object");
      // Whether there is one atlas image is all that tells the two sorts of tileset apart; most
      // later branches turn on this flag.
      ts.collection = !d.contains("image");
      if (!ts.collection) ts.image = spriteName(where, text(d, "image"));
      ts.tileWidth = whole(d, "tilewidth", 0, 0, kMaxTilePixels);
      ts.tileHeight = whole(d, "tileheight", 0, 0, kMaxTilePixels);
      // A missing or zero column count becomes 1, so later divisions have a divisor.
      ts.columns = std::max(1, whole(d, "columns", 1, 0, 1 << 20));
      ts.tileCount = whole(d, "tilecount", 0, 0, static_cast<int>(kTiledGidMask));
      ts.margin = whole(d, "margin", 0, 0, kMaxTilePixels);
      ts.spacing = whole(d, "spacing", 0, 0, kMaxTilePixels);
      // A collection's tile size is its largest picture's; each picture is drawn at its own size.
      if (!ts.collection && (ts.tileWidth != tileW_ || ts.tileHeight != tileH_))
        refuse("tiles of " + std::to_string(ts.tileWidth) + "x" + std::to_string(ts.tileHeight) +
               " pixels on a map of " + std::to_string(tileW_) + "x" + std::to_string(tileH_) +
               " tiles; use the map's tile size");
      checkProperties(d, {{"throughThickness", {"float", "int"}}}, "tileset");
      ts.throughThickness = numberProperty(d, "throughThickness", 0.3f);
      if (d.contains("tileoffset") && d["tileoffset"].is_object())
        ts.offset = Vec2(number(d["tileoffset"], "x"), number(d["tileoffset"], "y"));
      if (d.contains("tiles")) {
        if (!d["tiles"].is_array()) refuse("tiles: expected a list");
        // Comes after the sizes, tile count and `collection` are set, since readTile() bounds ids
        // and converts shapes with them.
        for (const Json& t : d["tiles"]) readTile(t, ts, where);
      }
      if (ts.collection && ts.pictures.empty()) refuse("no atlas image and no tile with a picture of its own");
      return ts;
    } catch (const std::exception& e) {
      const std::string what = loadFailureText(e);
      // An error that already starts with this tileset's label goes on unchanged, so the label
      // does not appear twice. rfind() with position 0 tests only the start of the text.
      if (what.rfind(ts.label, 0) == 0) throw LoadError(what);
      throw LoadError(ts.label + ": " + withLine(what, tilesetPlaces));
    }
  }

  void readTile(const Json& t, Tileset& ts, const std::filesystem::path& where) {
    if (!t.is_object() || !t.contains("id") || !t["id"].is_number_integer())
      refuse("tiles: expected objects with an id");
    // A collection's ids need not run on from 0; an atlas's lie within its tiles.
    const int id =
        whole(t, "id", 0, 0, ts.collection ? static_cast<int>(kTiledGidMask) : std::max(0, ts.tileCount - 1));
    const std::string place = "tile " + std::to_string(id);
    placed(place, [&] {
      // The class may stand under either key; "class" wins when both are there.
      std::string cls = t.contains("class") ? text(t, "class") : text(t, "type");
      // A tile of a collection is its own picture, drawn from the bottom-left corner of its cell.
      int pictureHeight = ts.tileHeight;
      if (ts.collection) {
        if (!t.contains("image")) refuse("a tile of a collection of images needs its picture");
        Tileset::Picture pic;
        pic.image = spriteName(where, text(t, "image"));
        pic.width = whole(t, "imagewidth", 0, 0, static_cast<int>(kMaxImageSide));
        pic.height = whole(t, "imageheight", 0, 0, static_cast<int>(kMaxImageSide));
        // A missing size reads as 0 and is refused here. The height places collision corners, and
        // both sides later give the size of the sprite.
        if (pic.width <= 0 || pic.height <= 0)
          refuse("imagewidth, imageheight: expected the picture's size in pixels above 0");
        pictureHeight = pic.height;
        ts.pictures[id] = std::move(pic);
      }
      std::vector<Vec2> outline;
      const Json* shapes = t.contains("objectgroup") && t["objectgroup"].is_object() ? &t["objectgroup"] : nullptr;
      if (shapes && shapes->contains("objects") && (*shapes)["objects"].is_array() && !(*shapes)["objects"].empty()) {
        // Only the first shape drawn on a tile is used.
        const Json& o = (*shapes)["objects"][0];
        if (!o.is_object()) refuse("collision shape: expected an object");
        float ox = number(o, "x"), oy = number(o, "y");
        // Pixels of the picture (y down from its top) to map tiles from the cell's bottom-left.
        auto unit = [&](float px, float py) {
          // Divided by the map's tile size and not the picture's, so shapes on large pictures
          // reach past one cell. With 16-pixel tiles, (16, 4) in a 16-pixel-high picture becomes
          // (1, 0.75), and the top of a 32-pixel-high one lies at y = 2.
          return Vec2(
              finiteOr(px / static_cast<float>(tileW_), "a collision corner"),
              finiteOr((static_cast<float>(pictureHeight) - py) / static_cast<float>(tileH_), "a collision corner"));
        };
        if (o.contains("polygon")) {
          const Json& poly = o["polygon"];
          if (!poly.is_array()) refuse("polygon: expected a list of points");
          // Tested before any point is converted. The vector of blank points only lets
          // polygonProblem() word the message for that number of corners.
          if (poly.size() > kMaxPolygonCorners)
            refuse("collision shape: " + polygonProblem(std::vector<Vec2>(poly.size()), kMaxPolygonCorners));
          for (const Json& p : poly) {
            if (!p.is_object()) refuse("polygon: expected points {\"x\": ..., \"y\": ...}");
            // A polygon's points are relative to its object's own x and y.
            outline.push_back(unit(ox + number(p, "x"), oy + number(p, "y")));
          }
          // Tiled keeps the order it was drawn in; colliders want corners counter-clockwise (y up).
          double area = 0;
          // The shoelace sum is twice the signed area, positive when the corners run
          // counter-clockwise with y up. For (0,0), (1,0), (1,1) it is 1. unit() has already
          // turned y up, so the sign can be read directly.
          for (size_t i = 0; i < outline.size(); ++i) {
            Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
            area += double(a.x) * b.y - double(b.x) * a.y;
          }
          if (area < 0) std::reverse(outline.begin(), outline.end());
        } else {
          float w = number(o, "width"), h = number(o, "height");
          // Starts at the bottom-left and is already counter-clockwise once y points up, so this
          // branch needs no reversal.
          outline = {unit(ox, oy + h), unit(ox + w, oy + h), unit(ox + w, oy), unit(ox, oy)};
        }
      }
      if (!cls.empty()) ts.classes[id] = cls;
      // Solid and Through are settled by class alone, and a shape drawn on such a tile is not
      // used. For other tiles the shape comes before the check of the class name.
      if (cls == "Solid") {
        ts.solid.push_back(id);
      } else if (cls == "Through") {
        ts.through.push_back(id);
      } else if (!outline.empty()) {
        if (std::string problem = polygonProblem(outline, kMaxPolygonCorners); !problem.empty())
          refuse("collision shape: " + problem);
        Json pts = Json::array();
        for (Vec2 p : outline) pts.push_back(Json::array({p.x, p.y}));
        ts.slopes.push_back({{"tile", id}, {"points", pts}});
      } else if (!cls.empty() && cls != "Decoration") {
        refuse("unknown tile class " + named(cls) + " (Solid, Through, Decoration, or none with a collision shape)");
      }
    });
  }

  // upper_bound() finds the first tileset that starts after the id, and the one before it is the
  // candidate. With first ids 1, 101 and 301, id 150 gives the one at 101. Pass the id without
  // flags and follow with holds(), since the upper end is not checked here. An id before the first
  // tileset gives nullptr.
  const Tileset* tilesetOf(std::uint32_t gid) const {
    auto after = std::upper_bound(tilesets_.begin(), tilesets_.end(), gid,
                                  [](std::uint32_t g, const Tileset& t) { return g < t.firstGid; });
    return after == tilesets_.begin() ? nullptr : &*(after - 1);
  }

  // --- layers ------------------------------------------------------------------------------------

  void readLayer(const Json& layer, Vec2 offset, const std::string& parentPath, SceneDocument& out) {
    // Groups call this again for their layers with the offsets added up and the path extended, so
    // a layer deep in the map is reported as 'group/layer'.
    if (!layer.is_object()) refuse("layers: expected objects");
    const std::string name = text(layer, "name", "Layer");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    const std::string place = "layer " + named(path);
    try {
      const std::string type = text(layer, "type");
      Vec2 at = offset + Vec2(number(layer, "offsetx"), number(layer, "offsety"));
      // One test covers both numbers: if either is infinite or not a number, the sum is not finite
      // either.
      finiteOr(at.x + at.y, "the layer's offset");
      if (number(layer, "parallaxx", 1) != 1 || number(layer, "parallaxy", 1) != 1)
        refuse(
            "a parallax factor is not used by the game; give the layer a \"depth\" property instead (farther is "
            "larger)");
      if (type == "group") {
        // A group may have no properties at all, since nothing would hand them down to the layers
        // inside it.
        checkProperties(layer, {}, "group");
        if (layer.contains("layers")) {
          if (!layer["layers"].is_array()) refuse("layers: expected a list");
          for (const Json& l : layer["layers"]) readLayer(l, at, path, out);
        }
        return;
      }
      if (type == "tilelayer") return readTileLayer(layer, at, path, out);
      if (type == "objectgroup") return readObjectLayer(layer, at, out);
      refuse("layers of type " + named(type) + " are not supported (tile, object and group layers are)");
    } catch (const std::exception& e) {
      std::string msg = loadFailureText(e);
      // A message that already names a layer or object comes from deeper inside. Passing it on
      // unchanged keeps each enclosing group from adding its own name in front.
      if (msg.rfind("layer '", 0) == 0 || msg.rfind("object ", 0) == 0) throw LoadError(msg);
      throw LoadError(place + ": " + msg);
    }
  }

  /// Counts a layer's cells towards the level's budget of tile cells.
  void spend(long long cells) {
    // Written as a subtraction so that the sum cannot overflow. cells_ never exceeds the limit,
    // because this is the only place that adds to it.
    if (cells > kMaxLevelTileCells - cells_)
      refuse("a grid of " + std::to_string(cells) + " cells, with the " + std::to_string(cells_) +
             " of the layers before it, is more than the " + std::to_string(kMaxLevelTileCells) +
             " tile cells a level may hold in all its layers");
    cells_ += cells;
  }

  // Gathers the cells into one grid, translates them to the TileMap's numbering and adds one
  // entity whose position is the grid's top-left corner. All cells must come from the same
  // tileset.
  void readTileLayer(const Json& layer, Vec2 at, const std::string& name, SceneDocument& out) {
    checkProperties(layer,
                    {{"depth", {"float", "int"}},
                     {"order", {"int"}},
                     {"collide", {"bool"}},
                     {"physicsLayer", {"string"}},
                     {"tag", {"string"}},
                     {"throughLayer", {"string"}},
                     {"throughThickness", {"float", "int"}}},
                    "layer");
    // The grid: one block of data, or the chunks of an infinite map joined into one. Places and
    // sizes are bounded before anything is added or allocated.
    const long long reach = kMaxCellReach, most = kMaxLevelTileCells;
    long long left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint32_t> gids;
    const std::string encoding = text(layer, "encoding", "csv"), compression = text(layer, "compression", "");
    if (layer.contains("chunks")) {
      if (!layer["chunks"].is_array()) refuse("chunks: expected a list");
      // `data` points into the layer's JSON, so chunks can be measured and bounded before any of
      // them is decoded.
      struct Chunk {
        long long x, y, w, h;
        const Json* data;
      };
      std::vector<Chunk> chunks;
      // The limits start the wrong way round, so the first chunk sets all four of them.
      long long x0 = reach, y0 = reach, x1 = -reach, y1 = -reach;
      for (const Json& c : layer["chunks"]) {
        if (!c.is_object()) refuse("chunks: expected objects");
        Chunk k{wholeIn(c, "x", 0, -reach, reach), wholeIn(c, "y", 0, -reach, reach), wholeIn(c, "width", 0, 0, most),
                wholeIn(c, "height", 0, 0, most), c.contains("data") ? &c["data"] : nullptr};
        if (k.w <= 0 || k.h <= 0) refuse("chunk at " + std::to_string(k.x) + ", " + std::to_string(k.y) + ": empty");
        x0 = std::min(x0, k.x);
        y0 = std::min(y0, k.y);
        x1 = std::max(x1, k.x + k.w);
        y1 = std::max(y1, k.y + k.h);
        chunks.push_back(k);
      }
      if (!chunks.empty()) {
        left = x0;
        top = y0;
        width = x1 - x0;
        height = y1 - y0;
        // Each side is tested before the product, so the multiplication only happens with sides
        // that are already within the limit.
        if (width > most || height > most || width * height > most)
          refuse("chunks span " + std::to_string(width) + " x " + std::to_string(height) + " cells, more than the " +
                 std::to_string(most) + " tile cells a level may hold");
        // Charged before the grid is allocated, so a level over its budget is refused without
        // taking the memory.
        spend(width * height);
        // Cells that no chunk covers stay 0, which means empty.
        gids.assign(static_cast<size_t>(width * height), 0);
        for (const Chunk& k : chunks) {
          auto ids = placed("chunk at " + std::to_string(k.x) + ", " + std::to_string(k.y), [&] {
            // A chunk without data passes a null value, which decodeTileData() refuses for either
            // encoding. The chunk's own area cannot exceed that of the span checked above.
            return decodeTileData(k.data ? *k.data : Json(), encoding, compression, static_cast<size_t>(k.w * k.h));
          });
          // Moves each chunk from its own rows into the joined grid. With left = -16 and width 32,
          // the cell at column 3, row 2 of a chunk at x 0 and y `top` lands at 2 * 32 + 16 + 3 =
          // 83. Where chunks overlap, the later one wins.
          for (long long r = 0; r < k.h; ++r)
            for (long long q = 0; q < k.w; ++q)
              gids[static_cast<size_t>((k.y - top + r) * width + (k.x - left + q))] =
                  ids[static_cast<size_t>(r * k.w + q)];
        }
      }
    } else {
      width = wholeIn(layer, "width", 0, 0, most);
      height = wholeIn(layer, "height", 0, 0, most);
      if (width * height > most)
        refuse("width, height: a grid of " + std::to_string(width) + " x " + std::to_string(height) +
               " cells, more than the " + std::to_string(most) + " tile cells a level may hold");
      left = wholeIn(layer, "x", 0, -reach, reach);
      top = wholeIn(layer, "y", 0, -reach, reach);
      spend(width * height);
      gids = decodeTileData(layer.contains("data") ? layer["data"] : Json(), encoding, compression,
                            static_cast<size_t>(width * height));
    }

    // Flags are masked off, so a cell with flags and no tile counts as empty. A grid of no cells
    // passes too. Leaving here also keeps layerCount_ unchanged, so empty layers take no place in
    // the drawing order.
    if (std::all_of(gids.begin(), gids.end(), [](std::uint32_t g) { return (g & kTiledGidMask) == 0; }))
      return;  // an empty layer draws nothing and holds nothing
    const Tileset* ts = nullptr;
    Json cells = Json::array();
    for (std::uint32_t g : gids) {
      const std::uint32_t id = g & kTiledGidMask;
      if (id == 0) {
        cells.push_back(0);
        continue;
      }
      const Tileset* t = tilesetOf(id);
      if (!t || !t->holds(id - t->firstGid))
        refuse("tile id " + std::to_string(id) + " belongs to no tileset of the map");
      // Comparing addresses is enough, as both point into tilesets_, which no longer changes once
      // the layers are being read.
      if (ts && ts != t)
        refuse("draws from two tilesets (" + ts->label + " and " + t->label + "); a tile layer uses one atlas");
      ts = t;
      // Shifted by one because 0 marks an empty cell: with firstGid 101, id 105 is local 4 and is
      // written as 5. The flips are then added with TileMap's own flag values, not Tiled's.
      int v = static_cast<int>(id - t->firstGid) + 1;
      if (g & kTiledFlipH) v |= TileMap::kFlipHorizontal;
      if (g & kTiledFlipV) v |= TileMap::kFlipVertical;
      if (g & kTiledFlipD) v |= TileMap::kFlipDiagonal;
      cells.push_back(v);
    }
    if (!ts) return;  // an empty layer draws nothing and holds nothing

    // A grid that starts left of or above the map's origin has a negative left or top, so its
    // corner moves by whole cells to match.
    Vec2 corner = toWorld(at + Vec2(static_cast<float>(left) * static_cast<float>(tileW_),
                                    static_cast<float>(top) * static_cast<float>(tileH_)));
    finiteOr(corner.x + corner.y, "the layer's corner");
    const float z = numberProperty(layer, "depth", depth_);
    Json entity = {{"name", name}, {"position", Json::array({corner.x, corner.y, z})}};
    // A hidden layer still becomes an entity, only an inactive one, and everything in it is
    // checked as usual.
    if (!flag(layer, "visible", true)) entity["active"] = false;
    const std::string physics = stringProperty(layer, "physicsLayer", "");
    if (!physics.empty()) {
      if (game_.project().layerIndex(physics) < 0) refuse("physicsLayer: unknown layer " + named(physics));
      entity["layer"] = physics;
    }
    const std::string tag = stringProperty(layer, "tag", "");
    if (!tag.empty()) {
      if (!game_.project().hasTag(tag)) refuse("tag: unknown tag " + named(tag));
      entity["tag"] = tag;
    }
    Json tm = {{"type", "TileMap"},
               {"image", ts->image},
               {"columns", ts->columns},
               {"tilePixels", Json::array({ts->tileWidth, ts->tileHeight})},
               {"margin", ts->margin},
               {"spacing", ts->spacing},
               {"width", width},
               {"height", height},
               {"cells", std::move(cells)},
               {"order", wholeProperty(layer, "order", layerCount_, -1'000'000, 1'000'000)}};
    // At full opacity no colour is written, which leaves the component's default in place.
    if (const float opacity = number(layer, "opacity", 1); opacity < 1)
      tm["color"] = Json::array({1, 1, 1, std::clamp(opacity, 0.0f, 1.0f)});
    // By now `tm` must hold its order and colour, since collectionSprites() copies both to each
    // child. Its own changes must come before `components` is built, because that takes a copy.
    if (ts->collection) {
      // Each cell's picture is a sprite of its own size; the grid stays, switched off, for the
      // colliders its tiles' classes and shapes make.
      entity["children"] = collectionSprites(*ts, gids, static_cast<int>(width), tm);
      tm.erase("image");
      tm["enabled"] = false;
    }
    entity["components"] = Json::array({tm});
    // Looks at the tileset and not at the cells used, so a layer gets TileColliders whenever its
    // tileset has any shape or colliding class.
    const bool hasShapes = !ts->solid.empty() || !ts->through.empty() || !ts->slopes.empty();
    if (boolProperty(layer, "collide", true) && hasShapes) {
      const std::string throughLayer = stringProperty(layer, "throughLayer", "Through");
      // The layer's name is checked only when the tileset has Through tiles, so a project without
      // such a layer can still use other tilesets.
      if (!ts->through.empty() && game_.project().layerIndex(throughLayer) < 0)
        refuse("throughLayer: unknown layer " + named(throughLayer));
      entity["components"].push_back(
          {{"type", "TileColliders"},
           {"solidTiles", ts->solid},
           {"throughTiles", ts->through},
           {"slopes", ts->slopes},
           {"throughThickness", numberProperty(layer, "throughThickness", ts->throughThickness)},
           {"throughLayer", throughLayer}});
    }
    // Gives the next tile layer its default order, so layers draw in the order of the map. Only
    // layers that made an entity reach this line.
    ++layerCount_;
    out.doc["entities"].push_back(std::move(entity));
    // Labels run in step with the entities, one pushed for each, so an index into one list fits
    // the other.
    out.labels.push_back("layer " + named(name));
  }

  /// The drawn cells of a layer that draws from a collection of images: one child a cell, its
  /// picture standing on the cell's bottom-left corner at its own size (and the tileset's
  /// offset), mirrored by the cell's flips.
  Json collectionSprites(const Tileset& ts, const std::vector<std::uint32_t>& gids, int width, const Json& tm) {
    Json children = Json::array();
    size_t drawn = 0;
    // Each comparison adds 0 or 1. Counting first refuses an oversized layer before any child is
    // built.
    for (std::uint32_t g : gids) drawn += (g & kTiledGidMask) != 0;
    if (drawn > 100'000) refuse("draws " + std::to_string(drawn) + " pictures of a collection; at most 100000");
    for (size_t i = 0; i < gids.size(); ++i) {
      const std::uint32_t g = gids[i];
      if ((g & kTiledGidMask) == 0) continue;
      const int col = static_cast<int>(i % static_cast<size_t>(width)), row = static_cast<int>(i / width);
      if (g & kTiledFlipD)
        refuse("cell " + std::to_string(col) + ", " + std::to_string(row) +
               ": a tile of a collection of images cannot be turned, only mirrored");
      // Subtracting firstGid is sound here because readTileLayer() has already confirmed that each
      // cell belongs to `ts`.
      Json sprite = tileSprite(ts, (g & kTiledGidMask) - ts.firstGid, g);
      const Vec2 size(sprite["size"][0].get<float>(), sprite["size"][1].get<float>());
      // Positions are relative to the layer's entity at the grid's top-left, so rows go down into
      // negative y. In column 2, row 1, a picture of one tile stands on (2, -2) and has its centre
      // at (2.5, -1.5); one two tiles high has it at y = -1. The offset counts y downwards and is
      // therefore subtracted.
      const Vec2 centre = Vec2(static_cast<float>(col) + ts.offset.x / static_cast<float>(tileW_),
                               -static_cast<float>(row + 1) - ts.offset.y / static_cast<float>(tileH_)) +
                          size * 0.5f;
      sprite["order"] = tm["order"];
      if (tm.contains("color")) sprite["color"] = tm["color"];
      children.push_back({{"name", "Tile " + std::to_string(col) + "," + std::to_string(row)},
                          {"position", Json::array({centre.x, centre.y, 0})},
                          {"components", Json::array({std::move(sprite)})}});
    }
    return children;
  }

  /// A sprite that draws one tile: a collection's picture at its size in map tiles, or the
  /// atlas cut into its grid. Mirrored by the flips of `gid`.
  Json tileSprite(const Tileset& ts, std::uint32_t local, std::uint32_t gid) {
    Json sprite = {{"type", "Sprite"}};
    if (ts.collection) {
      // Callers have checked holds() first; for an id without a picture, at() would throw.
      const Tileset::Picture& pic = ts.pictures.at(static_cast<int>(local));
      sprite["image"] = pic.image;
      sprite["size"] = Json::array({static_cast<float>(pic.width) / static_cast<float>(tileW_),
                                    static_cast<float>(pic.height) / static_cast<float>(tileH_)});
    } else {
      // The sprite is given only columns and rows to cut by, so gaps in the atlas would shift
      // every frame.
      if (ts.margin != 0 || ts.spacing != 0)
        refuse(ts.label + ": a tile object draws from an atlas without margin or spacing");
      // Rounded up, so a last row that is only partly filled still counts: 50 tiles in 8 columns
      // give 57 / 8 = 7 rows.
      const int rows =
          std::max(1, static_cast<int>((static_cast<long long>(ts.tileCount) + ts.columns - 1) / ts.columns));
      sprite["image"] = ts.image;
      sprite["columns"] = ts.columns;
      sprite["rows"] = rows;
      sprite["frame"] = local;
      sprite["size"] = Json::array({static_cast<float>(ts.tileWidth) / static_cast<float>(tileW_),
                                    static_cast<float>(ts.tileHeight) / static_cast<float>(tileH_)});
    }
    // Only mirroring is handled here; both callers refuse the diagonal flag before the sprite is
    // used.
    if (gid & kTiledFlipH) sprite["flipX"] = true;
    if (gid & kTiledFlipV) sprite["flipY"] = true;
    return sprite;
  }

  // --- objects -----------------------------------------------------------------------------------

  /// An object as placed: its template file (.tj) laid under it.
  Json resolveObject(const Json& o) {
    if (!o.is_object()) refuse("objects: expected objects");
    if (!o.contains("template")) return o;
    const std::string t = text(o, "template");
    const std::string what = "object template " + named(t);
    auto path = referenced(dir_, t, what);
    // Each template file is read and checked once and then shared by all the objects placed from
    // it.
    auto it = objectTemplates_.find(path.string());
    if (it == objectTemplates_.end()) {
      Json doc = readTiledFile(path);
      inputs_.push_back(path);
      if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object())
        refuse(what + ": expected {\"type\": \"template\", \"object\": {...}}");
      // An object template holds one object; it is never built on another template (Tiled makes
      // none such), so no chain of templates can come round to itself.
      if (doc["object"].contains("template"))
        refuse(what + ": its object names a template itself (" + shown(doc["object"]["template"]) +
               "); a template's object cannot be built on another template");
      Json object = doc["object"];
      // A tile template counts its tile from its own tileset's first id: from the map's.
      if (object.contains("gid") && doc.contains("tileset") && doc["tileset"].is_object()) {
        const std::uint32_t gid = static_cast<std::uint32_t>(wholeIn(object, "gid", 0, 0, 0xFFFFFFFFll));
        const std::string source = text(doc["tileset"], "source");
        const auto own = referenced(path.parent_path(), source, what + ": its tileset " + named(source));
        const auto first = static_cast<std::uint32_t>(wholeIn(doc["tileset"], "firstgid", 1, 1, kTiledGidMask));
        // Matched by file, so the map must list the same external tileset. If it lists it twice,
        // the entry with the lower first id is taken.
        auto in = std::find_if(tilesets_.begin(), tilesets_.end(), [&](const Tileset& k) { return k.source == own; });
        if (in == tilesets_.end())
          refuse(what + ": its tileset " + named(source) + " is not one of the map's; add it to the map");
        if ((gid & kTiledGidMask) < first) refuse(what + ": gid: the tile lies before its tileset's first id");
        // Moves the tile to the map's numbering and keeps its flags. Tile 5 of a template whose
        // tileset starts at 1 becomes 5 - 1 + 101 = 105 when the map has that tileset at 101. The
        // cached object holds this number, while a gid set on a placed object is already the map's
        // own.
        object["gid"] = ((gid & kTiledGidMask) - first + in->firstGid) | (gid & ~kTiledGidMask);
      }
      it = objectTemplates_.emplace(path.string(), std::move(object)).first;
    }
    // Works on a copy, so one object's changes do not reach others placed from the same template.
    Json merged = it->second;
    for (auto kv = o.begin(); kv != o.end(); ++kv) {
      if (kv.key() == "template") continue;
      // Properties are merged by name, while any other key replaces the template's value whole. If
      // the template has no properties, the object's list is taken as it stands.
      if (kv.key() == "properties" && merged.contains("properties") && merged["properties"].is_array() &&
          kv.value().is_array()) {
        for (const Json& p : kv.value()) {
          const std::string name = propertyName(p);
          // A property without a usable name matches nothing and is appended, so objectEntity()
          // still sees it and refuses it. A match is replaced entirely, including a class value
          // with all its members.
          auto same = std::find_if(merged["properties"].begin(), merged["properties"].end(),
                                   [&](const Json& q) { return !name.empty() && propertyName(q) == name; });
          if (same != merged["properties"].end())
            *same = p;
          else
            merged["properties"].push_back(p);
        }
        continue;
      }
      merged[kv.key()] = kv.value();
    }
    return merged;
  }

  /// Every object of the map first, so references can name objects of later layers.
  void collectObjects(const Json& owner, const std::string& parent) {
    if (!owner.contains("layers") || !owner["layers"].is_array()) return;
    for (const Json& layer : owner["layers"]) {
      if (!layer.is_object()) continue;  // refused when the layers are read
      const std::string name =
          layer.contains("name") && layer["name"].is_string() ? layer["name"].get<std::string>() : "Layer";
      const std::string path = parent.empty() ? name : parent + "/" + name;
      const std::string place = "layer " + named(path);
      const std::string type = placed(place, [&] { return text(layer, "type", ""); });
      if (type == "group") collectObjects(layer, path);
      if (type != "objectgroup" || !layer.contains("objects") || !layer["objects"].is_array()) continue;
      for (const Json& o : layer["objects"]) {
        // An object is known by its id (ids are the map's own, one for each object).
        const int id = placed(place, [&] {
          if (!o.is_object() || !o.contains("id") || !o["id"].is_number_integer())
            refuse("objects: every object needs an id");
          return whole(o, "id", 0, 1, std::numeric_limits<int>::max());
        });
        placed("object " + std::to_string(id), [&] {
          // Layers look objects up by this id alone, so a second object with the same id would
          // take the first one's place.
          if (objectIds_.count(id)) refuse("the id is used twice");
          Json r = resolveObject(o);
          // An empty entry marks the id as taken; the id used in the scene is filled in below,
          // once all names and template ids have been counted.
          objectIds_[id] = "";
          const std::string objectName = text(r, "name", "");
          if (!objectName.empty()) nameCount_[objectName]++;
          resolved_[id] = std::move(r);
        });
      }
    }
    if (!parent.empty()) return;  // the ids are given once every layer is read
    std::map<std::string, int> ownCount;
    for (auto& [id, obj] : resolved_)
      if (std::string own = templateRootId(obj); !own.empty()) ownCount[own]++;
    for (auto& [id, obj] : resolved_) {
      const std::string name = obj.contains("name") && obj["name"].is_string() ? obj["name"].get<std::string>() : "";
      // The id others know the object by: the id its template gives its root (the hopper is
      // "player" to the HUD's buttons) when only this object places that template, else its
      // name when no other object has that name. Several falling planks are known by name.
      if (std::string own = templateRootId(obj); !own.empty() && ownCount[own] == 1) {
        objectIds_[id] = own;
        ownIds_.insert(id);
      } else {
        // Object 7 without a name of its own becomes "@7". Names that start with '@' are not used
        // as ids, so they cannot clash with these.
        objectIds_[id] = !name.empty() && nameCount_[name] == 1 && name[0] != '@' ? name : "@" + std::to_string(id);
      }
    }
  }

  // Looks only at the class written on the object itself. A tile object that takes its class from
  // its tile gives "" here and is known by its name or "@" id instead.
  std::string templateRootId(const Json& o) {
    try {
      const std::string cls = o.contains("class") ? text(o, "class") : text(o, "type", "");
      if (cls.empty()) return "";
      const Json& t = game_.templateDocument(cls);
      if (t.is_object() && t.contains("entity") && t["entity"].is_object() && t["entity"].contains("id") &&
          t["entity"]["id"].is_string())
        return t["entity"]["id"].get<std::string>();
    } catch (const std::exception&) {
      // reported with the object when it is placed
    }
    return "";
  }

  void readObjectLayer(const Json& layer, Vec2 at, SceneDocument& out) {
    checkProperties(layer, {{"depth", {"float", "int"}}}, "layer");
    const float z = numberProperty(layer, "depth", depth_);
    if (!layer.contains("objects")) return;
    if (!layer["objects"].is_array()) refuse("objects: expected a list");
    const bool layerVisible = flag(layer, "visible", true);
    for (const Json& raw : layer["objects"]) {
      const int id = whole(raw, "id", 0);
      auto found = resolved_.find(id);
      // An entry that is no object or has no id reads as 0, and since ids start at 1 it is never
      // found.
      if (found == resolved_.end()) refuse("objects: every object needs an id");
      const Json& o = found->second;
      const std::string name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "";
      const std::string label = "object " + std::to_string(id) + (name.empty() ? "" : " " + named(name));
      placed(label, [&] {
        out.doc["entities"].push_back(objectEntity(o, id, at, z, layerVisible));
        out.labels.push_back(label);
      });
    }
  }

  // Makes an instance of the template named by the object's class: its placement, the id others
  // refer to it by, and only those component fields the map sets.
  Json objectEntity(const Json& o, int oid, Vec2 at, float z, bool layerVisible) {
    std::string cls = o.contains("class") ? text(o, "class") : text(o, "type");
    if (cls.empty() && o.contains("gid")) {
      // A tile object takes its tile's class; a tile without one (or a decoration) is drawn.
      const std::uint32_t gid = static_cast<std::uint32_t>(wholeIn(o, "gid", 0, 0, 0xFFFFFFFFll));
      const std::uint32_t id = gid & kTiledGidMask;
      const Tileset* ts = tilesetOf(id);
      if (!ts || id == 0 || !ts->holds(id - ts->firstGid))
        refuse("tile id " + std::to_string(gid) + " belongs to no tileset of the map");
      auto c = ts->classes.find(static_cast<int>(id - ts->firstGid));
      // Solid, Through and Decoration describe how a tile behaves in a layer and are not
      // templates, so an object with such a tile is just drawn.
      if (c == ts->classes.end() || c->second == "Decoration" || c->second == "Solid" || c->second == "Through")
        return tileObject(o, oid, *ts, gid, at, z, layerVisible);
      cls = c->second;
    }
    if (cls.empty()) refuse("no class; set the object's class to the template it places");
    const Json* tdoc = nullptr;
    try {
      // Fetched before anything is built, so a class without a template is refused here by name.
      // Its component list also decides which properties the object may set.
      tdoc = &game_.templateDocument(cls);
    } catch (const std::exception& e) {
      refuse("unknown class " + named(cls) + " (" + loadFailureText(e) + ")");
    }
    std::vector<std::string> parts;  // the component types of the template's root
    if (tdoc->is_object() && tdoc->contains("entity") && (*tdoc)["entity"].is_object() &&
        (*tdoc)["entity"].contains("components") && (*tdoc)["entity"]["components"].is_array())
      for (const Json& c : (*tdoc)["entity"]["components"])
        if (c.is_object() && c.contains("type") && c["type"].is_string()) parts.push_back(c["type"].get<std::string>());

    // Placement: the centre of a rectangle (a tile object stands on its bottom-left corner, a
    // rectangle hangs from its top-left), turned about that corner; a point at its point.
    const float w = number(o, "width"), h = number(o, "height"), rot = number(o, "rotation");
    // Polygons and polylines count as points: the entity stands at the object's x and y, and width
    // and height are not used.
    const bool point = flag(o, "point", false) || o.contains("polygon") || o.contains("polyline");
    // In pixels with y down, so the centre of a tile object lies above its corner and has a
    // negative y, while that of a rectangle lies below.
    Vec2 half = point ? Vec2(0) : (o.contains("gid") ? Vec2(w * 0.5f, -h * 0.5f) : Vec2(w * 0.5f, h * 0.5f));
    const float rad = rot * kDeg2Rad;
    // With y down, this turns clockwise, as the editor does. A 32 x 16 rectangle turned by 90
    // degrees has its centre move from (16, 8) to (-8, 16), seen from its corner.
    Vec2 turned(half.x * std::cos(rad) - half.y * std::sin(rad), half.x * std::sin(rad) + half.y * std::cos(rad));
    Vec2 world = toWorld(at + Vec2(number(o, "x"), number(o, "y")) + turned);
    finiteOr(world.x, "x: the object's place");
    finiteOr(world.y, "y: the object's place");
    const std::string name = text(o, "name", "");
    Json e = {{"template", cls}, {"name", name.empty() ? cls : name}, {"position", Json::array({world.x, world.y, z})}};
    // Left out for objects in ownIds_, so that the id from the template's root stays in force.
    if (!ownIds_.count(oid)) e["id"] = objectIds_.at(oid);
    // The sign changes because the map turns clockwise with y down, while the scene has y up.
    if (rot != 0) e["rotation"] = -rot;
    if (!flag(o, "visible", true) || !layerVisible) e["active"] = false;

    std::map<std::string, Json> comps;  // component type -> authored fields
    // The map above sorts by name, so this keeps the components in the order in which the
    // properties first mention them.
    std::vector<std::string> order;
    auto fieldsOf = [&](const std::string& type) -> Json& {
      if (!comps.count(type)) {
        comps[type] = Json::object({{"type", type}});
        order.push_back(type);
      }
      return comps[type];
    };
    if (o.contains("properties")) {
      if (!o["properties"].is_array()) refuse("properties: expected a list");
      for (const Json& p : o["properties"]) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) refuse("a property without a name");
        const std::string pname = p["name"].get<std::string>();
        const std::string ptype = placed("property " + named(pname), [&] { return text(p, "type", "string"); });
        if (ptype == "class") {
          if (!p.contains("value") || !p["value"].is_object())
            refuse("property " + named(pname) + ": expected a class value");
          const TypeInfo* info = componentOf(pname, parts, cls, pname);
          // Members of a class value carry no editor type, so "" is passed and fieldValue() leaves
          // out its type comparison.
          for (auto m = p["value"].begin(); m != p["value"].end(); ++m)
            fieldsOf(pname)[m.key()] = fieldValue(*info, m.key(), m.value(), "", pname + "." + m.key());
        } else {
          // Split at the first dot: "BoxCollider.size" sets the field size of BoxCollider.
          auto dot = pname.find('.');
          if (dot == std::string::npos)
            refuse("unknown property " + named(pname) + " (properties are components of the template " + named(cls) +
                   ", or COMPONENT.FIELD)");
          const std::string type = pname.substr(0, dot), field = pname.substr(dot + 1);
          const TypeInfo* info = componentOf(type, parts, cls, pname);
          fieldsOf(type)[field] = fieldValue(*info, field, p.contains("value") ? p["value"] : Json(), ptype, pname);
        }
      }
    }
    // Comes after the properties, so a size set by hand wins over the drawn one. On 16-pixel
    // tiles, a 48 x 16 rectangle gives [3, 1].
    if (w > 0 && h > 0 && !point && std::find(parts.begin(), parts.end(), "BoxCollider") != parts.end()) {
      Json& box = fieldsOf("BoxCollider");
      if (!box.contains("size"))
        box["size"] = Json::array({finiteOr(w / static_cast<float>(tileW_), "width: the object's size"),
                                   finiteOr(h / static_cast<float>(tileH_), "height: the object's size")});
    }
    if (!order.empty()) {
      e["components"] = Json::array();
      for (const auto& t : order) e["components"].push_back(comps[t]);
    }
    return e;
  }

  /// A tile object of no class: its tile's picture, stretched to the object's size as the
  /// editor draws it, standing on the object's bottom-left corner and turned about it.
  Json tileObject(const Json& o, int oid, const Tileset& ts, std::uint32_t gid, Vec2 at, float z, bool layerVisible) {
    if (o.contains("properties") && o["properties"].is_array() && !o["properties"].empty())
      refuse("a tile object without a class has no components to set; give it the class of a template");
    if (gid & kTiledFlipD) refuse("a tile object cannot be turned by its tile's flags; use its rotation");
    const float w = number(o, "width"), h = number(o, "height"), rot = number(o, "rotation");
    // Always the upward half, as a tile object hangs on its bottom-left corner; the rest of the
    // placement works as in objectEntity().
    const Vec2 half(w * 0.5f, -h * 0.5f);
    const float rad = rot * kDeg2Rad;
    const Vec2 turned(half.x * std::cos(rad) - half.y * std::sin(rad), half.x * std::sin(rad) + half.y * std::cos(rad));
    const Vec2 world = toWorld(at + Vec2(number(o, "x"), number(o, "y")) + turned);
    finiteOr(world.x, "x: the object's place");
    finiteOr(world.y, "y: the object's place");
    Json sprite = tileSprite(ts, (gid & kTiledGidMask) - ts.firstGid, gid);
    // Replaces the picture's natural size from tileSprite(); an object without a width and height
    // keeps that one.
    if (w > 0 && h > 0)
      sprite["size"] = Json::array({finiteOr(w / static_cast<float>(tileW_), "width: the object's size"),
                                    finiteOr(h / static_cast<float>(tileH_), "height: the object's size")});
    // Tile layers before this one have lower default orders. Object layers do not advance the
    // count, so the next tile layer gets this same number by default.
    sprite["order"] = layerCount_;
    const std::string name = text(o, "name", "");
    Json e = {{"name", name.empty() ? std::string("Tile") : name}, {"position", Json::array({world.x, world.y, z})}};
    if (!ownIds_.count(oid)) e["id"] = objectIds_.at(oid);
    if (rot != 0) e["rotation"] = -rot;
    if (!flag(o, "visible", true) || !layerVisible) e["active"] = false;
    e["components"] = Json::array({std::move(sprite)});
    return e;
  }

  const TypeInfo* componentOf(const std::string& type, const std::vector<std::string>& parts, const std::string& cls,
                              const std::string& property) {
    const TypeInfo* info = Registry::find(type);
    // Both must hold: the type is registered and the template's root has it. The result is
    // therefore never null, and fieldValue() can use it directly.
    if (!info || std::find(parts.begin(), parts.end(), type) == parts.end())
      refuse("unknown property " + named(property) + " (the template " + named(cls) + " has no " + named(type) +
             " component)");
    return info;
  }

  /// A property's value as the scene format writes it for the field's kind.
  Json fieldValue(const TypeInfo& info, const std::string& field, const Json& v, const std::string& tiledType,
                  const std::string& property) {
    const std::string where = "property " + named(property);
    // Handled before the lookup in the type's field list, so it works for every component without
    // being one of the listed fields.
    if (field == "enabled") {
      if (!v.is_boolean()) refuse(where + ": expected true or false, got " + jsonKindName(v));
      return v;
    }
    const FieldInfo* f = info.findField(field);
    if (!f) refuse("unknown property " + named(property) + " (" + info.name + " has no field " + named(field) + ")");
    const std::string& kind = f->kind;
    const bool reference = kind == "entity reference" || kind == "component reference";
    // The editor's type is compared only as far as object or not object: a reference needs an
    // "object" property, and no other field may have one.
    if (!tiledType.empty() && (tiledType == "object") != reference)
      refuse(where + ": a " + tiledType + " property for a field of kind " + kind);
    if (reference) {
      if (v.is_string() || v.is_null()) return v;
      if (!v.is_number_integer()) refuse(where + ": expected an object reference, got " + jsonKindName(v));
      // Wrapped in an object because whole() reads by key; this gives the id the usual range
      // check.
      const Json holder = {{"value", v}};
      const int target = placed(where, [&] { return whole(holder, "value", 0, 0, std::numeric_limits<int>::max()); });
      // The editor writes 0 for a reference that is not set, which becomes null.
      if (target == 0) return nullptr;
      // collectObjects() has been through all layers by now, so objects of later layers are found
      // too.
      auto it = objectIds_.find(target);
      if (it == objectIds_.end())
        refuse(where + ": refers to object " + std::to_string(target) + ", which is not in the map");
      return it->second;
    }
    if (kind == "colour" && v.is_string()) {
      std::string s = v.get<std::string>();
      // The alpha moves from the front to the end: "#80FF0000" becomes "#FF000080". Colours of
      // other lengths pass unchanged.
      if (s.size() == 9 && s[0] == '#') return "#" + s.substr(3) + s.substr(1, 2);  // #AARRGGBB -> #RRGGBBAA
      return s;
    }
    if (kind == "template" && v.is_string()) {
      std::filesystem::path p(v.get<std::string>());
      // A file picked in the editor is reduced to the template's name: "../templates/Cherry.json"
      // becomes "Cherry". Anything else is taken as the name already.
      return p.extension() == ".json" ? p.stem().string() : v.get<std::string>();
    }
    static const std::set<std::string> plain = {"bool", "int", "float", "string", "name", "colour", "template"};
    if (!plain.count(kind) && v.is_string()) {
      // Kinds the editor has no type for are written as JSON text: [1, 2] for a 2D vector.
      Json parsed;  // a number no double holds is refused like any other bad text
      // parseJsonText() returns an empty problem text on success, so the text "[1.5, 2]" comes
      // back as a list of two numbers.
      if (parseJsonText(v.get<std::string>(), kMaxJsonDepth, parsed).empty()) return parsed;
      std::string written = v.get<std::string>();
      if (written.size() > 60) written = written.substr(0, 57) + "...";
      refuse(where + ": expected JSON text for a " + kind + ", got \"" + written + "\"");
    }
    return v;
  }

  Game& game_;
  std::filesystem::path assets_, file_, dir_;
  Json map_;
  // Pixels of one map tile, 1 or more after the header is read; they are the divisor in every
  // change from pixels to world units.
  int tileW_ = 0, tileH_ = 0;
  bool infinite_ = false;
  Vec2 origin_{0, 0};
  float depth_ = 0;
  int layerCount_ = 0;
  long long cells_ = 0;         // tile cells of the layers read so far
  long long pictureBytes_ = 0;  // decoded size of the tilesets' pictures
  std::set<std::string> pictures_;
  // Sorted by firstGid and fixed after readTilesets(), so pointers from tilesetOf() stay valid
  // while the layers are read.
  std::vector<Tileset> tilesets_;
  // Keyed by the template's path; the objects in it already carry the map's tile ids.
  std::map<std::string, Json> objectTemplates_;
  // Objects by their map id with the template laid under them, so layers use these and not the raw
  // entries.
  std::map<int, Json> resolved_;
  // Map id to scene id, which is what references are written as.
  std::map<int, std::string> objectIds_;
  std::map<std::string, int> nameCount_;
  std::set<int> ownIds_;  // objects known by their template's own id
  std::vector<std::filesystem::path> inputs_;
  TiledPlaces places_;  // the lines of an XML map's parts
};

}  // namespace

// Each call makes a new Reader, so nothing carries over from one map to the next.
SceneDocument readMap(Game& game, const std::filesystem::path& file) { return Reader(game, file).read(); }

}  // namespace host

// The initializer does the work: it adds the format when the program's static objects are set up,
// and the constant only gives it somewhere to run. Both extensions lead to the same readMap().
[[maybe_unused]] static const bool mapsRegistered = host::addSceneFormat({"maps", ".tmj", host::readMap});
[[maybe_unused]] static const bool xmlMapsRegistered = host::addSceneFormat({"maps", ".tmx", host::readMap});
