#include "host/render/SoftwarePixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The loops below are built twice on x86-64: for the baseline (SSE2) and for AVX2, the one the
// processor has being chosen when the program starts. Both do the same integer arithmetic, so
// they write the same bytes.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__) && !defined(__clang__)
#define SKOKAN_WIDE_LOOPS __attribute__((target_clones("avx2", "default")))
#else
#define SKOKAN_WIDE_LOOPS
#endif

namespace host::pixels {

Traffic& traffic() {
  thread_local Traffic t;
  return t;
}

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
  std::vector<Uint32> column;              // for tx0 .. tx1, from the source part's left edge
  bool oneForOne = false;
  bool rising = false;  // no column's step sum wraps past 32 bits: the columns never go back
  Uint32 rowOf(int ty) const { return (incy / 2 + static_cast<Uint32>(ty) * incy) >> 16; }
  /// The first of a row's pixels at or after `from` whose source column is at least x, as
  /// std::lower_bound over the columns finds it. Worked out from the step where the columns
  /// rise (then checked against them), instead of searched for.
  __attribute__((always_inline)) int firstSampling(Uint32 x, int from = 0) const {
    const auto n = static_cast<std::int64_t>(column.size());
    if (!rising) return static_cast<int>(std::lower_bound(column.begin() + from, column.end(), x) - column.begin());
    // Pixel tx samples column (incx / 2 + tx * incx) >> 16: the first at x or past it is the
    // first tx with tx * incx >= x * 65536 - incx / 2 (one for one, tx = x).
    const std::uint64_t target = static_cast<std::uint64_t>(x) << 16, half = incx / 2;
    const auto tx = oneForOne ? static_cast<std::int64_t>(x)
                              : static_cast<std::int64_t>(target > half ? (target - half + incx - 1) / incx : 0);
    std::int64_t i = std::clamp<std::int64_t>(tx - tx0, from, n);
    while (i > from && column[static_cast<std::size_t>(i - 1)] >= x) --i;
    while (i < n && column[static_cast<std::size_t>(i)] < x) ++i;
    return static_cast<int>(i);
  }
};

/// False when the draw is not one these loops handle; `empty` when nothing of it is on `to`.
bool plan(const SDL_Surface& from, const SDL_Rect& src, const SDL_Surface& to, const SDL_Rect& at, Stretch& p,
          bool& empty, const SDL_Rect* clip = nullptr) {
  if (!from.format || !to.format || !from.pixels || !to.pixels || from.format->format != to.format->format ||
      from.format->BytesPerPixel != 4 || SDL_MUSTLOCK(&from) || SDL_MUSTLOCK(&to))
    return false;
  // Steps are source sizes times 65536: sizes past 15 bits would not fit.
  constexpr int kLargest = 32767;
  if (src.w <= 0 || src.h <= 0 || at.w <= 0 || at.h <= 0 || src.w > kLargest || src.h > kLargest || at.w > kLargest ||
      at.h > kLargest)
    return false;
  if (src.x < 0 || src.y < 0 || src.x + src.w > from.w || src.y + src.h > from.h) return false;
  p.incx = static_cast<Uint32>((src.w << 16) / at.w);
  p.incy = static_cast<Uint32>((src.h << 16) / at.h);
  p.oneForOne = src.w == at.w && src.h == at.h;
  SDL_Rect bounds{0, 0, to.w, to.h};
  if (clip && !SDL_IntersectRect(clip, &bounds, &bounds)) bounds = SDL_Rect{0, 0, 0, 0};
  p.tx0 = std::max(0, bounds.x - at.x);
  p.tx1 = std::min(at.w, bounds.x + bounds.w - at.x);
  p.ty0 = std::max(0, bounds.y - at.y);
  p.ty1 = std::min(at.h, bounds.y + bounds.h - at.y);
  empty = p.tx0 >= p.tx1 || p.ty0 >= p.ty1;
  if (empty) return true;
  p.column.resize(static_cast<std::size_t>(p.tx1 - p.tx0));
  p.rising = static_cast<std::uint64_t>(p.incx) / 2 + static_cast<std::uint64_t>(p.tx1 - 1) * p.incx <
             (std::uint64_t{1} << 32);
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
  // shifted down on its own; alpha's own lane weighs the source by 255. Two lanes at a time in a
  // word (no lane can carry into the next: each sum stays below 256).
  const Uint32 rest = 255 - alpha;
  const Uint32 rb = ((((s & 0xff00ff) * alpha) >> 8) & 0xff00ff) + ((((d & 0xff00ff) * rest) >> 8) & 0xff00ff);
  const Uint32 ga = (((((s >> 8) & 0xff) * alpha) >> 8) | (((alpha * 255) >> 8) << 16)) +
                    (((((d >> 8) & 0xff00ff) * rest) >> 8) & 0xff00ff);
  return rb | (ga << 8);
}

/// blendPixel for the translucent pixels (alpha 1..254) of a run copied one for one, eight at a
/// time in the compiler's vectors; returns how many it did (a multiple of eight).
SKOKAN_WIDE_LOOPS int blendEight(const Uint32* in, Uint32* out, int n, BlendRule rule) {
  using Lanes = Uint32 __attribute__((vector_size(32)));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    Lanes s, d;
    std::memcpy(&s, in + i, sizeof s);
    std::memcpy(&d, out + i, sizeof d);
    const Lanes alpha = s >> 24;
    Lanes r;
    if (rule == BlendRule::PairedChannels) {
      const Lanes s1 = s & 0xff00ff, d1 = d & 0xff00ff;
      const Lanes rb = (d1 + ((s1 - d1) * alpha >> 8)) & 0xff00ff;
      const Lanes sg = s & 0xff00, dg = d & 0xff00;
      const Lanes g = (dg + ((sg - dg) * alpha >> 8)) & 0xff00;
      const Lanes a = alpha + ((d >> 24) * (alpha ^ 0xFF) >> 8);
      r = rb | g | (a << 24);
    } else {
      const Lanes rest = 255 - alpha;
      const Lanes rb = ((((s & 0xff00ff) * alpha) >> 8) & 0xff00ff) + ((((d & 0xff00ff) * rest) >> 8) & 0xff00ff);
      const Lanes ga = (((((s >> 8) & 0xff) * alpha) >> 8) | (((alpha * 255) >> 8) << 16)) +
                       (((((d >> 8) & 0xff00ff) * rest) >> 8) & 0xff00ff);
      r = rb | (ga << 8);
    }
    std::memcpy(out + i, &r, sizeof r);
  }
  return i;
}

/// SDL's tinted blend of a pixel over another: the source tinted (each channel times the tint's,
/// over 255, rounding down), weighed by its opacity, and the destination by what is left.
Uint32 tintedPixel(Uint32 s, Uint32 d, const Tint& t) {
  Uint32 sr = (((s >> 16) & 255) * t.r) / 255, sg = (((s >> 8) & 255) * t.g) / 255, sb = ((s & 255) * t.b) / 255;
  const Uint32 sa = ((s >> 24) * t.a) / 255;
  if (sa < 255) {
    sr = (sr * sa) / 255;
    sg = (sg * sa) / 255;
    sb = (sb * sa) / 255;
  }
  const Uint32 rest = 255 - sa;
  const Uint32 dr = sr + (rest * ((d >> 16) & 255)) / 255, dg = sg + (rest * ((d >> 8) & 255)) / 255,
               db = sb + (rest * (d & 255)) / 255, da = sa + (rest * (d >> 24)) / 255;
  return (da << 24) | (dr << 16) | (dg << 8) | db;
}

/// A colour tint for opaque pixels, each channel's 256 results worked out once.
struct TintTable {
  Uint32 r[256], g[256], b[256];
  explicit TintTable(const Tint& t) {
    for (Uint32 v = 0; v < 256; ++v) {
      r[v] = ((v * t.r) / 255) << 16;
      g[v] = ((v * t.g) / 255) << 8;
      b[v] = (v * t.b) / 255;
    }
  }
  Uint32 operator()(Uint32 s) const { return (s & 0xff000000u) | r[(s >> 16) & 255] | g[(s >> 8) & 255] | b[s & 255]; }
};

}  // namespace

SKOKAN_WIDE_LOOPS bool stretchCopy(const SDL_Surface& from, const SDL_Rect& src, SDL_Surface& to, const SDL_Rect& at,
                                   Tint tint) {
  const bool tinted = (tint.r & tint.g & tint.b) != 255;
  if (tinted && from.format && from.format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  Stretch p;
  bool empty = false;
  if (!plan(from, src, to, at, p, empty)) return false;
  if (empty) return true;
  const std::size_t n = p.column.size();
  const TintTable table(tint);
  const auto* base = static_cast<const Uint8*>(from.pixels) + src.y * from.pitch + src.x * 4;
  auto* target = static_cast<Uint8*>(to.pixels);
  const Uint32* previous = nullptr;
  Uint32 previousRow = 0;
  traffic().copied += static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(p.ty1 - p.ty0);
  for (int ty = p.ty0; ty < p.ty1; ++ty) {
    const Uint32 row = p.rowOf(ty);
    auto* out = reinterpret_cast<Uint32*>(target + (at.y + ty) * to.pitch) + (at.x + p.tx0);
    if (previous && row == previousRow) {
      std::memcpy(out, previous, n * 4);  // an enlarged picture repeats its rows
    } else if (tinted) {
      const auto* in = reinterpret_cast<const Uint32*>(base + static_cast<int>(row) * from.pitch);
      for (std::size_t i = 0; i < n; ++i) out[i] = table(in[p.column[i]]);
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
  // Every alpha over a spread of colours and backgrounds, blended one for one by SDL and by the
  // loops below with each known way: the way that writes the same bytes is SDL's.
  constexpr int kW = 254, kH = 16;
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  BlendRule found = BlendRule::Unknown;
  auto rowOf = [](SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
  };
  auto background = [&](SDL_Surface* s) {
    Uint32 v = 777;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) rowOf(s, y)[x] = v = v * 1664525u + 1013904223u;
  };
  if (src && bySdl && ours) {
    Uint32 v = 12345;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        v = v * 1664525u + 1013904223u;
        rowOf(src, y)[x] = (static_cast<Uint32>((x + 7 * y) % kW + 1) << 24) | (v >> 8);
      }
    background(bySdl);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    const Coverage cover = Coverage::of(*src);
    const SDL_Rect whole{0, 0, kW, kH};
    if (SDL_BlitSurface(src, nullptr, bySdl, nullptr) == 0)
      for (BlendRule rule : {BlendRule::WideLanes, BlendRule::PairedChannels}) {
        background(ours);
        bool same = stretchBlend(*src, cover, whole, *ours, whole, rule);
        for (int y = 0; y < kH && same; ++y) same = std::memcmp(rowOf(bySdl, y), rowOf(ours, y), kW * 4) == 0;
        if (same) {
          found = rule;
          break;
        }
      }
  }
  for (SDL_Surface* s : {src, bySdl, ours})
    if (s) SDL_FreeSurface(s);
  return found;
}

SKOKAN_WIDE_LOOPS bool stretchBlend(const SDL_Surface& from, const Coverage& cover, const SDL_Rect& src,
                                    SDL_Surface& to, const SDL_Rect& at, BlendRule rule, Tint tint,
                                    const SDL_Rect* clip) {
  if (from.format && from.format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  if (cover.rows.size() != static_cast<std::size_t>(from.h) + 1) return false;
  const bool tinted = (tint.r & tint.g & tint.b) != 255;
  if (!tinted && tint.a != 255) return false;  // SDL fades an untinted picture another way
  if (!tinted && cover.translucent && rule == BlendRule::Unknown) return false;
  Stretch p;
  bool empty = false;
  if (!plan(from, src, to, at, p, empty, clip)) return false;
  if (empty) return true;
  const Uint32* col = p.column.data();
  const TintTable table(tint);
  const bool tintedOpaqueCopies = tinted && tint.a == 255;  // an opaque pixel just takes the tint
  auto* target = static_cast<Uint8*>(to.pixels);
  const Uint32* previous = nullptr;
  Uint32 previousRow = 0;
  for (int ty = p.ty0; ty < p.ty1; ++ty) {
    const Uint32 row = p.rowOf(ty);
    const int sy = src.y + static_cast<int>(row);
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from.pixels) + sy * from.pitch) + src.x;
    auto* out = reinterpret_cast<Uint32*>(target + (at.y + ty) * to.pitch) + (at.x + p.tx0);
    const bool repeat = previous && row == previousRow;
    for (std::uint32_t r = cover.rows[static_cast<std::size_t>(sy)]; r < cover.rows[static_cast<std::size_t>(sy) + 1];
         ++r) {
      const Coverage::Run& run = cover.runs[r];
      // The run in the part's own columns, then the pixels on the surface that sample it.
      const int a = std::max(run.x0 - src.x, 0), b = std::min(run.x1 - src.x, src.w);
      if (a >= b) continue;
      const int i0 = p.firstSampling(static_cast<Uint32>(a));
      const int i1 = p.firstSampling(static_cast<Uint32>(b), i0);
      if (i0 >= i1) continue;
      const bool blends = tinted ? !(run.opaque && tintedOpaqueCopies) : !run.opaque;
      (blends ? traffic().blended : traffic().copied) += static_cast<std::uint64_t>(i1 - i0);
      if (tinted && !(run.opaque && tintedOpaqueCopies)) {
        for (int i = i0; i < i1; ++i) out[i] = tintedPixel(in[col[i]], out[i], tint);
      } else if (tinted) {
        if (repeat)
          std::memcpy(out + i0, previous + i0, static_cast<std::size_t>(i1 - i0) * 4);
        else
          for (int i = i0; i < i1; ++i) out[i] = table(in[col[i]]);
      } else if (run.opaque) {
        if (repeat)
          std::memcpy(out + i0, previous + i0, static_cast<std::size_t>(i1 - i0) * 4);
        else if (p.oneForOne)
          std::memcpy(out + i0, in + col[i0], static_cast<std::size_t>(i1 - i0) * 4);
        else
          for (int i = i0; i < i1; ++i) out[i] = in[col[i]];
      } else {
        int i = i0;
        if (p.oneForOne) i = blendEight(in + col[i0], out + i0, i1 - i0, rule) + i0;
        for (; i < i1; ++i) out[i] = blendPixel(in[col[i]], out[i], rule);
      }
    }
    previous = out;
    previousRow = row;
  }
  return true;
}

SKOKAN_WIDE_LOOPS bool blendFill(SDL_Surface& to, const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  if (!to.format || !to.pixels || to.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(&to)) return false;
  SDL_Rect part;
  const SDL_Rect whole{0, 0, to.w, to.h};
  if (!SDL_IntersectRect(&rect, &whole, &part)) return true;
  if (a == 0) return true;  // every channel stays as it is
  // The colour is weighed by its opacity once; each channel c then becomes c * keep / 255 plus
  // its part of the colour. Division by 255 rounding down is (x + 1 + (x >> 8)) >> 8 for every
  // product of two bytes, so two channels go side by side in one word's 16-bit halves (no half
  // can carry into the next: each stays below 65536, each sum below 256).
  const Uint32 keep = 255u - a;
  const Uint32 addRB = (((static_cast<Uint32>(r) * a) / 255) << 16) | ((static_cast<Uint32>(b) * a) / 255);
  const Uint32 addAG = (static_cast<Uint32>(a) << 16) | ((static_cast<Uint32>(g) * a) / 255);
  auto scaled = [keep](Uint32 pair) {
    const Uint32 x = pair * keep;
    return ((x + 0x00010001u + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
  };
  // Eight pixels at a time in the compiler's vectors (the same arithmetic in each lane).
  using Lanes = Uint32 __attribute__((vector_size(32)));
  auto* target = static_cast<Uint8*>(to.pixels);
  traffic().blended += static_cast<std::uint64_t>(part.w) * static_cast<std::uint64_t>(part.h);
  for (int y = part.y; y < part.y + part.h; ++y) {
    auto* px = reinterpret_cast<Uint32*>(target + y * to.pitch) + part.x;
    int x = 0;
    for (; x + 8 <= part.w; x += 8) {
      Lanes p;
      std::memcpy(&p, px + x, sizeof p);
      const Lanes rb = (p & 0x00ff00ffu) * keep, ag = ((p >> 8) & 0x00ff00ffu) * keep;
      p = ((((rb + 0x00010001u + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu) + addRB) |
          (((((ag + 0x00010001u + ((ag >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu) + addAG) << 8);
      std::memcpy(px + x, &p, sizeof p);
    }
    for (; x < part.w; ++x) {
      const Uint32 p = px[x];
      px[x] = (scaled(p & 0x00ff00ffu) + addRB) | ((scaled((p >> 8) & 0x00ff00ffu) + addAG) << 8);
    }
  }
  return true;
}

}  // namespace host::pixels
