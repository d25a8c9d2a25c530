#pragma once
// The renderer's own state, shared by its files. Internal to host/render:
//   Renderer.cpp            the window or off-screen surface, events, the pointer, the frame
//   RendererTextures.cpp    pictures, fonts and text textures, the light glow
//   RendererWorld.cpp       what the cameras see: sprites, shapes, lights
//   RendererWidgets.cpp     widgets: drawing them, and the pointer and clicks on them
//   RendererGui.cpp         the immediate-mode GUI frame
//   RendererDebug.cpp       debug shapes
//   RendererScreenshot.cpp  reading the last frame back: pixels and screenshots

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "host/core/DebugDraw.h"
#include "host/core/Game.h"
#include "host/render/Button.h"
#include "host/render/Camera.h"
#include "host/render/FramePacer.h"
#include "host/render/LayoutRect.h"
#include "host/render/Renderer.h"
#include "host/render/TextField.h"

struct ImGuiContext;

namespace host {

struct Texture {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
};

struct TextTexture {
  std::vector<Texture> lines;  // one per line of the text
  int width = 0, lineHeight = 0;
  std::uint64_t lastUse = 0;
};

inline Uint8 byte(float v) {
  return static_cast<Uint8>(std::lround(clamp01(std::isnan(v) ? 0.0f : v) * 255.0f));
}
inline Color times(Color a, Color b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
inline SDL_Color sdlColor(Color c) { return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }
inline void setDrawColor(SDL_Renderer* r, Color c) {
  SDL_SetRenderDrawColor(r, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}
inline void fillRect(SDL_Renderer* r, const SDL_FRect& rect, Color c) {
  setDrawColor(r, c);
  SDL_RenderFillRectF(r, &rect);
}
inline std::string sdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown SDL error";
}

/// A camera's view of the world onto a w x h screen.
struct View {
  const Camera* cam;
  Vec3 eye;
  float w, h;
  /// Screen point and pixels per unit of a world point; false when the camera cannot see it.
  bool project(Vec3 p, Vec2& screen, float& ppu) const {
    ppu = cam->pixelsPerUnit(p.z - eye.z, static_cast<int>(h));
    if (ppu <= 0) return false;
    screen = Vec2(w * 0.5f + (p.x - eye.x) * ppu, h * 0.5f - (p.y - eye.y) * ppu);
    return true;
  }
};

/// Widgets in drawing order: the scene's order, parents before their children.
template <class F>
void forEachWidget(Game& game, F&& f) {
  game.forEachEntity([&](Entity& e) {
    if (!e.activeInHierarchy()) return;
    LayoutRect* lr = e.findComponent<LayoutRect>();
    if (!lr || !lr->enabled()) return;
    f(e, lr->screenRect());
  });
}

struct Renderer::State {
  using Clock = std::chrono::steady_clock;

  std::filesystem::path assets;
  std::string projectFile;
  RendererOptions options;
  std::string title = "Skokan";
  bool vsync = true;
  bool videoInit = false;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  int targetFps = 0;
  FramePacer pacer;

  std::map<std::string, Texture, std::less<>> textures;
  std::set<std::string, std::less<>> badImages;  // reported once
  std::map<std::pair<int, bool>, TTF_Font*> fonts;
  std::map<std::tuple<std::string, int, bool>, TextTexture> texts;
  bool fontReported = false;
  SDL_Texture* glow = nullptr;
  std::uint64_t drawCount = 0;    // frames ended (drawn or not) and extra draws: paces blinking and text caching
  std::uint64_t framesDrawn = 0;
  bool drawNext = false;          // drawOnRequest: the coming frame is drawn
  bool lastFrameDrawn = false;    // the last ended frame is on the surface

  ImGuiContext* imgui = nullptr;
  bool guiReady = false;  // draw data of a finished GUI frame is available

  struct PointerEvent {
    enum Kind { Move, Press, Release } kind;
    Vec2 at;
  };
  std::deque<PointerEvent> pointerEvents;     // given by code (tests, on-screen controls)
  std::deque<PointerEvent> sdlPointerEvents;  // from SDL events, used when the game has no Input
  std::vector<std::string> clicks;
  Vec2 pointer{-1, -1};
  bool down = false;
  Ref<Button> held;
  Ref<TextField> editing;
  Game* lastGame = nullptr;
  std::optional<std::pair<int, int>> pendingSize;
  std::vector<DebugShape> lastShapes;  // the debug shapes of the last frame

  int width() const {
    int w = 0, h = 0;
    if (sdl) SDL_GetRendererOutputSize(sdl, &w, &h);
    return w;
  }
  int height() const {
    int w = 0, h = 0;
    if (sdl) SDL_GetRendererOutputSize(sdl, &w, &h);
    return h;
  }

  // RendererTextures.cpp
  void releaseTextures();
  void makeGlow();
  /// The picture assets/sprites/NAME, loaded on first use; nullptr (reported once, naming
  /// `user`) when it cannot be loaded.
  const Texture* texture(const std::string& name, const std::string& user);
  TTF_Font* font(int size, bool bold);
  const TextTexture* text(const std::string& s, int size, bool bold);
  void dropUnusedTexts();

  // RendererGui.cpp
  void initGui();
  void shutdownGui();
  void drawGui();

  // Renderer.cpp
  void resizeOffscreen(int w, int h);
  void createOffscreen(int w, int h);

  // RendererWorld.cpp: sprites, shapes and light glows, far to near, for each camera.
  void drawWorld(Game& game, const std::vector<Camera*>& cameras, float W, float H);
  // RendererWidgets.cpp
  void drawWidgets(Game& game);
  /// Hands the pointer's presses and releases of this frame, and scripted clicks, to widgets.
  void dispatchPointer(Game& game, bool guiWantsPointer);
  // RendererDebug.cpp
  void drawDebug(const std::vector<Camera*>& cameras, float W, float H);
};

}  // namespace host
