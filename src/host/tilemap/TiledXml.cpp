/*
 * Rewrites the XML forms of maps, tilesets and templates as the JSON the editor would have saved.
 * The text passes checks on size, encoding, element count, well-formedness and depth before
 * Converter walks the tree, recursing through groups, tiles and class properties. A refusal
 * carries a line and column, and tiledXmlToJson puts the file's label in front. On the way,
 * Converter can record the lines of layers, objects, tilesets and tiles, which withLine later uses
 * to add a line to an error message about the JSON.
 */
#include "host/tilemap/TiledXml.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>
#include <set>
#include <vector>

#include "host/core/SceneLoader.h"

namespace host {

namespace {

/// Where a byte of the text is, as the JSON reader says it: "line L, column C".
std::string place(std::string_view text, std::size_t byte) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

/// The first byte that is not part of well-formed UTF-8, or npos.
std::size_t badUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    // The smallest code point that needs this many bytes. A lower one is an overlong form: the
    // bytes C0 80 decode to 0, below 0x80, and are refused.
    unsigned min = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      min = 0x10000;
    } else {
      // A continuation byte with no lead byte before it, or a byte from 0xF8 up, cannot start a
      // character.
      return i;
    }
    // The text ends in the middle of a character; this also keeps the loop below inside the text.
    if (i + extra >= s.size()) return i;
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
    // three continuation bytes.
    unsigned cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Besides overlong forms, this refuses values past the end of Unicode and the surrogate range,
    // which UTF-8 does not allow.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += extra + 1;
  }
  return std::string_view::npos;
}

// Walks a parsed document and builds its JSON form. It keeps a view of the text and a pointer to
// the caller's places, so both must outlive it; places may be null, and then no lines are
// recorded. The methods are const because the walk changes no member, though note() appends to the
// caller's list.
class Converter {
 public:
  // The newline offsets are collected in rising order, which the binary search in lineOf needs.
  Converter(std::string_view text, TiledPlaces* places) : text_(text), places_(places) {
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') newlines_.push_back(i);
  }

  int lineOf(const pugi::xml_node& n) const {
    const std::ptrdiff_t off = n.offset_debug();
    if (off <= 0) return 1;
    return static_cast<int>(std::lower_bound(newlines_.begin(), newlines_.end(), static_cast<std::size_t>(off)) -
                            newlines_.begin()) +
           1;
  }

  // An element is noted before its children, so the list follows the walk and an outer layer comes
  // before the layers inside it.
  void note(const std::string& label, const pugi::xml_node& n) const {
    if (places_) places_->push_back({label, lineOf(n)});
  }

  // The message has no file name yet; tiledXmlToJson catches the error and adds it.
  [[noreturn]] void refuse(const pugi::xml_node& at, const std::string& what) const {
    const std::ptrdiff_t off = at.offset_debug();
    // The element's name starts one byte after its '<'.
    throw LoadError((off > 0 ? place(text_, static_cast<std::size_t>(off - 1)) : std::string("line 1, column 1")) +
                    ": " + what);
  }

  /// An attribute's text as the JSON form's number; `whole` asks for a whole number.
  Json number(const pugi::xml_node& n, const pugi::xml_attribute& a, bool whole) const {
    const char* s = a.value();
    char* end = nullptr;
    errno = 0;
    if (whole) {
      long long v = std::strtoll(s, &end, 10);
      // An attribute counts as a number only when all of its text was used: an empty value leaves
      // end at s, and "12px" leaves it at the "p".
      if (end != s && *end == '\0' && errno == 0) return v;
      // Tile ids with flip flags are above the largest signed 32-bit number.
      unsigned long long u = std::strtoull(s, &end, 10);
      // strtoull accepts a minus sign and wraps the value round, so a leading one is refused here.
      if (end != s && *end == '\0' && errno == 0 && s[0] != '-') return u;
      refuse(n, "<" + std::string(n.name()) + "> " + a.name() + ": expected a whole number, got \"" + s + "\"");
    }
    double v = std::strtod(s, &end);
    if (end == s || *end != '\0' || errno == ERANGE)
      refuse(n, "<" + std::string(n.name()) + "> " + a.name() + ": expected a number, got \"" + s + "\"");
    if (v == static_cast<double>(static_cast<long long>(v)) && std::abs(v) < 9e15) return static_cast<long long>(v);
    return v;
  }

  bool flag(const pugi::xml_node& n, const pugi::xml_attribute& a) const {
    const std::string s = a.value();
    if (s == "1" || s == "true") return true;
    if (s == "0" || s == "false") return false;
    refuse(n, "<" + std::string(n.name()) + "> " + a.name() + ": expected 0 or 1, got \"" + s + "\"");
  }

  /// Copies the attributes: the whole-number, number and flag ones by kind, the rest as text.
  void attributes(const pugi::xml_node& n, Json& out, const std::set<std::string>& wholes,
                  const std::set<std::string>& numbers, const std::set<std::string>& flags,
                  const std::set<std::string>& skip = {}) const {
    // An attribute in none of the sets is copied as text, so an unfamiliar one still reaches the
    // JSON. A number missing from the sets would arrive as a string, so a new numeric attribute
    // has to be listed by the caller.
    for (const pugi::xml_attribute& a : n.attributes()) {
      const std::string name = a.name();
      if (skip.count(name)) continue;
      if (wholes.count(name))
        out[name] = number(n, a, true);
      else if (numbers.count(name))
        out[name] = number(n, a, false);
      else if (flags.count(name))
        out[name] = flag(n, a);
      else
        out[name] = a.value();
    }
  }

  // --- properties --------------------------------------------------------------------------------

  Json propertyValue(const pugi::xml_node& p, const std::string& type) const {
    // A class value nests its members in a "properties" element of its own, so this calls itself
    // for each one. The result is a plain object from member name to value; the members' types
    // shape the values but are not written out, unlike the entries made by properties().
    if (type == "class") {
      Json members = Json::object();
      for (const pugi::xml_node& list : p.children("properties"))
        for (const pugi::xml_node& m : list.children("property")) {
          const std::string mtype = m.attribute("type") ? m.attribute("type").value() : "string";
          members[m.attribute("name").value()] = propertyValue(m, mtype);
        }
      return members;
    }
    // A text with several lines is written as the element's text rather than an attribute.
    pugi::xml_attribute va = p.attribute("value");
    // The attribute wins when it is present, even if the element has text as well.
    const std::string s = va ? va.value() : p.text().get();
    if (type == "int" || type == "object") {
      // An empty or absent value gives the type's zero: 0 here, 0.0 for a float and false for a
      // bool.
      if (s.empty()) return 0;
      pugi::xml_attribute a = va;
      // number() reads an attribute, so a whole number written as the element's text is refused.
      if (!a) refuse(p, "<property> " + std::string(p.attribute("name").value()) + ": expected a whole number");
      return number(p, a, true);
    }
    if (type == "float") {
      if (s.empty()) return 0.0;
      if (!va) refuse(p, "<property> " + std::string(p.attribute("name").value()) + ": expected a number");
      Json v = number(p, va, false);
      // number() hands back whole values as integers. Converting them again keeps the property a
      // float, so "2" arrives as 2.0 rather than 2.
      return v.is_number_integer() ? Json(v.get<double>()) : v;
    }
    if (type == "bool") {
      if (s == "true" || s == "1") return true;
      if (s == "false" || s == "0" || s.empty()) return false;
      refuse(p,
             "<property> " + std::string(p.attribute("name").value()) + ": expected true or false, got \"" + s + "\"");
    }
    return s;  // string, file, color
  }

  void properties(const pugi::xml_node& owner, Json& out) const {
    for (const pugi::xml_node& list : owner.children("properties")) {
      // The key is created only when the element has a property list, and a second list adds to
      // the first.
      if (!out.contains("properties")) out["properties"] = Json::array();
      for (const pugi::xml_node& p : list.children()) {
        if (std::string(p.name()) != "property") refuse(p, "<properties> holds <" + std::string(p.name()) + ">");
        if (!p.attribute("name")) refuse(p, "<property> without a name");
        const std::string type = p.attribute("type") ? p.attribute("type").value() : "string";
        Json prop = {{"name", p.attribute("name").value()}, {"type", type}};
        if (p.attribute("propertytype")) prop["propertytype"] = p.attribute("propertytype").value();
        prop["value"] = propertyValue(p, type);
        out["properties"].push_back(std::move(prop));
      }
    }
  }

  // --- tile data ---------------------------------------------------------------------------------

  Json tileIds(const pugi::xml_node& data, const std::string& encoding) const {
    // With no encoding, each cell is an element of its own, and one without a gid is an empty
    // cell, 0.
    if (encoding.empty()) {
      Json ids = Json::array();
      for (const pugi::xml_node& t : data.children("tile"))
        ids.push_back(t.attribute("gid") ? number(t, t.attribute("gid"), true) : Json(0));
      return ids;
    }
    const std::string text = data.text().get();
    // Any encoding other than csv stays text and is not decoded here. Line breaks and indentation
    // around it come from the XML layout and are dropped.
    if (encoding != "csv") {
      std::string trimmed;
      for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') trimmed.push_back(c);
      return trimmed;
    }
    Json ids = Json::array();
    std::size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r' || text[i] == '\t')) ++i;
      if (i >= text.size()) break;
      std::size_t j = i;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
      // A sign or a letter leaves j at i and is refused. The limit of 10 digits fits 4294967295,
      // the largest 32-bit id, and keeps the value far from overflowing strtoull, so the next
      // check can compare it exactly.
      if (j == i || j - i > 10) refuse(data, "<data>: \"" + text.substr(i, 12) + "\" is not a tile id");
      const unsigned long long v = std::strtoull(text.substr(i, j - i).c_str(), nullptr, 10);
      if (v > 0xFFFFFFFFull) refuse(data, "<data>: tile id " + std::to_string(v) + " is out of range");
      ids.push_back(v);
      while (j < text.size() && (text[j] == ' ' || text[j] == '\n' || text[j] == '\r' || text[j] == '\t')) ++j;
      if (j < text.size() && text[j] != ',') refuse(data, "<data>: tile ids are separated by commas");
      // Steps over the comma, or past the end after the last id. A comma after the last id is
      // therefore accepted, while two in a row are refused on the next turn: "5,6," gives 5 and 6,
      // but "5,,6" fails at the second comma.
      i = j + 1;
    }
    return ids;
  }

  // A layer without a data element gets no data keys at all.
  void tileData(const pugi::xml_node& layer, Json& out) const {
    const pugi::xml_node data = layer.child("data");
    if (!data) return;
    const std::string encoding = data.attribute("encoding").value();
    const std::string compression = data.attribute("compression").value();
    // Cells written as separate elements come out of tileIds as a list of numbers, which is what
    // "csv" stands for in the JSON form.
    out["encoding"] = encoding.empty() ? "csv" : encoding;
    if (!compression.empty()) out["compression"] = compression;
    // Data split into chunks puts the cells in rectangles with a position and size of their own.
    // The encoding is stated once, on the data element, and holds for all its chunks.
    if (data.child("chunk")) {
      out["chunks"] = Json::array();
      for (const pugi::xml_node& c : data.children("chunk")) {
        Json chunk = Json::object();
        attributes(c, chunk, {"x", "y", "width", "height"}, {}, {});
        chunk["data"] = tileIds(c, encoding);
        out["chunks"].push_back(std::move(chunk));
      }
    } else {
      out["data"] = tileIds(data, encoding);
    }
  }

  // --- objects -------------------------------------------------------------------------------

  Json points(const pugi::xml_node& n) const {
    // Splits the text at spaces, then each piece at its first comma: "0,0 16,-8" gives two
    // corners. Both halves must parse to their last character, so "1,2,3" is refused because "2,3"
    // is not a number.
    Json list = Json::array();
    std::string s = n.attribute("points").value();
    std::size_t i = 0;
    while (i < s.size()) {
      while (i < s.size() && s[i] == ' ') ++i;
      if (i >= s.size()) break;
      std::size_t j = s.find(' ', i);
      if (j == std::string::npos) j = s.size();
      const std::string pair = s.substr(i, j - i);
      const std::size_t comma = pair.find(',');
      char* e1 = nullptr;
      char* e2 = nullptr;
      const std::string xs = comma == std::string::npos ? pair : pair.substr(0, comma);
      const std::string ys = comma == std::string::npos ? "" : pair.substr(comma + 1);
      const double x = std::strtod(xs.c_str(), &e1), y = std::strtod(ys.c_str(), &e2);
      if (comma == std::string::npos || xs.empty() || ys.empty() || *e1 || *e2)
        refuse(n, "<" + std::string(n.name()) + "> points: \"" + pair + "\" is not x,y");
      list.push_back({{"x", x}, {"y", y}});
      i = j;
    }
    return list;
  }

  Json object(const pugi::xml_node& o) const {
    // Objects inside a tile's collision shapes are not noted, since their ids are the tile's own
    // and could be taken for those of map objects. The grandparent is checked because an
    // objectgroup stands between the object and the tile.
    if (o.attribute("id") && std::string(o.parent().parent().name()) != "tile")
      note("object " + std::string(o.attribute("id").value()), o);
    Json out = Json::object();
    attributes(o, out, {"id", "gid"}, {"x", "y", "width", "height", "rotation"}, {"visible"});
    for (const pugi::xml_node& c : o.children()) {
      const std::string k = c.name();
      // The shape elements carry no type in the XML; their names become the keys that tell the
      // shapes apart in the JSON. An object with none of them gets no shape key.
      if (k == "point" || k == "ellipse")
        out[k] = true;
      else if (k == "polygon" || k == "polyline")
        out[k] = points(c);
      else if (k == "text") {
        Json t = Json::object();
        attributes(c, t, {"pixelsize"}, {}, {"wrap", "bold", "italic", "underline", "strikeout", "kerning"});
        t["text"] = c.text().get();
        out["text"] = std::move(t);
      }
    }
    properties(o, out);
    return out;
  }

  // --- tilesets ------------------------------------------------------------------------------

  void image(const pugi::xml_node& owner, Json& out) const {
    // The image is an element of its own in the XML, but its source and size become keys of the
    // owner in the JSON. An owner without one is left as it was.
    const pugi::xml_node img = owner.child("image");
    if (!img) return;
    out["image"] = img.attribute("source").value();
    if (img.attribute("width")) out["imagewidth"] = number(img, img.attribute("width"), true);
    if (img.attribute("height")) out["imageheight"] = number(img, img.attribute("height"), true);
    if (img.attribute("trans")) out["transparentcolor"] = std::string("#") + img.attribute("trans").value();
  }

  Json tileset(const pugi::xml_node& t) const {
    // Noted only inside a map; a tileset file read by itself, or the tileset of a template, gets
    // no entry. The source is preferred to the name because a reference to an external tileset is
    // known by its file.
    if (std::string(t.parent().name()) == "map")
      note("tileset '" +
               std::string(t.attribute("source") ? t.attribute("source").value()
                                                 : (t.attribute("name") ? t.attribute("name").value() : "unnamed")) +
               "'",
           t);
    Json out = Json::object();
    attributes(t, out, {"firstgid", "tilewidth", "tileheight", "spacing", "margin", "tilecount", "columns"}, {}, {});
    // The contents are in the other file, so there is no image or tile list to convert.
    if (t.attribute("source")) return out;  // an external tileset: firstgid and source
    out["type"] = "tileset";
    image(t, out);
    if (const pugi::xml_node off = t.child("tileoffset")) {
      Json o = Json::object();
      attributes(off, o, {"x", "y"}, {}, {});
      out["tileoffset"] = std::move(o);
    }
    properties(t, out);
    Json tiles = Json::array();
    for (const pugi::xml_node& tile : t.children("tile")) {
      if (tile.attribute("id")) note("tile " + std::string(tile.attribute("id").value()), tile);
      Json j = Json::object();
      attributes(tile, j, {"id"}, {"probability"}, {});
      image(tile, j);
      // The collision shapes of a tile are an ordinary object layer, so they go through layer(),
      // which leaves them out of the recorded places.
      if (const pugi::xml_node group = tile.child("objectgroup")) j["objectgroup"] = layer(group);
      if (const pugi::xml_node anim = tile.child("animation")) {
        j["animation"] = Json::array();
        for (const pugi::xml_node& f : anim.children("frame")) {
          Json frame = Json::object();
          attributes(f, frame, {"tileid", "duration"}, {}, {});
          j["animation"].push_back(std::move(frame));
        }
      }
      properties(tile, j);
      tiles.push_back(std::move(j));
    }
    // A tileset whose tiles have no data of their own gets no "tiles" key rather than an empty
    // list.
    if (!tiles.empty()) out["tiles"] = std::move(tiles);
    return out;
  }

  // --- layers and maps -------------------------------------------------------------------------

  Json layer(const pugi::xml_node& l, const std::string& parent = "") const {
    const std::string k = l.name();
    const std::string name = l.attribute("name") ? l.attribute("name").value() : "Layer";
    // Layers in groups are labelled with their whole path, such as "Cave/Ground", so equal names
    // in different groups stay apart. A layer without a name appears as "Layer" in the label,
    // while the JSON gets no name.
    const std::string path = parent.empty() ? name : parent + "/" + name;
    if (k != "objectgroup" || std::string(l.parent().name()) != "tile") note("layer '" + path + "'", l);
    Json out = Json::object();
    attributes(l, out, {"id", "x", "y", "width", "height"}, {"opacity", "offsetx", "offsety", "parallaxx", "parallaxy"},
               {"visible", "locked"});
    if (k == "layer") {
      out["type"] = "tilelayer";
      tileData(l, out);
    } else if (k == "objectgroup") {
      out["type"] = "objectgroup";
      out["objects"] = Json::array();
      for (const pugi::xml_node& o : l.children("object")) out["objects"].push_back(object(o));
    } else if (k == "imagelayer") {
      out["type"] = "imagelayer";
      image(l, out);
    } else if (k == "group") {
      out["type"] = "group";
      // Calls back into this method for each layer of the group. The nesting was bounded by
      // tooDeep before the walk began.
      layers(l, out, path);
    }
    properties(l, out);
    return out;
  }

  void layers(const pugi::xml_node& owner, Json& out, const std::string& path = "") const {
    out["layers"] = Json::array();
    // One pass over all children keeps the different kinds of layer in document order, which a
    // separate pass for each kind would lose. Other elements, such as properties and tilesets, are
    // passed over here.
    for (const pugi::xml_node& c : owner.children()) {
      const std::string k = c.name();
      if (k == "layer" || k == "objectgroup" || k == "imagelayer" || k == "group")
        out["layers"].push_back(layer(c, path));
    }
  }

  Json map(const pugi::xml_node& m) const {
    Json out = {{"type", "map"}};
    attributes(m, out,
               {"width", "height", "tilewidth", "tileheight", "hexsidelength", "nextlayerid", "nextobjectid",
                "compressionlevel"},
               {"parallaxoriginx", "parallaxoriginy"}, {"infinite"});
    properties(m, out);
    out["tilesets"] = Json::array();
    // Tilesets keep their document order, and map() converts them before any layer.
    for (const pugi::xml_node& t : m.children("tileset")) out["tilesets"].push_back(tileset(t));
    layers(m, out);
    return out;
  }

  Json templ(const pugi::xml_node& t) const {
    Json out = {{"type", "template"}};
    if (const pugi::xml_node ts = t.child("tileset")) out["tileset"] = tileset(ts);
    const pugi::xml_node o = t.child("object");
    // An instance is built from the object, so a template without one is refused, while the
    // tileset is optional.
    if (!o) refuse(t, "<template> without an <object>");
    out["object"] = object(o);
    return out;
  }

 private:
  std::string_view text_;
  TiledPlaces* places_;
  std::vector<std::size_t> newlines_;
};

/// The depth of the deepest element, walked without recursion; stops at `limit`.
pugi::xml_node tooDeep(const pugi::xml_node& root, int limit) {
  // An explicit stack keeps a deeply nested file from exhausting the call stack in the very check
  // meant to catch it. The root counts as level 1. The result is an element below the limit's last
  // level, or a null node when none is that deep.
  std::vector<std::pair<pugi::xml_node, int>> stack = {{root, 1}};
  while (!stack.empty()) {
    auto [n, d] = stack.back();
    stack.pop_back();
    if (d > limit) return n;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) stack.push_back({c, d + 1});
  }
  return {};
}

}  // namespace

// The comparison is exact, so on upper-case extensions such as ".TMX" it is false and
// readTiledFile takes the JSON path.
bool isTiledXml(const std::filesystem::path& file) {
  const auto ext = file.extension();
  return ext == ".tmx" || ext == ".tsx" || ext == ".tx";
}

Json tiledXmlToJson(std::string_view text, const std::string& root, const std::string& label, TiledPlaces* places) {
  // Builds the error and leaves the throw to the caller. It is used before Converter exists, so it
  // adds the label itself.
  auto fail = [&](std::size_t byte, const std::string& what) -> LoadError {
    return LoadError(label + ": " + place(text, byte) + ": " + what);
  };
  if (text.size() > kMaxXmlBytes)
    throw LoadError(label + ": larger than " + std::to_string(kMaxXmlBytes >> 20) + " MB; not read");
  // The editor writes UTF-8; anything else is refused rather than read as something it is not.
  if (text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF')))
    throw fail(0, "the file is UTF-16; save it as UTF-8");
  // A declared encoding is checked because the parser is told to read UTF-8 whatever the
  // declaration says. A file without a declaration, or with one that names no encoding, goes
  // straight to the byte check.
  if (text.substr(0, 5) == "<?xml") {
    const std::size_t end = text.find("?>");
    const std::string decl(text.substr(0, end == std::string_view::npos ? text.size() : end));
    const std::size_t e = decl.find("encoding");
    if (e != std::string::npos) {
      const std::size_t q = decl.find_first_of("\"'", e);
      // Finds the opening quote of either kind and then its match. If either is missing, enc stays
      // empty and the file is refused.
      const std::size_t q2 = q == std::string::npos ? q : decl.find(decl[q], q + 1);
      std::string enc = q2 == std::string::npos ? "" : decl.substr(q + 1, q2 - q - 1);
      for (char& c : enc) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (enc != "UTF-8" && enc != "UTF8")
        throw fail(e, "encoding '" + decl.substr(q + 1, q2 == std::string::npos ? 0 : q2 - q - 1) +
                          "' is not read; save the file as UTF-8");
    }
  }
  if (const std::size_t bad = badUtf8(text); bad != std::string_view::npos)
    throw fail(bad, "a byte that is not UTF-8 text; save the file as UTF-8");

  // Every element starts with '<': their count bounds the parsed tree's size before it is built.
  std::size_t marks = 0;
  for (char ch : text) marks += ch == '<';
  if (marks > kMaxXmlElements) throw fail(0, "more than " + std::to_string(kMaxXmlElements) + " elements; not read");
  pugi::xml_document doc;
  // No DOCTYPE entities are expanded (the reader only knows the five of XML itself), so a file
  // cannot grow in memory beyond its own size by a few times.
  const pugi::xml_parse_result r = doc.load_buffer(
      text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
  if (!r)
    throw fail(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, r.offset)),
               std::string("not well-formed XML (") + r.description() + ")");
  const pugi::xml_node top = doc.document_element();
  Converter c(text, places);
  try {
    // Thrown inside the try, so that this message gets the label too.
    if (!top) throw LoadError("line 1, column 1: no element");
    // This has to come before the conversion, because layers and class properties are converted by
    // recursion and would otherwise go as deep as the file does.
    if (const pugi::xml_node deep = tooDeep(top, kMaxXmlDepth))
      c.refuse(deep, "elements nested deeper than " + std::to_string(kMaxXmlDepth) + " levels");
    if (top.name() != root) c.refuse(top, "expected a <" + root + "> element, got <" + std::string(top.name()) + ">");
    if (root == "map") return c.map(top);
    if (root == "tileset") return c.tileset(top);
    return c.templ(top);
  } catch (const LoadError& e) {
    // Positions inside the text come first from refuse(); the result reads "label: line L, column
    // C: what".
    throw LoadError(label + ": " + e.what());
  }
}

Json readTiledFile(const std::filesystem::path& file, TiledPlaces* places) {
  if (!isTiledXml(file)) return readJsonFile(file);
  // By the rule for every data file (AssetFile.h): a regular file, never a pipe or a device,
  // refused unread past the cap.
  const std::string text = readAssetFile(file, kMaxXmlBytes);
  const auto ext = file.extension();
  // The extension decides which root element is expected, so a tileset saved as ".tmx" is refused
  // by the root check.
  const std::string root = ext == ".tmx" ? "map" : ext == ".tsx" ? "tileset" : "template";
  return tiledXmlToJson(text, root, file.string(), places);
}

std::string withLine(const std::string& message, const TiledPlaces& places) {
  for (const auto& [label, line] : places) {
    if (message.size() <= label.size() || message.compare(0, label.size(), label) != 0) continue;
    // The character after the label must end it, or "object 1" would claim a message about "object
    // 12". The length check above guarantees that this character exists.
    const char next = message[label.size()];
    if (next == ':' || next == ' ') return "line " + std::to_string(line) + ": " + message;
  }
  return message;
}

}  // namespace host
