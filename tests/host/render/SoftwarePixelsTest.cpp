// The off-screen renderer's own pixel loops against SDL's software renderer drawing the same
// thing: every byte of the surface must come out the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/render/SoftwarePixels.h"

namespace {

using host::pixels::blendFill;
using host::pixels::BlendRule;
using host::pixels::Coverage;
using host::pixels::fillPlaceOf;
using host::pixels::learnBlendRule;
using host::pixels::placeOf;
using host::pixels::stretchBlend;
using host::pixels::stretchCopy;
using host::pixels::Tint;

/// An ARGB8888 surface of made-up pixels, each unlike its neighbours (so a pixel sampled from
/// the wrong place shows), alpha 255 when `opaque`, else any.
SDL_Surface* noise(int w, int h, std::uint32_t seed, bool opaque) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  std::uint32_t v = seed;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      v = v * 1664525u + 1013904223u;
      row[x] = opaque ? (v >> 8) | 0xFF000000u : v;
    }
  }
  return s;
}

std::vector<std::uint8_t> bytesOf(const SDL_Surface* s) {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    out.insert(out.end(), row, row + s->w * 4);
  }
  return out;
}

/// The first differing pixel, for the failure message.
std::string firstDifference(const SDL_Surface* a, const SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      std::uint32_t pa, pb;
      std::memcpy(&pa, static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch + x * 4, 4);
      std::memcpy(&pb, static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch + x * 4, 4);
      if (pa != pb)
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(pa) + " vs " +
               std::to_string(pb);
    }
  return "none";
}

struct Screens {
  SDL_Surface* bySdl;
  SDL_Surface* ours;
  SDL_Renderer* sdl;
  Screens(int w, int h)
      : bySdl(noise(w, h, 7, false)), ours(noise(w, h, 7, false)), sdl(SDL_CreateSoftwareRenderer(bySdl)) {}
  ~Screens() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(bySdl);
    SDL_FreeSurface(ours);
  }
};

}  // namespace

TEST(SoftwarePixels, AStretchedOpaquePictureIsTheOneSdlDraws) {
  // A backdrop enlarged past the screen on every side, and the other ways a picture is scaled;
  // tinted as SDL tints a picture it copies one for one (which a scaled one past the edges is).
  struct Case {
    SDL_Rect src;
    SDL_FRect dst;
    Tint tint = {};
  } cases[] = {
      {{0, 0, 48, 27}, {0, 0, 160, 90}},                           // whole screen, an odd factor
      {{10, 4, 30, 18}, {-7.6f, -5.9f, 180.4f, 108.3f}},           // past every edge (SDL scales a copy first)
      {{0, 0, 48, 27}, {-300, -200, 800, 500}},                    // far larger than the screen
      {{3, 3, 1, 1}, {20.5f, 10.2f, 33.9f, 17.0f}},                // one pixel made a block
      {{0, 0, 48, 27}, {12, 9, 23, 11}},                           // shrunk
      {{5, 2, 40, 20}, {100, 50, 120, 70}},                        // past the right and bottom edges
      {{0, 0, 48, 27}, {0, 0, 48, 270}},                           // taller only
      {{7, 1, 13, 25}, {-40, 30, 96.99f, 13}},                     // wider, shorter
      {{0, 0, 48, 27}, {-9, -4, 180, 100}, {255, 232, 200, 255}},  // a tinted backdrop past every edge
      {{0, 0, 48, 27}, {50, 40, 48, 27}, {90, 250, 10, 255}},      // tinted, one for one
  };
  SDL_Surface* picture = noise(48, 27, 99, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dst.x) + "," + std::to_string(c.dst.y) + " " + std::to_string(c.dst.w) + "x" +
                 std::to_string(c.dst.h));
    Screens screens(160, 90);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(screens.sdl, picture);
    ASSERT_NE(tex, nullptr);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, c.tint.r, c.tint.g, c.tint.b);
    ASSERT_EQ(SDL_RenderCopyF(screens.sdl, tex, &c.src, &c.dst), 0);
    SDL_RenderFlush(screens.sdl);
    ASSERT_TRUE(stretchCopy(*picture, c.src, *screens.ours, placeOf(c.dst), c.tint));
    EXPECT_TRUE(bytesOf(screens.bySdl) == bytesOf(screens.ours)) << firstDifference(screens.bySdl, screens.ours);
    SDL_DestroyTexture(tex);
  }
  // What it does not handle it leaves alone: another pixel format, an empty place.
  Screens screens(16, 16);
  SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ABGR8888);
  const auto before = bytesOf(screens.ours);
  EXPECT_FALSE(stretchCopy(*other, SDL_Rect{0, 0, 4, 4}, *screens.ours, SDL_Rect{0, 0, 8, 8}));
  EXPECT_FALSE(stretchCopy(*picture, SDL_Rect{0, 0, 4, 4}, *screens.ours, SDL_Rect{0, 0, 0, 8}));
  EXPECT_TRUE(bytesOf(screens.ours) == before);
  SDL_FreeSurface(other);
  SDL_FreeSurface(picture);
}

/// A picture like a hill: clear above a wavy edge, opaque below it, with a seam of translucent
/// pixels along the edge, a few scattered, and a translucent stripe across it.
SDL_Surface* hill(int w, int h) {
  SDL_Surface* s = noise(w, h, 5, false);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      const int edge = h / 3 + (x * 7 % 11) - 5;
      const std::uint32_t colour = row[x] & 0xFFFFFFu;
      if (y < edge - 1)
        row[x] = (x + y) % 13 == 0 ? colour | 0x30000000u : 0;
      else if (y <= edge || y == h - 4)
        row[x] = colour | (static_cast<std::uint32_t>(40 + (x * 37) % 200) << 24);
      else
        row[x] = colour | 0xFF000000u;
    }
  }
  return s;
}

TEST(SoftwarePixels, ABlendedPictureIsTheOneSdlDraws) {
  // SDL blends a picture copied one for one, and a scaled one that reaches past the surface
  // (scaled into a picture of its place, then blended on), by one of its blitters: the one it
  // picked on this machine is learnt, and each such draw must come out as SDL's; tinted ones too
  // (a tinted hill, a text's outline), and under a clip rectangle (a label's).
  const BlendRule rule = learnBlendRule();
  ASSERT_NE(rule, BlendRule::Unknown) << "SDL blends in a way not known here";
  struct Case {
    SDL_Rect src;
    SDL_FRect dst;
    Tint tint = {};
    SDL_Rect clip = {0, 0, 0, 0};  // none when empty
  } cases[] = {
      {{0, 0, 60, 30}, {10, 20, 60, 30}},                            // one for one, inside
      {{0, 0, 60, 30}, {-15.5f, 70.2f, 60, 30}},                     // one for one, past the left and bottom
      {{0, 0, 60, 30}, {-20, -10, 210, 105}},                        // enlarged past every edge
      {{4, 2, 50, 26}, {-3.3f, 40.7f, 170.2f, 60.9f}},               // a part, enlarged past the left and bottom
      {{0, 0, 60, 30}, {100, -20, 70, 200}},                         // stretched tall past the top and right
      {{0, 0, 60, 30}, {-10, 5, 41, 22}},                            // shrunk, past the left
      {{0, 0, 60, 30}, {30, 30, 60, 30}, {184, 200, 144, 255}},      // tinted
      {{0, 0, 60, 30}, {30, 30, 60, 30}, {20, 10, 40, 128}},         // tinted and faded
      {{0, 0, 60, 30}, {-30, -20, 230, 120}, {255, 232, 200, 255}},  // tinted, enlarged past every edge
      {{0, 0, 60, 30}, {12, 8, 60, 30}, {}, {20, 14, 30, 9}},        // under a clip rectangle
      {{0, 0, 60, 30}, {-4, 50, 60, 30}, {50, 25, 75, 200}, {0, 52, 40, 90}},  // tinted, clipped, past the edge
  };
  SDL_Surface* picture = hill(60, 30);
  Coverage cover = Coverage::of(*picture);
  EXPECT_TRUE(cover.translucent);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dst.x) + "," + std::to_string(c.dst.y) + " " + std::to_string(c.dst.w) + "x" +
                 std::to_string(c.dst.h));
    Screens screens(160, 90);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(screens.sdl, picture);
    ASSERT_NE(tex, nullptr);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(tex, c.tint.a);
    const bool clipped = c.clip.w > 0;
    if (clipped) SDL_RenderSetClipRect(screens.sdl, &c.clip);
    ASSERT_EQ(SDL_RenderCopyF(screens.sdl, tex, &c.src, &c.dst), 0);
    SDL_RenderFlush(screens.sdl);
    ASSERT_TRUE(
        stretchBlend(*picture, cover, c.src, *screens.ours, placeOf(c.dst), rule, c.tint, clipped ? &c.clip : nullptr));
    EXPECT_TRUE(bytesOf(screens.bySdl) == bytesOf(screens.ours)) << firstDifference(screens.bySdl, screens.ours);
    SDL_DestroyTexture(tex);
  }
  // A way of blending it does not know leaves a translucent picture to SDL, and so does a fade
  // without a tint (SDL has yet another way for that).
  Screens screens(16, 16);
  const auto before = bytesOf(screens.ours);
  EXPECT_FALSE(
      stretchBlend(*picture, cover, SDL_Rect{0, 0, 60, 30}, *screens.ours, SDL_Rect{0, 0, 60, 30}, BlendRule::Unknown));
  EXPECT_FALSE(stretchBlend(*picture, cover, SDL_Rect{0, 0, 60, 30}, *screens.ours, SDL_Rect{0, 0, 60, 30}, rule,
                            Tint{255, 255, 255, 100}));
  EXPECT_TRUE(bytesOf(screens.ours) == before);
  SDL_FreeSurface(picture);
}

TEST(SoftwarePixels, ABlendedFillIsTheOneSdlDraws) {
  struct Case {
    SDL_Color colour;
    SDL_FRect rect;
  } cases[] = {
      {{20, 30, 60, 140}, {0, 0, 160, 90}},          // the shade over a card
      {{255, 255, 255, 1}, {-10.5f, 3.7f, 50, 50}},  // barely there, past the left edge
      {{0, 0, 0, 128}, {150.2f, 80.9f, 40, 40}},     // past the right and bottom
      {{255, 0, 128, 254}, {5, 5, 0.4f, 0.2f}},      // a sliver still covers a pixel
      {{90, 200, 10, 255}, {30, 20, 61.8f, 33.3f}},  // opaque
      {{90, 200, 10, 0}, {0, 0, 160, 90}},           // clear: nothing changes
      {{1, 2, 3, 77}, {-5, -5, 2, 2}},               // off the surface
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.colour.a) + " at " + std::to_string(c.rect.x) + "," + std::to_string(c.rect.y));
    Screens screens(160, 90);
    SDL_SetRenderDrawBlendMode(screens.sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(screens.sdl, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
    ASSERT_EQ(SDL_RenderFillRectF(screens.sdl, &c.rect), 0);
    SDL_RenderFlush(screens.sdl);
    // A clip rectangle SDL left on the surface from an earlier draw does not cut the fill.
    SDL_Rect stale{40, 40, 8, 8};
    SDL_SetClipRect(screens.ours, &stale);
    ASSERT_TRUE(blendFill(*screens.ours, fillPlaceOf(c.rect), c.colour.r, c.colour.g, c.colour.b, c.colour.a));
    EXPECT_TRUE(bytesOf(screens.bySdl) == bytesOf(screens.ours)) << firstDifference(screens.bySdl, screens.ours);
  }
  SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
  EXPECT_FALSE(blendFill(*other, SDL_Rect{0, 0, 8, 8}, 1, 2, 3, 4));
  SDL_FreeSurface(other);
}
