#pragma once
// The one rule for every data file the game reads (scenes, maps, tilesets, templates, the
// project file): a regular file inside the assets folder, no larger than a cap, read whole.
//
// A path written in a file (a map's tileset, an object's template, a tileset's picture) is taken
// from the folder of the file it is written in and must stay inside the assets folder as written:
// an absolute path, or one whose ".." climbs out, is refused (a map that names a file outside the
// folder works only on its maker's machine). Links inside the folder are followed wherever they
// lead, so a sprites folder that is a link to another disk works; what the path ends at must be a
// regular file (never a folder, a pipe or a device: those are refused without reading, so a pipe
// never makes the game wait). A file larger than its cap is refused before it is read.

#include <cstdint>
#include <filesystem>
#include <string>

namespace host {

/// Largest scene, map, tileset or template file read (the largest shipped one is well under
/// 1 MB; a map at the tile cell budget, written as csv, is about 40 MB).
inline constexpr std::uintmax_t kMaxDataFileBytes = 64ull << 20;

/// The file that `written` names, written in a file that lies in folder `from`: a path inside
/// `assets`, lexically normal. LoadError "'WRITTEN' ..." when it is empty, absolute, or lies
/// outside `assets` (the caller puts the file and the reference in front).
std::filesystem::path pathInAssets(const std::filesystem::path& assets, const std::filesystem::path& from,
                                   const std::string& written);

/// What keeps `path` from being read as a data file of at most maxBytes bytes: missing, a
/// folder, a pipe or a device, too large, or a name the system refuses. Empty when it may be
/// read. Never throws and never blocks.
std::string assetFileProblem(const std::filesystem::path& path, std::uintmax_t maxBytes = kMaxDataFileBytes);

/// Whether `path` is there at all (a file, a folder, anything), without throwing on a name the
/// system refuses (too long, say).
bool assetExists(const std::filesystem::path& path);

/// Reads the whole of a data file of at most maxBytes bytes. LoadError "PATH: ..." when
/// assetFileProblem refuses it or reading fails (it is opened without waiting, so a pipe put in
/// a regular file's place after the check is refused, not waited on; a file that grows past the
/// cap while it is read is refused too).
std::string readAssetFile(const std::filesystem::path& path, std::uintmax_t maxBytes = kMaxDataFileBytes);

}  // namespace host
