#pragma once
// Maps made in the tile map editor, read as scenes: assets/maps/NAME.tmj (its JSON map format)
// or NAME.tmx (its XML format), with tilesets embedded or in .tsj / .tsx files and object
// templates in .tj / .tx files. The XML forms are turned into the JSON ones first (TiledXml.h),
// so both meet the same checks. docs/levels.md tells a level designer how to make one.
//
// Units: one tile of the map's grid is one world unit. Tiled measures in pixels from the map's
// top-left corner with y growing down; a point (px, py) lands at
//   x = originX + px / tilewidth,   y = originY - py / tileheight
// where originX and originY are map properties (0 when absent), and at the z of its layer's
// "depth" property (else the map's "depth", else 0). Rotations turn from clockwise degrees to
// the game's counter-clockwise ones.
//
// What becomes what:
//  - a tile layer: an entity named after the layer, at the grid's top-left corner, with a
//    TileMap (cells, the tileset's atlas) and, unless its "collide" property is false,
//    TileColliders from the tileset's tile classes ("Solid", "Through") and collision shapes;
//  - a group layer: its layers, each placed with the group's offset;
//  - an object: an instance of the template named by its class (type), placed at its centre
//    (a point object at its point) and turned by its rotation; a rectangle's size becomes the
//    size of the template's BoxCollider; custom properties named after a component of the
//    template (class values) set that component's fields; object references name objects.
//  - a tileset that is a collection of images: a tile layer drawing from it gets a child with a
//    Sprite for each drawn cell, its picture at its own size on the cell's bottom-left corner
//    (the switched-off TileMap stays for the colliders); a tile object of no class (its tile
//    having none either) becomes a Sprite of its tile stretched to the object's size.
// Everything else (other orientations, image layers, zstd compression)
// is refused by name, as is a property, class or reference the game cannot place.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/core/SceneLoader.h"

namespace host {

class Game;

/// Reads a map into a scene document; LoadError names the map file and the layer, object,
/// tileset or property at fault.
SceneDocument readMap(Game& game, const std::filesystem::path& file);

/// The tile ids of one layer's data as Tiled writes it: a list of numbers (csv), or base64 text,
/// uncompressed or compressed with "zlib" or "gzip". `count` ids are expected.
std::vector<std::uint32_t> decodeTileData(const Json& data, const std::string& encoding, const std::string& compression,
                                          size_t count);

}  // namespace host
