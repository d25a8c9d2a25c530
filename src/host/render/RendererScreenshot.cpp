// Reading the last drawn frame back: single pixels (for tests) and PNG screenshots.

#include <SDL_image.h>

#include "host/core/Log.h"
#include "host/render/RendererState.h"

namespace host {

Color Renderer::pixel(int x, int y) const {
  Uint32 px = 0;
  SDL_Rect one{x, y, 1, 1};
  if (x < 0 || y < 0 || x >= screenWidth() || y >= screenHeight()) return Color::clear();
  if (SDL_RenderReadPixels(s_->sdl, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return Color::clear();
  return Color{((px >> 16) & 255) / 255.0f, ((px >> 8) & 255) / 255.0f, (px & 255) / 255.0f,
               ((px >> 24) & 255) / 255.0f};
}

bool Renderer::saveScreenshot(const std::string& path) {
  State& s = *s_;
  // A window's back buffer is undefined after presenting: draw the last frame again first. A
  // frame that was not drawn (drawOnRequest) is drawn now, as the game stands.
  if (s.lastGame && (s.window || !s.lastFrameDrawn)) {
    if (!s.window) --s.drawCount;  // it stands for the frame that was skipped
    draw(*s.lastGame);
    s.lastFrameDrawn = true;
  }
  int w = screenWidth(), h = screenHeight();
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) {
    Log::error("screenshot " + path + ": " + sdlError());
    return false;
  }
  bool ok = SDL_RenderReadPixels(s.sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  if (ok) {
    // The picture is opaque whatever the alpha of what was drawn last.
    auto* px = static_cast<Uint32*>(shot->pixels);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[y * (shot->pitch / 4) + x] |= 0xFF000000u;
  }
  if (!ok || IMG_SavePNG(shot, path.c_str()) != 0) {
    Log::error("screenshot " + path + ": cannot be written (" + (ok ? IMG_GetError() : sdlError()) + ")");
    SDL_FreeSurface(shot);
    return false;
  }
  SDL_FreeSurface(shot);
  return true;
}

}  // namespace host
