#pragma once
// The map editor's own file formats, XML: .tmx maps, .tsx tilesets and .tx object templates.
//
// Each file becomes the JSON document the editor writes for the same content when it saves as
// .tmj, .tsj or .tj, so the map reader reads both forms with the same checks and messages:
//   <map ...> with <tileset>, <layer>, <objectgroup>, <imagelayer> and <group> children in order
//   becomes {"type": "map", ..., "tilesets": [...], "layers": [...]}; <data> becomes "data" (a
//   list of ids for csv or <tile gid> children, the base64 text otherwise) or "chunks"; every
//   <properties> becomes a "properties" list whose class values are objects of their members.
// Attributes keep their names; numbers, flags ("0"/"1") and property values take the kind the
// JSON form has. Only the attributes written are given, so a template's object is overridden
// by what an instance writes, as in the JSON form.
//
// Damaged files are refused with the file, the line and the column: text that is not well-formed
// XML, bytes that are not UTF-8 or a declared encoding other than UTF-8, elements nested deeper
// than kMaxXmlDepth, a number that is not one, or a root element of the wrong kind. Memory stays
// bounded: a file larger than kMaxXmlBytes is refused before it is read, one with more than
// kMaxXmlElements elements before it is parsed, and no entity of a DOCTYPE is ever expanded.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/Codec.h"

namespace host {

inline constexpr int kMaxXmlDepth = 64;
inline constexpr std::size_t kMaxXmlBytes = 32u << 20;
inline constexpr std::size_t kMaxXmlElements = 1'000'000;

/// True for the editor's XML file names: .tmx, .tsx, .tx.
bool isTiledXml(const std::filesystem::path& file);

/// Where the parts of an XML map are, as the map reader names them in its messages ("layer
/// 'Ground'", "object 7", "tileset 'meadow.tsx'") with the line of their element.
using TiledPlaces = std::vector<std::pair<std::string, int>>;

/// The JSON form of an XML map, tileset or template. `root` is the element expected at the top
/// ("map", "tileset" or "template"); `label` names the file in messages. LoadError when refused.
Json tiledXmlToJson(std::string_view text, const std::string& root, const std::string& label,
                    TiledPlaces* places = nullptr);

/// A file the editor saved: XML (.tmx, .tsx, .tx) as its JSON form, anything else read as JSON.
Json readTiledFile(const std::filesystem::path& file, TiledPlaces* places = nullptr);

/// A message of the map reader with the line of the part it names first: "object 7: ..."
/// becomes "line 40: object 7: ..." when the places know object 7.
std::string withLine(const std::string& message, const TiledPlaces& places);

}  // namespace host
