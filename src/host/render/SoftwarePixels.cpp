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

namespace {

/// A scaled draw worked out: the source column of each pixel of a row on the surface, and the
/// source row of each row, in 16.16 steps from half a step in.
struct Stretch {
  Uint32 incx = 0, incy = 0;
  int tx0 = 0, tx1 = 0, ty0 = 0, ty1 = 0;  // the part of `at` on the surface, in its own pixels
  std::vector<Uint32> column;               // for tx0 .. tx1, from the source part's left edge
  bool oneForOne = false;
  Uint32 rowOf(int ty) const { return (incy / 2 + static_cast<Uint32>(ty) * incy) >> 16; }
};

/// False when the draw is not one these loops handle; `empty` when nothing of it is on `to`.
bool plan(const SDL_Surface& from, const SDL_Rect& src, const SDL_Surface& to, const SDL_Rect& at, Stretch& p,
          bool& empty) {
  if (!from.format || !to.format || !from.pixels || !to.pixels || from.format->format != to.format->format ||
      from.format->BytesPerPixel != 4 || SDL_MUSTLOCK(&from) || SDL_MUSTLOCK(&to))
    return false;
  // Steps are source sizes times 65536: sizes past 15 bits would not fit.
  constexpr int kLargest = 32767;
  if (src.w <= 0 || src.h <= 0 || at.w <= 0 || at.h <= 0 || src.w > kLargest || src.h > kLargest ||
      at.w > kLargest || at.h > kLargest)
    return false;
  if (src.x < 0 || src.y < 0 || src.x + src.w > from.w || src.y + src.h > from.h) return false;
  p.incx = static_cast<Uint32>((src.w << 16) / at.w);
  p.incy = static_cast<Uint32>((src.h << 16) / at.h);
  p.oneForOne = src.w == at.w && src.h == at.h;
  p.tx0 = std::max(0, -at.x);
  p.tx1 = std::min(at.w, to.w - at.x);
  p.ty0 = std::max(0, -at.y);
  p.ty1 = std::min(at.h, to.h - at.y);
  empty = p.tx0 >= p.tx1 || p.ty0 >= p.ty1;
  if (empty) return true;
  p.column.resize(static_cast<std::size_t>(p.tx1 - p.tx0));
  for (std::size_t i = 0; i < p.column.size(); ++i)
    p.column[i] = (p.incx / 2 + static_cast<Uint32>(p.tx0 + static_cast<int>(i)) * p.incx) >> 16;
  return true;
}

/// SDL's blend of a translucent pixel (alpha 1..254) over another, both ways it has for 32-bit
/// pictures of one layout.
Uint32 blendPixel(Uint32 s, Uint32 d, BlendRule rule) {
  const Uint32 alpha = s >> 24;
  if (rule == BlendRule::PairedChannels) {
    // Red and blue side by side in one word, then green; alpha on its own.
    Uint32 s1 = s & 0xff00ff, d1 = d & 0xff00ff;
    d1 = (d1 + ((s1 - d1) * alpha >> 8)) & 0xff00ff;
    const Uint32 sg = s & 0xff00;
    Uint32 dg = d & 0xff00;
    dg = (dg + ((sg - dg) * alpha >> 8)) & 0xff00;
    const Uint32 dalpha = alpha + ((d >> 24) * (alpha ^ 0xFF) >> 8);
    return d1 | dg | (dalpha << 24);
  }
  // Each channel in a 16-bit lane: source times alpha plus destination times the rest, each
  // shifted down on its own; alpha's own lane weighs the source by 255.
  Uint32 out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const Uint32 sc = (s >> shift) & 255, dc = (d >> shift) & 255;
    out |= std::min<Uint32>(((sc * alpha) & 0xFFFF) / 256 + ((dc * (255 - alpha)) & 0xFFFF) / 256, 255) << shift;
  }
  const Uint32 da = d >> 24;
  out |= std::min<Uint32>(((alpha * 255) & 0xFFFF) / 256 + ((da * (255 - alpha)) & 0xFFFF) / 256, 255) << 24;
  return out;
}

}  // namespace

bool stretchCopy(const SDL_Surface& from, const SDL_Rect& src, SDL_Surface& to, const SDL_Rect& at) {
  Stretch p;
  bool empty = false;
  if (!plan(from, src, to, at, p, empty)) return false;
  if (empty) return true;
  const std::size_t n = p.column.size();
  const auto* base = static_cast<const Uint8*>(from.pixels) + src.y * from.pitch + src.x * 4;
  auto* target = static_cast<Uint8*>(to.pixels);
  const Uint32* previous = nullptr;
  Uint32 previousRow = 0;
  for (int ty = p.ty0; ty < p.ty1; ++ty) {
    const Uint32 row = p.rowOf(ty);
    auto* out = reinterpret_cast<Uint32*>(target + (at.y + ty) * to.pitch) + (at.x + p.tx0);
    if (previous && row == previousRow) {
      std::memcpy(out, previous, n * 4);  // an enlarged picture repeats its rows
    } else if (p.oneForOne) {
      std::memcpy(out, base + static_cast<int>(row) * from.pitch + p.column[0] * 4, n * 4);
    } else {
      const auto* in = reinterpret_cast<const Uint32*>(base + static_cast<int>(row) * from.pitch);
      for (std::size_t i = 0; i < n; ++i) out[i] = in[p.column[i]];
    }
    previous = out;
    previousRow = row;
  }
  return true;
}

Coverage Coverage::of(const SDL_Surface& argb) {
  Coverage c;
  c.rows.reserve(static_cast<std::size_t>(argb.h) + 1);
  for (int y = 0; y < argb.h; ++y) {
    c.rows.push_back(static_cast<std::uint32_t>(c.runs.size()));
    const auto* px = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb.pixels) + y * argb.pitch);
    for (int x = 0; x < argb.w;) {
      const Uint32 a = px[x] >> 24;
      if (a == 0) {
        ++x;
        continue;
      }
      const bool opaque = a == 255;
      int end = x + 1;
      while (end < argb.w && (px[end] >> 24) != 0 && ((px[end] >> 24) == 255) == opaque) ++end;
      c.translucent = c.translucent || !opaque;
      c.runs.push_back({x, end, opaque});
      x = end;
    }
  }
  c.rows.push_back(static_cast<std::uint32_t>(c.runs.size()));
  return c;
}

BlendRule learnBlendRule() {
  // Every alpha over a spread of colours and backgrounds, blended by SDL one for one.
  constexpr int kW = 254, kH = 16;
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  BlendRule found = BlendRule::Unknown;
  if (src && dst) {
    std::vector<Uint32> s(kW * kH), d(kW * kH);
    Uint32 v = 12345;
    for (int i = 0; i < kW * kH; ++i) {
      v = v * 1664525u + 1013904223u;
      s[static_cast<std::size_t>(i)] = (static_cast<Uint32>(i % kW + 1) << 24) | (v >> 8);
      v = v * 1664525u + 1013904223u;
      d[static_cast<std::size_t>(i)] = v;
    }
    for (int y = 0; y < kH; ++y) {
      std::memcpy(static_cast<Uint8*>(src->pixels) + y * src->pitch, &s[static_cast<std::size_t>(y * kW)], kW * 4);
      std::memcpy(static_cast<Uint8*>(dst->pixels) + y * dst->pitch, &d[static_cast<std::size_t>(y * kW)], kW * 4);
    }
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    if (SDL_BlitSurface(src, nullptr, dst, nullptr) == 0)
      for (BlendRule rule : {BlendRule::WideLanes, BlendRule::PairedChannels}) {
        bool all = true;
        for (int y = 0; y < kH && all; ++y)
          for (int x = 0; x < kW && all; ++x) {
            const auto i = static_cast<std::size_t>(y * kW + x);
            Uint32 got;
            std::memcpy(&got, static_cast<Uint8*>(dst->pixels) + y * dst->pitch + x * 4, 4);
            all = got == blendPixel(s[i], d[i], rule);
          }
        if (all) {
          found = rule;
          break;
        }
      }
  }
  if (src) SDL_FreeSurface(src);
  if (dst) SDL_FreeSurface(dst);
  return found;
}

bool stretchBlend(const SDL_Surface& from, const Coverage& cover, const SDL_Rect& src, SDL_Surface& to,
                  const SDL_Rect& at, BlendRule rule) {
  if (from.format && from.format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  if (cover.rows.size() != static_cast<std::size_t>(from.h) + 1) return false;
  if (cover.translucent && rule == BlendRule::Unknown) return false;
  Stretch p;
  bool empty = false;
  if (!plan(from, src, to, at, p, empty)) return false;
  if (empty) return true;
  const auto n = static_cast<int>(p.column.size());
  const Uint32* col = p.column.data();
  auto* target = static_cast<Uint8*>(to.pixels);
  const Uint32* previous = nullptr;
  Uint32 previousRow = 0;
  for (int ty = p.ty0; ty < p.ty1; ++ty) {
    const Uint32 row = p.rowOf(ty);
    const int sy = src.y + static_cast<int>(row);
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from.pixels) + sy * from.pitch) + src.x;
    auto* out = reinterpret_cast<Uint32*>(target + (at.y + ty) * to.pitch) + (at.x + p.tx0);
    const bool repeat = previous && row == previousRow;
    for (std::uint32_t r = cover.rows[static_cast<std::size_t>(sy)]; r < cover.rows[static_cast<std::size_t>(sy) + 1]; ++r) {
      const Coverage::Run& run = cover.runs[r];
      // The run in the part's own columns, then the pixels on the surface that sample it.
      const int a = std::max(run.x0 - src.x, 0), b = std::min(run.x1 - src.x, src.w);
      if (a >= b) continue;
      const int i0 = static_cast<int>(std::lower_bound(col, col + n, static_cast<Uint32>(a)) - col);
      const int i1 = static_cast<int>(std::lower_bound(col + i0, col + n, static_cast<Uint32>(b)) - col);
      if (i0 >= i1) continue;
      if (run.opaque) {
        if (repeat)
          std::memcpy(out + i0, previous + i0, static_cast<std::size_t>(i1 - i0) * 4);
        else if (p.oneForOne)
          std::memcpy(out + i0, in + col[i0], static_cast<std::size_t>(i1 - i0) * 4);
        else
          for (int i = i0; i < i1; ++i) out[i] = in[col[i]];
      } else {
        for (int i = i0; i < i1; ++i) out[i] = blendPixel(in[col[i]], out[i], rule);
      }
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
