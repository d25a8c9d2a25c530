#pragma once
// The off-screen software renderer's own loops for the draws that cost it most: pictures scaled
// (a backdrop enlarged over the whole screen, hills), translucent pictures and a translucent
// one-colour shade. Each writes the very pixels SDL's software renderer writes for the same draw
// (same sampling, same arithmetic), only with less work: a source row is sampled once and
// repeated rows are copied; of a translucent picture only the pixels that show are visited,
// opaque runs copied whole and only the few in between blended; a shade's blend is looked up in
// tables instead of multiplying every channel of every pixel.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace host::pixels {

/// The pixels these loops wrote on this thread since it started, by kind: copied (straight,
/// scaled or tinted, each written once) and blended (translucent pixels and shades). For
/// benchmarks that weigh a drawn frame against the least such a frame could cost.
struct Traffic {
  std::uint64_t copied = 0, blended = 0;
};
Traffic& traffic();

/// Where SDL's software renderer puts a copy handed `dst`: its place and size cut to whole
/// pixels towards zero.
SDL_Rect placeOf(const SDL_FRect& dst);
/// Where it puts a filled rectangle handed `rect`: the same, but at least a pixel each way.
SDL_Rect fillPlaceOf(const SDL_FRect& rect);

/// Blends colour (r, g, b) with opacity `a` over `rect` of an ARGB8888 surface (cut to the
/// surface, whatever its clip rectangle), with SDL's arithmetic for a blended filled rectangle: each channel becomes
/// c * (255 - a) / 255 + colour * a / 255, alpha alike, every division rounding down. False
/// (nothing written) for other formats.
bool blendFill(SDL_Surface& to, const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a);

/// Which pixels of a picture show, row by row: runs of opaque pixels and runs of translucent
/// ones; the clear pixels between them are left out.
struct Coverage {
  struct Run {
    int x0, x1;
    bool opaque;
  };
  std::vector<Run> runs;            // row by row, left to right
  std::vector<std::uint32_t> rows;  // row y's runs are runs[rows[y]] .. runs[rows[y + 1]]
  bool translucent = false;         // some pixel is neither clear nor opaque
  /// Of an ARGB8888 picture.
  static Coverage of(const SDL_Surface& argb);
};

/// How SDL blends a translucent ARGB8888 pixel over another when it copies a picture one for one
/// (which of its blitters it picked for this machine), learnt once by letting it blend samples:
/// `Unknown` when it is neither known way.
enum class BlendRule { Unknown, PairedChannels, WideLanes };
BlendRule learnBlendRule();

/// A draw's tint: colour and opacity multiplied in, 255 each for none.
struct Tint {
  Uint8 r = 255, g = 255, b = 255, a = 255;
};

/// Copies part `src` of `from` onto `to`, scaled to `at` (which may reach past `to`'s edges:
/// only the part on it is written, whatever its clip rectangle), taking for each pixel the
/// nearest source pixel in 16.16 fixed-point steps from half a step in, as SDL's nearest scaling
/// does. No blending: for opaque pictures. A colour `tint` (its opacity is not looked at) is
/// multiplied in as SDL tints a picture it copies one for one (each channel times the tint's,
/// over 255, rounding down). Both surfaces 32 bits a pixel in one format (ARGB8888 when
/// tinted); `src` within `from`. False (nothing written) when the draw is not one this handles
/// (sizes beyond 15 bits, an empty place, other formats).
bool stretchCopy(const SDL_Surface& from, const SDL_Rect& src, SDL_Surface& to, const SDL_Rect& at, Tint tint = {});

/// Blends part `src` of `from` (ARGB8888, its coverage `cover`) onto `to` (ARGB8888) scaled to
/// `at` as SDL does it for a picture one for one or for a scaled picture that reaches past the
/// surface (nearest sampling into a picture of `at`'s size, then blended on): clear pixels stay;
/// untinted, opaque ones are copied and translucent ones blended by `rule`; tinted in colour,
/// each is tinted and blended with SDL's arithmetic for that (the same on every machine). Only
/// the part within `clip` (when given) is drawn, as SDL's clip rectangle cuts a copy. False
/// (nothing written) when the draw is not one this handles (see stretchCopy; faded but not
/// tinted in colour; `rule` unknown where it is needed).
bool stretchBlend(const SDL_Surface& from, const Coverage& cover, const SDL_Rect& src, SDL_Surface& to,
                  const SDL_Rect& at, BlendRule rule, Tint tint = {}, const SDL_Rect* clip = nullptr);

}  // namespace host::pixels
