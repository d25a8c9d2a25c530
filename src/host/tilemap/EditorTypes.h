#pragma once
// The property types of the tile map editor, written from the component registry and the
// templates: assets/maps/skokan.tiled-project. `skokan --tiled-project` writes it.
//
// Every placeable component type becomes a class (used as a property value) whose members are
// its fields with their defaults; every template becomes a class used by objects, whose members
// are the components of the template's root, holding the values the template gives them. A
// designer who sets an object's class to "Cherry" sees the CherryScript member with its fields.
//
// Kinds the editor has (bool, int, float, string, colour, object reference) keep their type;
// names of a list are strings; other kinds (vectors, rectangles, lists, records, method calls,
// layer masks, materials) are strings holding the value as JSON text, e.g. "[1.5, 2]", which the
// map reader parses back.

#include <filesystem>

#include "host/core/Codec.h"

namespace host {

/// The project file's JSON for the templates under assetsDir/templates.
Json tiledProject(const std::filesystem::path& assetsDir);

/// Writes it to assetsDir/maps/skokan.tiled-project; returns the path. LoadError when a template
/// cannot be read or the file cannot be written.
std::filesystem::path writeTiledProject(const std::filesystem::path& assetsDir);

}  // namespace host
