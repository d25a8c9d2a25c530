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
#include "host/render/Material.h"
#include "host/render/Renderer.h"
#include "host/render/SoftwarePixels.h"
#include "host/render/TextField.h"

struct ImGuiContext;

namespace host {

class Input;

inline Uint8 byte(float v) { return static_cast<Uint8>(std::lround(clamp01(std::isnan(v) ? 0.0f : v) * 255.0f)); }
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

struct Texture {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
  bool opaque = false;   // every pixel fully opaque: copied without blending when untinted
  bool uniform = false;  // one colour throughout: drawn as a filled rectangle of `colour`
  Color colour;
  SDL_Surface* pixels = nullptr;  // software renderers: the picture, for its copies
  pixels::Coverage cover;         // software renderers, pictures not opaque: what of it shows
  SDL_Texture* mirrored[3] = {};  // software renderers: mirrored in x, in y, in both
  SDL_Surface* mirroredPixels[3] = {};
  pixels::Coverage mirroredCover[3];
  std::uint64_t scene = 0;  // the scene (Renderer::State::sceneSerial) that last looked it up
};

/// A part of a picture scaled once to the size it is drawn at (software renderers), so drawing
/// it each frame copies pixels one for one.
struct ScaledCopy {
  SDL_Texture* tex = nullptr;     // made when SDL draws it (not on the off-screen surface)
  SDL_Surface* pixels = nullptr;  // the copy itself
  pixels::Coverage cover;         // what of it shows, when not opaque
  bool opaque = false;
  /// Runs of rows that show something, top to bottom: fully opaque runs are copied without
  /// blending, rows where every pixel is clear are left out (a hill's empty sky above it).
  struct Rows {
    int y0, y1;
    bool opaque;
  };
  std::vector<Rows> rows;
  std::uint64_t lastUse = 0;
  std::size_t area = 0;
};

/// Colour and alpha of a draw, and blending only where a pixel can let the background through.
inline void prepareTexture(SDL_Texture* t, bool opaque, Color c, bool mayCopy) {
  const Uint8 alpha = byte(c.a);
  SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
  SDL_SetTextureAlphaMod(t, alpha);
  SDL_SetTextureBlendMode(t, mayCopy && opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

struct TextTexture {
  std::vector<Texture> lines;  // one per line of the text
  int width = 0, lineHeight = 0;
  std::uint64_t lastUse = 0;
};

/// Cuts a picture drawn at `dst` (screen pixels) from `src` (texture pixels) down to the part
/// that lies on a W x H screen, on whole texture pixels, keeping the picture where it was. False
/// when nothing of it shows.
bool clipToScreen(SDL_Rect& src, SDL_FRect& dst, int flip, float W, float H);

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

class Drawable;
class Sprite;
class Shape;
class TileMap;

/// One drawable of the world in the draw list kept between frames, with its pose as of its
/// entity's last move.
struct DrawItem {
  Drawable* d = nullptr;
  Sprite* sprite = nullptr;
  Shape* shape = nullptr;
  TileMap* tileMap = nullptr;
  std::size_t seq = 0;  // creation order, for ties
  std::uint64_t version = ~std::uint64_t{0};
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
  float z = 0;
  int order = 0;
  // Sprites: the picture, looked up again only when its name changes.
  std::string imageName;
  Texture* tex = nullptr;
  std::uint64_t textureGeneration = 0;
};

/// Widgets of one layer in drawing order: the scene's order, parents before their children.
/// The HUD layer holds every widget outside panels; the panel layer, drawn over it and over
/// the GUI, the panels and what they hold.
enum class WidgetLayer { Hud, Panels };
template <class F>
void forEachWidget(Game& game, WidgetLayer layer, F&& f) {
  game.forEachEntity([&](Entity& e) {
    LayoutRect* lr = e.findComponent<LayoutRect>();
    if (!lr || !lr->enabled() || !e.activeInHierarchy()) return;
    if (lr->inPanel() != (layer == WidgetLayer::Panels)) return;
    f(e, lr->screenRect());
  });
}
/// Both layers, the HUD's first: the order in which they are drawn. One walk over the
/// entities: the panels' widgets are held back until the HUD's are done, so f must leave the
/// widgets as they are (it only looks).
template <class F>
void forEachWidget(Game& game, F&& f) {
  struct Held {
    Entity* entity;
    LayoutRect* rect;
  };
  thread_local std::vector<Held> panels;
  const std::size_t from = panels.size();  // a nested walk keeps what the outer one holds
  game.forEachEntity([&](Entity& e) {
    LayoutRect* lr = e.findComponent<LayoutRect>();
    if (!lr || !lr->enabled() || !e.activeInHierarchy()) return;
    if (lr->inPanel())
      panels.push_back({&e, lr});
    else
      f(e, lr->screenRect());
  });
  for (std::size_t i = from; i < panels.size(); ++i) f(*panels[i].entity, panels[i].rect->screenRect());
  panels.resize(from);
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
  long long textureBytes = 0;                       // the decoded pictures held (4 bytes a pixel)
  std::uint64_t sceneSerial = 1;                    // bumped as each scene loads
  std::set<std::string, std::less<>> badImages;     // reported once
  std::set<std::string, std::less<>> placeholders;  // bad images that show the placeholder
  Texture placeholderTexture;
  std::map<std::pair<int, bool>, TTF_Font*> fonts;
  std::map<std::tuple<std::string, int, bool>, TextTexture> texts;
  bool fontReported = false;
  SDL_Texture* glow = nullptr;
  bool software = false;                           // drawing by the CPU (off-screen, or a window without a GPU)
  Uint32 screenFormat = SDL_PIXELFORMAT_ARGB8888;  // pictures are converted to it once, at load
  std::uint64_t textureGeneration = 1;             // bumped when the textures go (a new surface)
  std::vector<DrawItem> drawList;                  // far to near
  std::vector<Ref<Drawable>> drawMembers;          // who is in it, in creation order
  std::vector<Drawable*> drawNow;                  // scratch: who draws this frame
  std::map<std::tuple<const Texture*, int, int, int, int, int, int, int>, ScaledCopy> scaled;
  std::size_t scaledPixels = 0;  // held by the scaled copies
  std::uint64_t drawCount = 0;   // frames ended (drawn or not) and extra draws: paces blinking and text caching
  std::uint64_t framesDrawn = 0;
  bool drawNext = false;        // drawOnRequest: the coming frame is drawn
  bool lastFrameDrawn = false;  // the last ended frame is on the surface

  ImGuiContext* imgui = nullptr;
  bool guiReady = false;  // draw data of a finished GUI frame is available
  bool guiRan = false;    // the last frame opened a GUI frame (some component draws GUI)

  struct PointerEvent {
    enum Kind { Move, Press, Release } kind;
    Vec2 at;
    std::int64_t pointerId = 0;  // 0 the mouse, finger N+1 for touch finger N
  };
  std::deque<PointerEvent> pointerEvents;     // given by code (tests, on-screen controls)
  std::deque<PointerEvent> sdlPointerEvents;  // from SDL events, used when the game has no Input
  std::vector<std::string> clicks;
  Vec2 pointer{-1, -1};
  bool down = false;                         // the mouse (or the GUI's pointer) is held
  std::map<std::int64_t, Ref<Button>> held;  // the button each pointer holds down
  Ref<TextField> editing;
  Ref<Entity> focus;               // the widget keys and gamepads act on
  float insets[4] = {0, 0, 0, 0};  // safe area: left, top, right, bottom, screen pixels
  float pointPixels = 0;           // pixels per point given by the platform (0: as the window says)
  bool platformText = false;       // typed text comes whole from the platform's own text box
  bool focusShown = true;          // the ring is drawn while keys or a gamepad are in use
  int stickHeld = 0;               // the way the stick is pushed now (1 up, 2 down, 3 left, 4 right)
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
  /// Frees the pictures no drawing of the current scene has looked up; true when any went.
  bool releaseUnusedTextures();
  static void freeTexture(Texture& t);
  /// A 64-pixel magenta and grey check, drawn where a picture could not be used.
  Texture* placeholder();
  void makeGlow();
  /// The picture assets/sprites/NAME, loaded on first use; nullptr (reported once, naming
  /// `user`) when it cannot be loaded.
  Texture* texture(const std::string& name, const char* kind, const Entity& user);
  /// A mirrored copy of a picture (flip: SDL_FLIP_HORIZONTAL and/or SDL_FLIP_VERTICAL), made
  /// on first use; nullptr where the renderer mirrors by itself or the copy cannot be made.
  SDL_Texture* mirroredTexture(Texture& t, int flip);
  /// The part `src` of a picture scaled to w x h, made on first use and let go when unused for a
  /// while; nullptr where scaling is left to the renderer (a GPU, a copy too large to keep).
  ScaledCopy* scaledCopy(Texture& t, const SDL_Rect& src, int w, int h, int flip);
  void dropUnusedScaledCopies();
  /// Draws part `src` of a picture (mirrored by `flip`) over dst: from a scaled copy when there
  /// can be one, else as SDL scales it. `c` tints it.
  void drawPicture(Texture& t, SDL_Rect src, SDL_FRect dst, int flip, Color c);
  /// A nine-slice frame (see Image::slice) over dst.
  void drawSliced(Texture& t, float slice, float sliceScale, SDL_FRect dst, Color c);
  /// A rectangle of one colour, blended with the renderer's draw blend mode.
  void fill(const SDL_FRect& rect, Color c);
  /// The off-screen surface, for drawing on it straight (host/render/SoftwarePixels.h) with
  /// what SDL was handed before already on it; nullptr where drawing goes through SDL alone:
  /// a window, the plain drawing, a clip rectangle, a viewport or scale of SDL's own set.
  SDL_Surface* ownPixels();
  /// Draws part `part` of a picture (`from`, with what of it shows) scaled over `on` straight on
  /// the off-screen surface, the pixels SDL would draw for it; false where it is left to SDL.
  /// `oneForOneToo`: also when it is not scaled (a copy that SDL has never scaled).
  bool drawOwn(const SDL_Surface& from, const pixels::Coverage& cover, bool opaque, const SDL_Rect& part,
               const SDL_FRect& on, Color c, bool oneForOneToo);
  /// A line of text at `at`, tinted `c`, cut to `clip`, straight on the off-screen surface;
  /// false where it is left to SDL.
  bool drawOwnText(const Texture& line, const SDL_FRect& at, const SDL_Rect& clip, Color c);
  /// Whether SDL scaling `tex` samples the very pixels of `pixels`.
  bool textureScaledAsSurface(SDL_Texture* tex, const SDL_Surface& pixels) const;
  pixels::BlendRule blendRule = pixels::BlendRule::Unknown;  // SDL's one-for-one blend, learnt at start
  /// Learns the renderer's kind and pixel format (after it is made).
  void learnRenderer();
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
  /// Brings the draw list up to date: members, poses, and the order when a depth or order changed.
  void updateDrawList(Game& game);
  // RendererWidgets.cpp
  void drawWidgets(Game& game, WidgetLayer layer);
  std::vector<DrawnBox> drawnBoxes;  // the last drawn frame's widgets and GUI, in drawing order
  /// Hands the pointer's presses and releases of this frame, and scripted clicks, to widgets.
  void dispatchPointer(Game& game, bool guiWantsPointer);
  void slide(Game& game, std::int64_t pointerId, Vec2 at);
  // RendererFocus.cpp
  /// The widgets keys and gamepads can reach now, in drawing order.
  std::vector<Entity*> focusCandidates(Game& game);
  void setFocus(Game& game, Entity* e);
  void startEditing(Game& game, TextField& f);
  /// Moves the focus and clicks by this frame's keys and gamepad buttons.
  void navigate(Game& game, Input& in);
  void drawFocus();
  // RendererDebug.cpp
  void drawDebug(const std::vector<Camera*>& cameras, float W, float H);
};

}  // namespace host
