// Pictures, fonts and text textures of the renderer, and the light glow.

#include <SDL_image.h>

#include <algorithm>

#include "host/core/Log.h"
#include "host/render/AssetLimits.h"
#include "host/render/RendererState.h"
#include "host/render/SoftwarePixels.h"

namespace host {

void Renderer::State::learnRenderer() {
  SDL_RendererInfo info{};
  software = !sdl || SDL_GetRendererInfo(sdl, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  screenFormat = SDL_PIXELFORMAT_ARGB8888;
  if (surface)
    screenFormat = surface->format->format;
  else if (software && window)
    screenFormat = SDL_GetWindowPixelFormat(window);
  if (screenFormat == SDL_PIXELFORMAT_UNKNOWN || SDL_BYTESPERPIXEL(screenFormat) != 4)
    screenFormat = SDL_PIXELFORMAT_ARGB8888;
  blendRule = surface ? pixels::learnBlendRule() : pixels::BlendRule::Unknown;
}

void Renderer::State::freeTexture(Texture& t) {
  if (t.tex) SDL_DestroyTexture(t.tex);
  for (SDL_Texture* m : t.mirrored)
    if (m) SDL_DestroyTexture(m);
  for (SDL_Surface* m : t.mirroredPixels)
    if (m) SDL_FreeSurface(m);
  if (t.pixels) SDL_FreeSurface(t.pixels);
  t = Texture{};
}

bool Renderer::State::releaseUnusedTextures() {
  bool freed = false;
  for (auto it = textures.begin(); it != textures.end();) {
    if (it->second.scene == sceneSerial) {
      ++it;
      continue;
    }
    const Texture* gone = &it->second;
    for (auto c = scaled.begin(); c != scaled.end();) {
      if (std::get<0>(c->first) == gone) {
        scaledPixels -= c->second.area;
        if (c->second.tex) SDL_DestroyTexture(c->second.tex);
        if (c->second.pixels) SDL_FreeSurface(c->second.pixels);
        c = scaled.erase(c);
      } else {
        ++c;
      }
    }
    textureBytes -= 4ll * it->second.w * it->second.h;
    freeTexture(it->second);
    it = textures.erase(it);
    freed = true;
  }
  if (freed) ++textureGeneration;  // drawings that kept a picture look it up again
  return freed;
}

void Renderer::State::releaseTextures() {
  for (auto& [name, t] : textures) freeTexture(t);
  textures.clear();
  textureBytes = 0;
  ++textureGeneration;
  for (auto& [key, copy] : scaled) {
    if (copy.tex) SDL_DestroyTexture(copy.tex);
    if (copy.pixels) SDL_FreeSurface(copy.pixels);
  }
  scaled.clear();
  scaledPixels = 0;
  badImages.clear();
  placeholders.clear();
  if (placeholderTexture.tex) SDL_DestroyTexture(placeholderTexture.tex);
  placeholderTexture = Texture{};
  for (auto& [key, t] : texts)
    for (auto& l : t.lines) {
      if (l.tex) SDL_DestroyTexture(l.tex);
      if (l.pixels) SDL_FreeSurface(l.pixels);
    }
  texts.clear();
  if (glow) SDL_DestroyTexture(glow);
  glow = nullptr;
}

void Renderer::State::makeGlow() {
  // A radial falloff, brightest in the middle, added over the scene.
  const int n = 128;
  glow = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, n, n);
  if (!glow) return;
  std::vector<Uint32> px(n * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Pixel centres are mapped to -1..1, so the 128 columns lie evenly around the middle: column
      // 0 gives about -0.992 and column 127 about 0.992.
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      float d = std::sqrt(dx * dx + dy * dy);
      // Squaring makes the light fade softly to nothing at the rim, and the corners beyond it stay
      // clear. Halfway out, d = 0.5 gives 0.25, an alpha of 64.
      float a = d >= 1 ? 0 : (1 - d) * (1 - d);
      Uint32 v = static_cast<Uint32>(std::lround(a * 255));
      // The colour is white throughout and the falloff sits in the alpha, which additive blending
      // multiplies into what it adds.
      px[y * n + x] = (v << 24) | 0xFFFFFFu;
    }
  SDL_UpdateTexture(glow, nullptr, px.data(), n * 4);
  SDL_SetTextureBlendMode(glow, SDL_BLENDMODE_ADD);
}

// Where a picture could not be used, the level shows it.
Texture* Renderer::State::placeholder() {
  if (placeholderTexture.tex) return &placeholderTexture;
  constexpr int n = 64;
  SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, n, n);
  if (!t) return nullptr;
  std::vector<Uint32> px(n * n);
  // Squares are 8 pixels wide, magenta where the square indices add up to an odd number: (8, 0) is
  // magenta, (0, 0) and (8, 8) are grey.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) px[y * n + x] = ((x / 8 + y / 8) % 2) ? 0xFFFF00FFu : 0xFF404040u;
  SDL_UpdateTexture(t, nullptr, px.data(), n * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  placeholderTexture.tex = t;
  placeholderTexture.w = placeholderTexture.h = n;
  placeholderTexture.opaque = true;
  return &placeholderTexture;
}

namespace {

/// Whether every pixel of an ARGB8888 picture is opaque, and whether all are one colour.
void examine(SDL_Surface* argb, Texture& t) {
  const auto* row = static_cast<const Uint8*>(argb->pixels);
  // The first pixel is the one the others are compared with. An empty picture has none, and ends
  // up neither opaque nor uniform.
  const Uint32 first = argb->w > 0 && argb->h > 0 ? *reinterpret_cast<const Uint32*>(row) : 0;
  t.opaque = t.uniform = argb->w > 0 && argb->h > 0;
  // Scanning stops after the row in which both answers have become no, so most of a varied,
  // translucent picture is not read.
  for (int y = 0; y < argb->h && (t.opaque || t.uniform); ++y, row += argb->pitch) {
    const auto* px = reinterpret_cast<const Uint32*>(row);
    for (int x = 0; x < argb->w; ++x) {
      t.opaque = t.opaque && (px[x] >> 24) == 0xFF;
      t.uniform = t.uniform && px[x] == first;
    }
  }
  // Holds for the whole picture only when uniform is set; it keeps the alpha, since one colour
  // throughout may still be translucent.
  t.colour = Color{((first >> 16) & 255) / 255.0f, ((first >> 8) & 255) / 255.0f, (first & 255) / 255.0f,
                   ((first >> 24) & 255) / 255.0f};
}

/// The runs of rows of a picture: clear ones left out, opaque ones apart from the rest. Runs of
/// opaque rows too short to be worth a copy of their own go with their neighbours.
std::vector<ScaledCopy::Rows> rowRuns(SDL_Surface* argb) {
  enum Kind { Clear, Opaque, Mixed };
  std::vector<ScaledCopy::Rows> runs;
  std::vector<Kind> kinds;
  const auto* row = static_cast<const Uint8*>(argb->pixels);
  for (int y = 0; y < argb->h; ++y, row += argb->pitch) {
    const auto* px = reinterpret_cast<const Uint32*>(row);
    // The AND of a row has alpha 0xFF only if every pixel is opaque, the OR has alpha 0 only if
    // every pixel is clear. Alphas 0xFF and 0x80 give 0x80 and 0xFF, so that row is Mixed.
    Uint32 all = 0xFFFFFFFFu, any = 0;
    for (int x = 0; x < argb->w; ++x) {
      all &= px[x];
      any |= px[x];
    }
    kinds.push_back((any >> 24) == 0 ? Clear : (all >> 24) == 0xFF ? Opaque : Mixed);
  }
  constexpr int kShortest = 8;
  for (int y = 0; y < argb->h;) {
    int end = y;
    while (end < argb->h && kinds[end] == kinds[y]) ++end;
    const Kind k = kinds[y];
    if (k != Clear) {
      const bool opaque = k == Opaque && end - y >= kShortest;
      // Blended runs that touch are joined; a clear gap or an opaque run keeps them apart. With
      // rows 0-4 clear, 5-7 opaque, 8-19 mixed and 20-39 opaque, the three short opaque rows join
      // the mixed ones: {5, 20, blended} and {20, 40, opaque}.
      if (!runs.empty() && runs.back().y1 == y && !runs.back().opaque && !opaque)
        runs.back().y1 = end;
      else
        runs.push_back({y, end, opaque});
    }
    y = end;
  }
  return runs;
}

}  // namespace

Texture* Renderer::State::texture(const std::string& name, const char* kind, const Entity& user) {
  if (auto it = textures.find(name); it != textures.end()) {
    it->second.scene = sceneSerial;
    return &it->second;
  }
  if (badImages.count(name)) return placeholders.count(name) ? placeholder() : nullptr;
  auto who = [&] { return std::string(kind) + " on '" + user.name() + "'"; };
  auto path = assets / "sprites" / name;
  // A picture too large for the limits is never decoded; it shows the placeholder instead.
  if (std::string refused = imageFileProblem(path); !refused.empty()) {
    badImages.insert(name);
    placeholders.insert(name);
    Log::error(who() + ": image " + path.string() + " " + refused + "; a placeholder is drawn");
    return placeholder();
  }
  // Nor is one that would take the pictures held past the level's budget, once those no drawing
  // of this scene uses are let go.
  if (long long w = 0, h = 0; imageFileSize(path, w, h)) {
    const long long bytes = 4 * w * h;
    if (textureBytes + bytes > options.pictureBudget) releaseUnusedTextures();
    if (textureBytes + bytes > options.pictureBudget) {
      badImages.insert(name);
      placeholders.insert(name);
      Log::error(who() + ": image " + path.string() + " of " + std::to_string(w) + " x " + std::to_string(h) +
                 " pixels would take the scene's pictures past the " + std::to_string(options.pictureBudget >> 10) +
                 " KB they may decode to; a placeholder is drawn");
      return placeholder();
    }
  }
  SDL_Surface* img = IMG_Load(path.string().c_str());
  if (!img) {
    badImages.insert(name);
    Log::error(who() + ": image " + path.string() + " cannot be loaded (" + IMG_GetError() + ")");
    return nullptr;
  }
  if (options.plainDrawing) {
    Texture t;
    t.tex = SDL_CreateTextureFromSurface(sdl, img);
    t.w = img->w;
    t.h = img->h;
    SDL_FreeSurface(img);
    if (!t.tex) {
      badImages.insert(name);
      Log::error(who() + ": image " + path.string() + " cannot be used (" + sdlError() + ")");
      return nullptr;
    }
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    t.scene = sceneSerial;
    textureBytes += 4ll * t.w * t.h;
    return &textures.emplace(name, t).first->second;
  }
  // Once, at load: the picture in the screen's own pixel format, so that drawing copies pixels
  // instead of converting every one of them each frame; and what it needs to be drawn.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(img);
  Texture t;
  SDL_Surface* screen = argb;
  if (argb) {
    t.w = argb->w;
    t.h = argb->h;
    examine(argb, t);
    if (screenFormat != SDL_PIXELFORMAT_ARGB8888)
      if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(argb, screenFormat, 0)) {
        SDL_FreeSurface(argb);
        screen = converted;
      }
    t.tex = SDL_CreateTextureFromSurface(sdl, screen);
  }
  if (!t.tex) {
    if (screen) SDL_FreeSurface(screen);
    badImages.insert(name);
    Log::error(who() + ": image " + path.string() + " cannot be used (" + sdlError() + ")");
    return nullptr;
  }
  if (software) {
    t.pixels = screen;  // kept for its copies
    if (!t.opaque && screenFormat == SDL_PIXELFORMAT_ARGB8888) t.cover = pixels::Coverage::of(*screen);
  } else {
    SDL_FreeSurface(screen);
  }
  SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
  t.scene = sceneSerial;
  textureBytes += 4ll * t.w * t.h;
  return &textures.emplace(name, t).first->second;
}

namespace {

/// Mirrors a 32-bit surface in place.
void mirror(SDL_Surface* s, int flip) {
  auto* base = static_cast<Uint8*>(s->pixels);
  if (flip & SDL_FLIP_HORIZONTAL)
    for (int y = 0; y < s->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(base + y * s->pitch);
      std::reverse(row, row + s->w);
    }
  if (flip & SDL_FLIP_VERTICAL)
    for (int y = 0; y < s->h / 2; ++y)
      std::swap_ranges(base + y * s->pitch, base + y * s->pitch + s->w * 4, base + (s->h - 1 - y) * s->pitch);
}

}  // namespace

ScaledCopy* Renderer::State::scaledCopy(Texture& t, const SDL_Rect& src, int w, int h, int flip) {
  if (!t.pixels || w <= 0 || h <= 0 || src.w <= 0 || src.h <= 0 || SDL_BYTESPERPIXEL(t.pixels->format->format) != 4)
    return nullptr;
  auto key = std::make_tuple(static_cast<const Texture*>(&t), src.x, src.y, src.w, src.h, w, h, flip);
  if (auto it = scaled.find(key); it != scaled.end()) {
    it->second.lastUse = drawCount;
    return &it->second;
  }
  // Pictures far larger than the screen (a backdrop) stay as they are: SDL scales the part shown.
  const std::size_t area = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  const std::size_t screenArea = static_cast<std::size_t>(std::max(width(), 1)) * std::max(height(), 1);
  if (2 * area > 3 * screenArea || scaledPixels + area > 6 * screenArea) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, t.pixels->format->format);
  if (!out) return nullptr;
  SDL_BlendMode was;
  SDL_GetSurfaceBlendMode(t.pixels, &was);
  SDL_SetSurfaceBlendMode(t.pixels, SDL_BLENDMODE_NONE);
  SDL_Rect from = src;
  const bool ok = SDL_BlitScaled(t.pixels, &from, out, nullptr) == 0;
  SDL_SetSurfaceBlendMode(t.pixels, was);
  ScaledCopy copy;
  if (!ok) {
    SDL_FreeSurface(out);
    return nullptr;
  }
  {
    mirror(out, flip);
    Texture probe;
    if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(out, SDL_PIXELFORMAT_ARGB8888, 0)) {
      examine(argb, probe);
      copy.rows = rowRuns(argb);
      SDL_FreeSurface(argb);
    } else {
      copy.rows = {{0, h, false}};  // not looked into: drawn whole, blended
    }
    copy.opaque = probe.opaque;
    if (!copy.opaque && SDL_BYTESPERPIXEL(out->format->format) == 4 && out->format->format == SDL_PIXELFORMAT_ARGB8888)
      copy.cover = pixels::Coverage::of(*out);
  }
  if (surface) {
    copy.pixels = out;  // the off-screen surface draws it itself; SDL gets a texture of it if it must
  } else {
    copy.tex = SDL_CreateTextureFromSurface(sdl, out);
    SDL_FreeSurface(out);
    if (!copy.tex) return nullptr;
  }
  copy.lastUse = drawCount;
  copy.area = area;
  scaledPixels += area;
  return &scaled.emplace(key, copy).first->second;
}

void Renderer::State::dropUnusedScaledCopies() {
  // Copies not drawn for a second (a sprite that changed size, a scene left) are let go.
  for (auto it = scaled.begin(); it != scaled.end();) {
    if (drawCount - it->second.lastUse > 60) {
      scaledPixels -= it->second.area;
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      if (it->second.pixels) SDL_FreeSurface(it->second.pixels);
      it = scaled.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer::State::drawPicture(Texture& t, SDL_Rect src, SDL_FRect dst, int flip, Color c) {
  const float W = static_cast<float>(width()), H = static_cast<float>(height());
  if (software && t.pixels) {
    // The software renderer places a picture on whole pixels, cutting its size down.
    const int iw = std::max(static_cast<int>(dst.w), 1), ih = std::max(static_cast<int>(dst.h), 1);
    if (iw != src.w || ih != src.h)
      if (ScaledCopy* copy = scaledCopy(t, src, iw, ih, flip)) {
        const SDL_FRect whole{dst.x, dst.y, static_cast<float>(iw), static_cast<float>(ih)};
        if (copy->pixels && drawOwn(*copy->pixels, copy->cover, copy->opaque, SDL_Rect{0, 0, iw, ih}, whole, c, true))
          return;
        if (!copy->tex && copy->pixels) copy->tex = SDL_CreateTextureFromSurface(sdl, copy->pixels);
        if (!copy->tex) return;
        if (copy->opaque || (copy->rows.size() == 1 && copy->rows[0].y0 == 0 && copy->rows[0].y1 == ih)) {
          prepareTexture(copy->tex, copy->opaque, c, true);
          SDL_RenderCopyF(sdl, copy->tex, nullptr, &whole);
          return;
        }
        // Run by run, from the row the whole copy would start on (the renderer cuts a place to
        // whole pixels towards zero), so every pixel lands where it did.
        const int top = static_cast<int>(dst.y);
        for (const ScaledCopy::Rows& run : copy->rows) {
          if (top + run.y1 <= 0 || top + run.y0 >= height()) continue;
          prepareTexture(copy->tex, run.opaque, c, true);
          SDL_Rect part{0, run.y0, iw, run.y1 - run.y0};
          SDL_FRect at{dst.x, static_cast<float>(top + run.y0), static_cast<float>(iw), static_cast<float>(part.h)};
          SDL_RenderCopyF(sdl, copy->tex, &part, &at);
        }
        return;
      }
  }
  SDL_Texture* tex = t.tex;
  const SDL_Surface* from = t.pixels;
  const pixels::Coverage* cover = &t.cover;
  if (flip != SDL_FLIP_NONE && software)
    if (SDL_Texture* m = mirroredTexture(t, flip)) {
      // From the mirrored copy: the renderer copies rows instead of turning a picture.
      tex = m;
      from = t.mirroredPixels[flip - 1];
      cover = &t.mirroredCover[flip - 1];
      if (flip & SDL_FLIP_HORIZONTAL) src.x = t.w - src.x - src.w;
      if (flip & SDL_FLIP_VERTICAL) src.y = t.h - src.y - src.h;
      flip = SDL_FLIP_NONE;
    }
  prepareTexture(tex, t.opaque, c, true);
  // Only the part on screen, so a backdrop many screens wide costs no more than the pixels it
  // covers.
  SDL_Rect part = src;
  SDL_FRect on = dst;
  if (!clipToScreen(part, on, flip, W, H)) return;
  if (flip == SDL_FLIP_NONE && from && textureScaledAsSurface(tex, *from) &&
      drawOwn(*from, *cover, t.opaque, part, on, c, false))
    return;
  if (flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(sdl, tex, &part, &on);
  else
    SDL_RenderCopyExF(sdl, tex, &part, &on, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

bool Renderer::State::textureScaledAsSurface(SDL_Texture* tex, const SDL_Surface& pixels) const {
  // SDL samples the texture's own copy of the pixels: the same ones only in the same format,
  // and by nearest sampling only where nobody asked for smoothing.
  Uint32 format = 0;
  SDL_ScaleMode mode = SDL_ScaleModeLinear;
  return SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) == 0 && SDL_GetTextureScaleMode(tex, &mode) == 0 &&
         mode == SDL_ScaleModeNearest && format == pixels.format->format;
}

SDL_Surface* Renderer::State::ownPixels() {
  if (!software || !surface || options.plainDrawing || !options.ownPixelLoops || SDL_RenderIsClipEnabled(sdl))
    return nullptr;
  SDL_Rect viewport;
  SDL_RenderGetViewport(sdl, &viewport);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(sdl, &sx, &sy);
  if (viewport.x != 0 || viewport.y != 0 || viewport.w != surface->w || viewport.h != surface->h || sx != 1 || sy != 1)
    return nullptr;
  SDL_RenderFlush(sdl);  // whatever SDL holds back goes on first
  return surface;
}

bool Renderer::State::drawOwn(const SDL_Surface& from, const pixels::Coverage& cover, bool opaque, const SDL_Rect& part,
                              const SDL_FRect& on, Color c, bool oneForOneToo) {
  const pixels::Tint tint{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  const bool tinted = (tint.r & tint.g & tint.b) != 255;
  if (opaque && tint.a != 255) return false;  // SDL blends a faded opaque picture, another way
  const SDL_Rect at = pixels::placeOf(on);
  const bool oneForOne = at.w == part.w && at.h == part.h;
  if (oneForOne && !oneForOneToo) return false;  // SDL copies it one for one, as quickly
  const SDL_FRect screen{0, 0, static_cast<float>(width()), static_cast<float>(height())};
  if (!SDL_HasIntersectionF(&on, &screen)) return true;  // SDL would draw nothing either
  // A translucent or tinted picture scaled within the screen SDL tints or blends as it samples,
  // in another way of its own: that one is left to it.
  const bool pastEdges = at.x < 0 || at.y < 0 || at.x + at.w > width() || at.y + at.h > height();
  if ((!opaque || tinted) && !oneForOne && !pastEdges) return false;
  SDL_Surface* target = ownPixels();
  if (!target) return false;
  return opaque ? pixels::stretchCopy(from, part, *target, at, tint)
                : pixels::stretchBlend(from, cover, part, *target, at, blendRule, tint);
}

bool Renderer::State::drawOwnText(const Texture& line, const SDL_FRect& at, const SDL_Rect& clip, Color c) {
  // A line of text is copied one for one, under the label's clip rectangle.
  if (!line.pixels) return false;
  const SDL_FRect screen{0, 0, static_cast<float>(width()), static_cast<float>(height())};
  if (!SDL_HasIntersectionF(&at, &screen)) return true;
  SDL_Surface* target = ownPixels();
  if (!target) return false;
  const pixels::Tint tint{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  return pixels::stretchBlend(*line.pixels, line.cover, SDL_Rect{0, 0, line.w, line.h}, *target, pixels::placeOf(at),
                              blendRule, tint, &clip);
}

void Renderer::State::fill(const SDL_FRect& rect, Color c) {
  setDrawColor(sdl, c);
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(sdl, &mode);
  if (mode == SDL_BLENDMODE_BLEND)
    if (SDL_Surface* target = ownPixels()) {
      if (pixels::blendFill(*target, pixels::fillPlaceOf(rect), byte(c.r), byte(c.g), byte(c.b), byte(c.a))) return;
    }
  SDL_RenderFillRectF(sdl, &rect);
}

SDL_Texture* Renderer::State::mirroredTexture(Texture& t, int flip) {
  flip &= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
  if (flip == 0 || !t.pixels || SDL_BYTESPERPIXEL(t.pixels->format->format) != 4) return nullptr;
  SDL_Texture*& slot = t.mirrored[flip - 1];
  if (slot) return slot;
  SDL_Surface* src = t.pixels;
  SDL_Surface* m = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, src->format->format);
  if (!m) return nullptr;
  for (int y = 0; y < src->h; ++y) {
    const int sy = (flip & SDL_FLIP_VERTICAL) ? src->h - 1 - y : y;
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(m->pixels) + y * m->pitch);
    for (int x = 0; x < src->w; ++x) out[x] = in[(flip & SDL_FLIP_HORIZONTAL) ? src->w - 1 - x : x];
  }
  slot = SDL_CreateTextureFromSurface(sdl, m);
  if (slot && surface) {
    t.mirroredPixels[flip - 1] = m;  // the off-screen surface draws from it itself
    if (!t.opaque && m->format->format == SDL_PIXELFORMAT_ARGB8888)
      t.mirroredCover[flip - 1] = pixels::Coverage::of(*m);
  } else {
    SDL_FreeSurface(m);
  }
  return slot;
}

TTF_Font* Renderer::State::font(int size, bool bold) {
  // Clamped before the key is made, so sizes outside the range share one entry: 600 and 512 use
  // the same font.
  size = std::clamp(size, 1, 512);
  auto key = std::make_pair(size, bold);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  auto path = assets / "fonts" / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  const std::string refused = fontFileProblem(path);
  TTF_Font* f = refused.empty() ? TTF_OpenFont(path.string().c_str(), size) : nullptr;
  if (!f && !fontReported) {
    fontReported = true;
    Log::error("text: font " + path.string() + " " +
               (refused.empty() ? std::string("cannot be opened (") + TTF_GetError() + ")" : refused) +
               "; labels stay blank");
  }
  // A failure is stored as null too, so the file is not opened again for each label; the log gets
  // just the first failure of any size or weight.
  fonts[key] = f;
  return f;
}

const TextTexture* Renderer::State::text(const std::string& s, int size, bool bold) {
  auto key = std::make_tuple(s, size, bold);
  if (auto it = texts.find(key); it != texts.end()) {
    it->second.lastUse = drawCount;
    return &it->second;
  }
  TTF_Font* f = font(size, bold);
  if (!f) return nullptr;
  TextTexture t;
  t.lineHeight = TTF_FontLineSkip(f);
  t.lastUse = drawCount;
  size_t start = 0;
  while (start <= s.size()) {
    size_t nl = s.find('\n', start);
    std::string line = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    Texture lt;
    if (!line.empty())
      if (SDL_Surface* surf = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255})) {
        lt.tex = SDL_CreateTextureFromSurface(sdl, surf);
        lt.w = surf->w;
        lt.h = surf->h;
        if (surface && lt.tex && surf->format->format == SDL_PIXELFORMAT_ARGB8888 &&
            textureScaledAsSurface(lt.tex, *surf)) {
          lt.pixels = surf;  // the off-screen surface draws it itself
          lt.cover = pixels::Coverage::of(*surf);
        } else {
          SDL_FreeSurface(surf);
        }
        if (lt.tex) SDL_SetTextureBlendMode(lt.tex, SDL_BLENDMODE_BLEND);
      }
    t.width = std::max(t.width, lt.w);
    t.lines.push_back(lt);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return &texts.emplace(key, std::move(t)).first->second;
}

void Renderer::State::dropUnusedTexts() {
  // Texts not drawn for half a second (counters that changed, closed panels) are let go.
  for (auto it = texts.begin(); it != texts.end();) {
    if (drawCount - it->second.lastUse > 30) {
      for (auto& l : it->second.lines) {
        if (l.tex) SDL_DestroyTexture(l.tex);
        if (l.pixels) SDL_FreeSurface(l.pixels);
      }
      it = texts.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace host
