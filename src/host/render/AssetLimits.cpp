/*
 * Reads the leading bytes of pictures and the table directory of fonts, and answers with a problem
 * text, or an empty string when nothing speaks against decoding. The file functions first refuse
 * wrong kinds of file through assetFileProblem, then read bytes into memory and pass them to the
 * header functions, which work on a buffer alone. Pictures need just the first 64 KB, whereas a
 * font is read whole because its table offsets are checked against its length. The size functions
 * give the claimed dimensions without judging them against the pixel limits.
 */
#include "host/render/AssetLimits.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include "host/core/AssetFile.h"

namespace host {

namespace {

// Bytes are widened to unsigned before shifting, since a byte of 0x80 or more shifted by 24 would
// not fit a signed int.
std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint32_t be16(const unsigned char* p) { return (std::uint32_t(p[0]) << 8) | p[1]; }
std::uint32_t le16(const unsigned char* p) { return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8); }
std::int32_t le32s(const unsigned char* p) {
  return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                                   (std::uint32_t(p[3]) << 24));
}

// Sides are checked before the product, so w * h is at most 8192 * 8192 = 67108864 and cannot
// overflow. That full square is still over the pixel limit; 8192 x 7812 = 63995904 passes.
std::string sizeProblem(long long w, long long h) {
  const std::string size = std::to_string(w) + " x " + std::to_string(h) + " pixels";
  if (w <= 0 || h <= 0) return "claims " + size;
  if (w > kMaxImageSide || h > kMaxImageSide)
    return "claims " + size + ", more than " + std::to_string(kMaxImageSide) + " a side";
  if (w * h > kMaxImagePixels) return "claims " + size + ", more than 64 megapixels";
  return {};
}

// The frame size of a JPEG: the first start-of-frame marker after the segments before it.
std::string jpegProblem(const unsigned char* p, std::size_t n, long long* width = nullptr,
                        long long* height = nullptr) {
  // Starts after the two-byte start-of-image marker. The loop condition keeps the marker and the
  // length after it inside the buffer.
  std::size_t i = 2;
  while (i + 4 <= n) {
    if (p[i] != 0xFF) return "is a damaged JPEG file";
    const unsigned char marker = p[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      i += 2;
      continue;
    }
    // End of image or start of scan: a frame header would have had to come earlier.
    if (marker == 0xD9 || marker == 0xDA) return "is a JPEG file with no frame size";
    const std::size_t len = be16(p + i + 2);
    // The length counts its own two bytes, so less than 2 is impossible.
    if (len < 2) return "is a damaged JPEG file";
    // C4, C8 and CC lie in the start-of-frame range but do not start a frame: they are Huffman
    // tables, a reserved code and arithmetic coding conditions.
    const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      // Height is in bytes 5 and 6 and width in 7 and 8 from the marker, so nine bytes must be
      // present.
      if (i + 9 > n) break;
      if (width) *width = be16(p + i + 7);
      if (height) *height = be16(p + i + 5);
      return sizeProblem(be16(p + i + 7), be16(p + i + 5));
    }
    // Skips the two marker bytes and the segment: a segment at 2 with length 16 leads to 20.
    i += 2 + len;
  }
  return "is a JPEG file whose size is not in its first 64 KB";
}

}  // namespace

// n covers just the bytes in memory, so the size of the whole file comes separately. Each format
// is tested only once n covers the fields read from it.
std::string imageHeaderProblem(const unsigned char* p, std::size_t n, long long fileSize) {
  if (fileSize > kMaxImageFileBytes) return "is larger than " + std::to_string(kMaxImageFileBytes >> 20) + " MB";
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n >= 8 && std::equal(kPng, kPng + 8, p)) {
    // IHDR must be the first chunk: 8 signature bytes, 4 of length, 4 of type, then width at 16
    // and height at 20, 24 bytes in all.
    if (n < 24 || be32(p + 12) != 0x49484452u /* IHDR */) return "is a damaged PNG file";
    return sizeProblem(be32(p + 16), be32(p + 20));
  }
  if (n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return jpegProblem(p, n);
  if (n >= 10 && p[0] == 'G' && p[1] == 'I' && p[2] == 'F') return sizeProblem(le16(p + 6), le16(p + 8));
  if (n >= 26 && p[0] == 'B' && p[1] == 'M') {
    // Held in 64 bits so that negating the lowest 32-bit height, -2147483648, does not overflow. A
    // negative width is left for sizeProblem to refuse.
    const long long w = le32s(p + 18), h = le32s(p + 22);
    return sizeProblem(w, h < 0 ? -h : h);  // a negative height is a picture stored top-down
  }
  return "is not a PNG, JPEG, GIF or BMP file";
}

bool imageHeaderSize(const unsigned char* p, std::size_t n, long long& width, long long& height) {
  // -1 marks a size not found; the final test turns it, or a negative BMP width, into false.
  width = height = -1;
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n >= 24 && std::equal(kPng, kPng + 8, p) && be32(p + 12) == 0x49484452u /* IHDR */) {
    width = be32(p + 16);
    height = be32(p + 20);
  } else if (n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) {
    // The text is ignored on purpose: the dimensions are stored before they are judged, so an
    // oversized JPEG still reports its size.
    jpegProblem(p, n, &width, &height);
  } else if (n >= 10 && p[0] == 'G' && p[1] == 'I' && p[2] == 'F') {
    width = le16(p + 6);
    height = le16(p + 8);
  } else if (n >= 26 && p[0] == 'B' && p[1] == 'M') {
    width = le32s(p + 18);
    height = le32s(p + 22);
    if (height < 0) height = -height;
  }
  return width >= 0 && height >= 0;
}

bool imageFileSize(const std::filesystem::path& file, long long& width, long long& height) {
  width = height = -1;
  if (!assetFileProblem(file, kMaxImageFileBytes).empty()) return false;
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> head(65536);
  if (in) in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  // A file shorter than the buffer puts the stream in a failed state, and gcount then tells how
  // much of head is real.
  head.resize(in ? head.size() : static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return imageHeaderSize(head.data(), head.size(), width, height);
}

/// A folder, a pipe or a device in a picture's or a font's place is refused before it is opened
/// (a pipe would make the game wait); a missing file is left to the loader to report.
std::string fileKindProblem(const std::filesystem::path& file, long long maxBytes) {
  if (!assetExists(file)) return {};
  std::string p = assetFileProblem(file, static_cast<std::uintmax_t>(maxBytes));
  // The file can vanish between the two calls, so this answer also counts as missing. The
  // comparison depends on the exact wording of assetFileProblem.
  return p == "does not exist" ? std::string() : p;
}

std::string imageFileProblem(const std::filesystem::path& file) {
  if (std::string p = fileKindProblem(file, kMaxImageFileBytes); !p.empty()) return p;
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(file, ec);
  if (ec) return {};  // not a plain file: the decoder says what it is
  std::vector<unsigned char> head(65536);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return imageHeaderProblem(head.data(), head.size(), static_cast<long long>(bytes));
}

// Expects the whole font, since every table is checked against n.
std::string fontHeaderProblem(const unsigned char* p, std::size_t n) {
  if (static_cast<long long>(n) > kMaxFontFileBytes)
    return "is larger than " + std::to_string(kMaxFontFileBytes >> 20) + " MB";
  if (n < 12) return "is not a TrueType or OpenType font";
  const std::uint32_t version = be32(p);
  if (version == 0x74746366u /* ttcf */) return {};  // a collection: each font is checked when opened
  if (version != 0x00010000u && version != 0x4F54544Fu /* OTTO */ && version != 0x74727565u /* true */)
    return "is not a TrueType or OpenType font";
  const std::size_t tables = be16(p + 4);
  // The directory is 12 bytes plus 16 per table, so 20 tables need 332 bytes. This must hold
  // before the loop reads any record.
  if (tables == 0 || tables > 512 || 12 + 16 * tables > n) return "is a damaged font (its table directory)";
  for (std::size_t t = 0; t < tables; ++t) {
    const unsigned char* rec = p + 12 + 16 * t;
    // 64-bit sums cannot wrap: in 32 bits, offset 0xFFFFFFF0 plus length 0x20 would come out as
    // 0x10 and pass.
    const std::uint64_t offset = be32(rec + 8), length = be32(rec + 12);
    if (offset + length > n) return "is a damaged font (a table lies outside the file)";
  }
  return {};
}

std::string fontFileProblem(const std::filesystem::path& file) {
  if (std::string p = fileKindProblem(file, kMaxFontFileBytes); !p.empty()) return p;
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(file, ec);
  if (ec) return {};  // missing or not a file: the font loader says so
  // Must come before the buffer below, which is allocated at the file's size.
  if (static_cast<long long>(bytes) > kMaxFontFileBytes)
    return "is larger than " + std::to_string(kMaxFontFileBytes >> 20) + " MB";
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::vector<unsigned char> data(static_cast<std::size_t>(bytes));
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  data.resize(static_cast<std::size_t>(in.gcount()));
  return fontHeaderProblem(data.data(), data.size());
}

}  // namespace host
