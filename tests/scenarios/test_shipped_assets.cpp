// What the game ships stays small enough to download on a phone: sounds are Ogg Vorbis (a WAV is
// ten times the size), each picture and sound has a size it may not pass, and the whole assets
// folder, compressed as a web server sends it, has a budget. A new piece of art that breaks one
// says which file and by how much.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = SKOKAN_ASSETS_DIR;

std::vector<unsigned char> readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes a gzip-compressing server would send for the file (zlib's deflate at level 9).
std::uintmax_t deflated(const std::vector<unsigned char>& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<unsigned char> out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK) return data.size();
  return size;
}

TEST(ShippedAssets, SoundsAreCompressedAndEveryFileKeepsItsSize) {
  struct Limit {
    std::string extension;
    std::uintmax_t maxBytes;
  } const limits[] = {{".ogg", 256 * 1024}, {".png", 256 * 1024}, {".ttf", 1024 * 1024}};
  std::uintmax_t sent = 0, raw = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
    if (!entry.is_regular_file()) continue;
    const fs::path& p = entry.path();
    const std::string name = fs::relative(p, kAssets).string();
    const auto size = entry.file_size();
    EXPECT_NE(p.extension(), ".wav") << name
                                     << ": sounds ship as Ogg Vorbis (tools/make_sounds.py writes them; "
                                        "oggenc -q 3 converts a WAV)";
    for (const Limit& l : limits)
      if (p.extension() == l.extension) {
        EXPECT_LE(size, l.maxBytes) << name << " is " << size << " bytes";
      }
    raw += size;
    sent += deflated(readAll(p));
  }
  // The page's first load is the module (about 1.1 MB compressed) and these; 4 MB in all is the
  // most a phone on a mobile network should wait for.
  EXPECT_LE(sent, 2800u * 1024) << "the assets, compressed, are " << sent << " bytes (" << raw << " raw)";
}

}  // namespace
