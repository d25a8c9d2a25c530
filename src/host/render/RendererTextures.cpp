// Pictures, fonts and text textures of the renderer, and the light glow.

#include <SDL_image.h>

#include <algorithm>

#include "host/core/Log.h"
#include "host/render/RendererState.h"

namespace host {

void Renderer::State::releaseTextures() {
  for (auto& [name, t] : textures)
    if (t.tex) SDL_DestroyTexture(t.tex);
  textures.clear();
  badImages.clear();
  for (auto& [key, t] : texts)
    for (auto& l : t.lines) SDL_DestroyTexture(l.tex);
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
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = d >= 1 ? 0 : (1 - d) * (1 - d);
      Uint32 v = static_cast<Uint32>(std::lround(a * 255));
      px[y * n + x] = (v << 24) | 0xFFFFFFu;
    }
  SDL_UpdateTexture(glow, nullptr, px.data(), n * 4);
  SDL_SetTextureBlendMode(glow, SDL_BLENDMODE_ADD);
}

const Texture* Renderer::State::texture(const std::string& name, const std::string& user) {
  if (auto it = textures.find(name); it != textures.end()) return &it->second;
  if (badImages.count(name)) return nullptr;
  auto path = assets / "sprites" / name;
  SDL_Surface* img = IMG_Load(path.string().c_str());
  if (!img) {
    badImages.insert(name);
    Log::error(user + ": image " + path.string() + " cannot be loaded (" + IMG_GetError() + ")");
    return nullptr;
  }
  Texture t;
  t.tex = SDL_CreateTextureFromSurface(sdl, img);
  t.w = img->w;
  t.h = img->h;
  SDL_FreeSurface(img);
  if (!t.tex) {
    badImages.insert(name);
    Log::error(user + ": image " + path.string() + " cannot be used (" + sdlError() + ")");
    return nullptr;
  }
  SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
  return &textures.emplace(name, t).first->second;
}

TTF_Font* Renderer::State::font(int size, bool bold) {
  size = std::clamp(size, 1, 512);
  auto key = std::make_pair(size, bold);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  auto path = assets / "fonts" / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  TTF_Font* f = TTF_OpenFont(path.string().c_str(), size);
  if (!f && !fontReported) {
    fontReported = true;
    Log::error("text: font " + path.string() + " cannot be opened (" + TTF_GetError() + "); labels stay blank");
  }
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
        SDL_FreeSurface(surf);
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
      for (auto& l : it->second.lines)
        if (l.tex) SDL_DestroyTexture(l.tex);
      it = texts.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace host
