#pragma once
// Limits on pictures and fonts, checked from their headers before anything is decoded, so a small
// file that claims a huge size cannot make the game take gigabytes (docs/host.md, "Asset limits").

#include <cstddef>
#include <filesystem>
#include <string>

namespace host {

/// Pictures: at most this many pixels a side, and this many pixels in all.
inline constexpr long long kMaxImageSide = 8192;
inline constexpr long long kMaxImagePixels = 64'000'000;
/// Picture and font files larger than these are refused unread.
inline constexpr long long kMaxImageFileBytes = 256ll << 20;
inline constexpr long long kMaxFontFileBytes = 64ll << 20;

/// Pictures of one level, decoded (4 bytes a pixel), in all: the tilesets a map names are summed
/// when it loads (a map past it is refused), and the renderer keeps no more than this decoded at
/// once (pictures no longer drawn are let go first; past it, a picture draws as the placeholder).
/// Every shipped picture together decodes to 16 MB.
inline constexpr long long kMaxLevelPictureBytes = 128ll << 20;

/// The size in pixels that a picture's first bytes give (PNG, JPEG, GIF or BMP); false when they
/// give none.
bool imageHeaderSize(const unsigned char* head, std::size_t size, long long& width, long long& height);
/// The same for a file (its first 64 KB).
bool imageFileSize(const std::filesystem::path& file, long long& width, long long& height);

/// What keeps the picture whose first bytes are `head` (the whole file is `fileSize` bytes) from
/// being decoded: its size beyond the limits, a format other than PNG, JPEG, GIF or BMP, or a
/// header too damaged to give a size. Empty when it may be decoded.
std::string imageHeaderProblem(const unsigned char* head, std::size_t size, long long fileSize);
/// The same for a file; empty also when the file cannot be opened (the decoder reports that).
std::string imageFileProblem(const std::filesystem::path& file);

/// What keeps a font file (TrueType or OpenType) from being opened: too large, not a font, or a
/// table directory that points outside the file. Empty when it may be opened.
std::string fontHeaderProblem(const unsigned char* data, std::size_t size);
std::string fontFileProblem(const std::filesystem::path& file);

}  // namespace host
