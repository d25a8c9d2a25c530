#include "host/render/SoftwarePixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace host::pixels {

SDL_Rect placeOf(const SDL_FRect& dst) {
  return SDL_Rect{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
}

SDL_Rect fillPlaceOf(const SDL_FRect& rect) {
  return SDL_Rect{static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(static_cast<int>(rect.w), 1),
                  std::max(static_cast<int>(rect.h), 1)};
}

bool stretchCopy(const SDL_Surface& from, const SDL_Rect& src, SDL_Surface& to, const SDL_Rect& at) {
  if (!from.format || !to.format || !from.pixels || !to.pixels || from.format->format != to.format->format ||
      from.format->BytesPerPixel != 4 || SDL_MUSTLOCK(&from) || SDL_MUSTLOCK(&to))
    return false;
  // Steps are source sizes times 65536: sizes past 15 bits would not fit.
  constexpr int kLargest = 32767;
  if (src.w <= 0 || src.h <= 0 || at.w <= 0 || at.h <= 0 || src.w > kLargest || src.h > kLargest ||
      at.w > kLargest || at.h > kLargest)
    return false;
  if (src.x < 0 || src.y < 0 || src.x + src.w > from.w || src.y + src.h > from.h) return false;
  const Uint32 incx = static_cast<Uint32>((src.w << 16) / at.w);
  const Uint32 incy = static_cast<Uint32>((src.h << 16) / at.h);
  // The part of the place that lies on the surface, in the place's own pixels.
  const int tx0 = std::max(0, -at.x), tx1 = std::min(at.w, to.w - at.x);
  const int ty0 = std::max(0, -at.y), ty1 = std::min(at.h, to.h - at.y);
  if (tx0 >= tx1 || ty0 >= ty1) return true;
  const int n = tx1 - tx0;
  // The source column of each pixel of a row, worked out once for all rows.
  std::vector<Uint32> column(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) column[static_cast<std::size_t>(i)] = (incx / 2 + static_cast<Uint32>(tx0 + i) * incx) >> 16;
  const auto* base = static_cast<const Uint8*>(from.pixels) + src.y * from.pitch + src.x * 4;
  auto* target = static_cast<Uint8*>(to.pixels);
  const Uint32* previous = nullptr;
  Uint32 previousRow = 0;
  for (int ty = ty0; ty < ty1; ++ty) {
    const Uint32 row = (incy / 2 + static_cast<Uint32>(ty) * incy) >> 16;
    auto* out = reinterpret_cast<Uint32*>(target + (at.y + ty) * to.pitch) + (at.x + tx0);
    if (previous && row == previousRow) {
      std::memcpy(out, previous, static_cast<std::size_t>(n) * 4);  // an enlarged picture repeats its rows
    } else {
      const auto* in = reinterpret_cast<const Uint32*>(base + static_cast<int>(row) * from.pitch);
      for (int i = 0; i < n; ++i) out[i] = in[column[static_cast<std::size_t>(i)]];
    }
    previous = out;
    previousRow = row;
  }
  return true;
}

bool blendFill(SDL_Surface& to, const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  if (!to.format || !to.pixels || to.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(&to)) return false;
  SDL_Rect part;
  const SDL_Rect whole{0, 0, to.w, to.h};
  if (!SDL_IntersectRect(&rect, &whole, &part)) return true;
  if (a == 0) return true;  // every channel stays as it is
  // The colour is weighed by its opacity once; what each channel value becomes under it is the
  // same for every pixel, so it is worked out once for the 256 values.
  const unsigned keep = 255u - a;
  const unsigned add[4] = {(static_cast<unsigned>(b) * a) / 255, (static_cast<unsigned>(g) * a) / 255,
                           (static_cast<unsigned>(r) * a) / 255, a};
  Uint32 table[4][256];
  for (int c = 0; c < 4; ++c)
    for (unsigned v = 0; v < 256; ++v) table[c][v] = ((keep * v) / 255 + add[c]) << (8 * c);
  auto* target = static_cast<Uint8*>(to.pixels);
  for (int y = part.y; y < part.y + part.h; ++y) {
    auto* px = reinterpret_cast<Uint32*>(target + y * to.pitch) + part.x;
    if (keep == 0) {
      std::fill(px, px + part.w, table[3][0] | table[2][0] | table[1][0] | table[0][0]);
      continue;
    }
    for (int x = 0; x < part.w; ++x) {
      const Uint32 p = px[x];
      px[x] = table[3][p >> 24] | table[2][(p >> 16) & 255] | table[1][(p >> 8) & 255] | table[0][p & 255];
    }
  }
  return true;
}

}  // namespace host::pixels
