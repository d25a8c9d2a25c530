#pragma once
// A level's best run as a path: where the hopper was at each tick of the run timer, which way it
// faced and the frame of its sprite sheet shown. The next try draws it as a translucent hopper.
//
// On disk (`ghosts/LEVEL.ghost` in the data folder) it is small: the magic "SKGH", a format
// byte, the raw size (4 bytes, little end first), then zlib data holding the level name, the
// game version, the sample count, and per sample the change of the position in 1/256 world
// units (zig-zag varints) and one byte of facing and sheet frame. Level01's best run takes
// about 2 KB.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct GhostTrack {
  struct Sample {
    float x = 0, y = 0;  // world units, rounded to 1/256 on disk
    bool facingLeft = false;
    int sheetFrame = 0;  // 0..127
  };

  std::string level;
  std::string version;          // the game's version that ran it
  std::vector<Sample> samples;  // one per tick of the run timer, from its first

  /// Longest run kept: an hour of ticks at 60 a second.
  static constexpr std::size_t kMaxSamples = 60 * 60 * 60;

  /// The sample for a tick of the run timer: the last one once the run is over.
  const Sample* at(std::size_t tick) const;

  std::string encode() const;
  /// The track, or nullopt with `why` set when the bytes are not a ghost, are damaged or cut.
  static std::optional<GhostTrack> decode(const std::string& bytes, std::string& why);

  /// Writes beside the old file and renames over it; false (with `why`) when it cannot.
  bool save(const std::filesystem::path& file, std::string& why) const;
  /// Reads a ghost file; nullopt with `why` when it is missing, unreadable or damaged.
  static std::optional<GhostTrack> load(const std::filesystem::path& file, std::string& why);
};

/// Writes bytes to a file safely: a temporary file beside it, then a rename over it.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& bytes, std::string& why);
/// Reads a plain file of at most `limit` bytes; nullopt with `why` otherwise.
std::optional<std::string> readSmallFile(const std::filesystem::path& file, std::size_t limit, std::string& why);
