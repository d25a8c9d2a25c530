#pragma once
// The off-screen software renderer's own loops for the two draws that cost it most: a backdrop
// enlarged over the whole screen, and a translucent one-colour shade. Each writes the very pixels
// SDL's software renderer writes for the same draw (same sampling, same arithmetic), only with
// less work: a source row is sampled once and repeated rows are copied, a blend looks its
// results up in tables instead of multiplying every channel of every pixel.

#include <SDL.h>

namespace host::pixels {

/// Where SDL's software renderer puts a copy handed `dst`: its place and size cut to whole
/// pixels towards zero.
SDL_Rect placeOf(const SDL_FRect& dst);
/// Where it puts a filled rectangle handed `rect`: the same, but at least a pixel each way.
SDL_Rect fillPlaceOf(const SDL_FRect& rect);

/// Copies part `src` of `from` onto `to`, scaled to `at` (which may reach past `to`'s edges:
/// only the part on it is written, whatever its clip rectangle), taking for each pixel the nearest source pixel in 16.16
/// fixed-point steps from half a step in, as SDL's nearest scaling does. No blending: for
/// opaque pictures. Both surfaces 32 bits a pixel in one format; `src` within `from`. False
/// (nothing written) when the draw is not one this handles (sizes beyond 16 bits, an empty
/// place, other formats).
bool stretchCopy(const SDL_Surface& from, const SDL_Rect& src, SDL_Surface& to, const SDL_Rect& at);

/// Blends colour (r, g, b) with opacity `a` over `rect` of an ARGB8888 surface (cut to the
/// surface, whatever its clip rectangle), with SDL's arithmetic for a blended filled rectangle: each channel becomes
/// c * (255 - a) / 255 + colour * a / 255, alpha alike, every division rounding down. False
/// (nothing written) for other formats.
bool blendFill(SDL_Surface& to, const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a);

}  // namespace host::pixels
