// Pictures and fonts are judged by their headers before anything decodes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "host/render/AssetLimits.h"

using host::fontHeaderProblem;
using host::imageHeaderProblem;

namespace {

using Bytes = std::vector<unsigned char>;

// Appends the highest byte first, the order font files use: 28 becomes 0, 0, 0, 28.
void put32(Bytes& b, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
}

// A negative fileSize stands for the real size of the bytes. Passing another value lets a test
// claim a huge file without allocating one.
std::string problem(const Bytes& b, long long fileSize = -1) {
  return imageHeaderProblem(b.data(), b.size(), fileSize < 0 ? static_cast<long long>(b.size()) : fileSize);
}

}  // namespace

// The builders below write little more than a header with the claimed size in it, so a verdict has
// to come from those few bytes and not from pixel data.
TEST(AssetLimits, PictureSizesComeFromTheHeader) {
  auto jpeg = [](int w, int h) {
    // SOI, an APP0 segment to step over, then a baseline frame header.
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 'J', 'F', 0xFF, 0xC0, 0x00, 0x0B, 8};
    // A JPEG frame header holds the height before the width, high byte first: 480 is written as
    // 0x01, 0xE0.
    b.push_back(static_cast<unsigned char>(h >> 8));
    b.push_back(static_cast<unsigned char>(h));
    b.push_back(static_cast<unsigned char>(w >> 8));
    b.push_back(static_cast<unsigned char>(w));
    // One colour component of three bytes completes the segment: 2 for the length, 1 for the
    // precision, 4 for the sizes, 1 for the count and 3 here make the 11 declared as 0x0B.
    b.insert(b.end(), {1, 1, 0x11, 0});
    return b;
  };
  auto gif = [](int w, int h) {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    // GIF puts the width first and the low byte first, so 300 is written as 0x2C, 0x01.
    b.insert(b.end(), {static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(h),
                       static_cast<unsigned char>(h >> 8), 0, 0, 0});
    return b;
  };
  auto bmp = [](std::int32_t w, std::int32_t h) {
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    for (int i = 0; i < 4; ++i) {
      // Width and height are signed and stored low byte first at offsets 18 and 22. The cast to
      // unsigned keeps the bit pattern, so -50 becomes CE FF FF FF, which marks a picture stored
      // from the top row down.
      b[18 + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(w) >> (8 * i));
      b[22 + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(h) >> (8 * i));
    }
    return b;
  };
  // The cases sit close to the limits: a side of 8192 passes and 8193 does not, while 8000 x 8100
  // has two allowed sides but 64.8 million pixels. The BMP with a height of -2000000000 has to be
  // judged by its magnitude, since as a plain number it is below any limit.
  struct Case {
    const char* what;
    Bytes bytes;
    const char* problem;  // "" when it may be decoded
  } cases[] = {
      {"small png", rendertest::pngClaiming(20, 10), ""},
      {"largest side", rendertest::pngClaiming(8192, 100), ""},
      {"png bomb", rendertest::pngClaiming(60000, 60000), "claims 60000 x 60000 pixels, more than 8192 a side"},
      {"one side too long", rendertest::pngClaiming(8193, 1), "more than 8192 a side"},
      {"too many pixels", rendertest::pngClaiming(8000, 8100), "more than 64 megapixels"},
      {"no pixels", rendertest::pngClaiming(0, 10), "claims 0 x 10 pixels"},
      {"width past 31 bits", rendertest::pngClaiming(0x80000000u, 1), "more than 8192 a side"},
      {"truncated png", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0}, "damaged PNG"},
      {"jpeg", jpeg(640, 480), ""},
      {"jpeg bomb", jpeg(65000, 65000), "more than 8192 a side"},
      {"jpeg without a frame", Bytes{0xFF, 0xD8, 0xFF, 0xD9, 0, 0}, "no frame size"},
      {"gif", gif(300, 200), ""},
      {"gif bomb", gif(65535, 65535), "more than 8192 a side"},
      {"bmp top-down", bmp(100, -50), ""},
      {"bmp bomb", bmp(100, -2000000000), "more than 8192 a side"},
      {"not a picture", Bytes{'h', 'e', 'l', 'l', 'o'}, "is not a PNG, JPEG, GIF or BMP file"},
      {"empty", Bytes{}, "is not a PNG, JPEG, GIF or BMP file"},
  };
  for (const Case& c : cases) {
    const std::string got = problem(c.bytes);
    // An accepted picture must give an empty answer exactly; a refused one need only contain the
    // phrase, so the rest of the wording may change.
    if (*c.problem == 0)
      EXPECT_EQ(got, "") << c.what;
    else
      EXPECT_NE(got.find(c.problem), std::string::npos) << c.what << ": " << got;
  }
  // The picture claims a harmless 20 x 10, so the stated file size of 300 MB is the one thing to
  // object to.
  EXPECT_NE(problem(rendertest::pngClaiming(20, 10), 300ll << 20).find("larger than 256 MB"), std::string::npos);
}

TEST(AssetLimits, FontsAreCheckedBeforeTheyAreOpened) {
  EXPECT_EQ(host::fontFileProblem(std::filesystem::path(SKOKAN_ASSETS_DIR) / "fonts" / "DejaVuSans.ttf"), "");
  // A 12-byte header with a table count of 1 in bytes 4 and 5, then the start of one 16-byte table
  // record. Together they take 28 bytes, which is why the table's offset is 28.
  Bytes directory = {0, 1, 0, 0, 0, 1, 0, 16, 0, 0, 0, 0, 'g', 'l', 'y', 'f', 0, 0, 0, 0};
  put32(directory, 28);  // offset
  put32(directory, 4);   // length: the table fits
  directory.insert(directory.end(), {1, 2, 3, 4});
  EXPECT_EQ(fontHeaderProblem(directory.data(), directory.size()), "");
  Bytes outside = directory;
  // Bytes 24 to 27 hold the length, so the table would now end at 28 + 200 = 228 in a file of 32
  // bytes.
  outside[27] = 200;  // the table's length now runs past the end
  EXPECT_NE(fontHeaderProblem(outside.data(), outside.size()).find("a table lies outside the file"), std::string::npos);
  Bytes tooMany = directory;
  // This is the high byte of the count, making it 0x7F01 or 32513 tables, whose records alone
  // would need 520208 bytes.
  tooMany[4] = 0x7F;  // thousands of tables in a few bytes
  EXPECT_NE(fontHeaderProblem(tooMany.data(), tooMany.size()).find("table directory"), std::string::npos);
  // Padded to 12 bytes, the length of a font header, so it is the opening bytes that give it away.
  const Bytes text = {'<', 'h', 't', 'm', 'l', '>', 0, 0, 0, 0, 0, 0};
  EXPECT_NE(fontHeaderProblem(text.data(), text.size()).find("not a TrueType or OpenType font"), std::string::npos);
}
