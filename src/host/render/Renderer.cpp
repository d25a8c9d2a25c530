#include "host/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "host/core/DebugDraw.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/input/Input.h"
#include "host/render/Button.h"
#include "host/render/Camera.h"
#include "host/render/FramePacer.h"
#include "host/render/GuiState.h"
#include "host/render/Image.h"
#include "host/render/LayoutRect.h"
#include "host/render/Light.h"
#include "host/render/Shape.h"
#include "host/render/Sprite.h"
#include "host/render/TextField.h"
#include "host/render/TextLabel.h"
#include "host/render/TileMap.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

struct Texture {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
};

struct TextTexture {
  std::vector<Texture> lines;  // one per line of the text
  int width = 0, lineHeight = 0;
  std::uint64_t lastUse = 0;
};

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(clamp01(std::isnan(v) ? 0.0f : v) * 255.0f)); }
Color times(Color a, Color b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
SDL_Color sdlColor(Color c) { return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

void setDrawColor(SDL_Renderer* r, Color c) { SDL_SetRenderDrawColor(r, byte(c.r), byte(c.g), byte(c.b), byte(c.a)); }

void fillRect(SDL_Renderer* r, const SDL_FRect& rect, Color c) {
  setDrawColor(r, c);
  SDL_RenderFillRectF(r, &rect);
}

std::string sdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown SDL error";
}

int readInt(const Json& section, const char* key, int fallback, const std::string& file, int lo, int hi) {
  if (!section.contains(key)) return fallback;
  const Json& v = section[key];
  if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi)
    throw std::runtime_error(file + ": window." + key + ": expected a whole number from " + std::to_string(lo) +
                             " to " + std::to_string(hi) + ", got " + v.dump());
  return v.get<int>();
}

}  // namespace

struct Renderer::State {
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
  std::uint64_t drawCount = 0;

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

  void releaseTextures() {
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

  void makeGlow() {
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

  const Texture* texture(const std::string& name, const std::string& user) {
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

  TTF_Font* font(int size, bool bold) {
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

  const TextTexture* text(const std::string& s, int size, bool bold) {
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

  void dropUnusedTexts() {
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

  void initGui() {
    IMGUI_CHECKVERSION();
    imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    auto path = assets / "fonts" / "DejaVuSans.ttf";
    ImFont* f = nullptr;
    // The GUI's font loader trusts its file; SDL_ttf checks it first, so a damaged font is
    // reported instead of stopping the game.
    if (TTF_Font* probe = TTF_OpenFont(path.string().c_str(), 16)) {
      TTF_CloseFont(probe);
      f = io.Fonts->AddFontFromFileTTF(path.string().c_str(), 16.0f);
    }
    if (!f) {
      Log::warning("gui: font " + path.string() + " cannot be used; the GUI uses its built-in font");
      f = io.Fonts->AddFontDefault();
    }
    gui::detail::frame().font = nullptr;  // set while a GUI frame is open
    ImGui::StyleColorsDark();
    if (window) ImGui_ImplSDL2_InitForSDLRenderer(window);
    ImGui_ImplSDLRenderer_Init(sdl);
  }

  void shutdownGui() {
    if (!imgui) return;
    ImGui::SetCurrentContext(imgui);
    ImGui_ImplSDLRenderer_Shutdown();
    if (window) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(imgui);
    imgui = nullptr;
    gui::detail::frame() = gui::detail::FrameState{};
  }

  /// The software renderer draws into one surface: a new size needs a new surface and renderer,
  /// and the textures (the GUI's font atlas among them) belong to the old one.
  void resizeOffscreen(int w, int h) {
    int oldW = width(), oldH = height();
    ImGui::SetCurrentContext(imgui);
    ImGui_ImplSDLRenderer_Shutdown();
    releaseTextures();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    sdl = nullptr;
    surface = nullptr;
    try {
      createOffscreen(w, h);
    } catch (const std::exception& e) {
      Log::error(std::string("screen size: ") + e.what() + "; keeping " + std::to_string(oldW) + "x" +
                 std::to_string(oldH));
      if (surface) SDL_FreeSurface(surface);
      surface = nullptr;
      createOffscreen(oldW, oldH);
    }
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    makeGlow();
    ImGui_ImplSDLRenderer_Init(sdl);
  }

  void createOffscreen(int w, int h) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
      throw std::runtime_error("off-screen surface " + std::to_string(w) + "x" + std::to_string(h) +
                               " cannot be made: " + sdlError());
    sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) throw std::runtime_error("software renderer cannot start: " + sdlError());
  }
};

Renderer::Renderer(const Project& project, RendererOptions options) : s_(std::make_unique<State>()) {
  State& s = *s_;
  s.assets = project.assets;
  s.projectFile = (project.assets / "project.json").string();
  s.options = options;
  const Json& w = project.section("window");
  if (!w.is_object()) throw std::runtime_error(s.projectFile + ": window: expected an object");
  int width = options.width > 0 ? options.width : readInt(w, "width", 960, s.projectFile, 64, 8192);
  int height = options.height > 0 ? options.height : readInt(w, "height", 540, s.projectFile, 64, 8192);
  s.targetFps = readInt(w, "targetFrameRate", 60, s.projectFile, -1, 10000);
  if (w.contains("title")) {
    if (!w["title"].is_string()) throw std::runtime_error(s.projectFile + ": window.title: expected a string");
    s.title = w["title"].get<std::string>();
  }
  if (w.contains("vsync")) {
    if (!w["vsync"].is_boolean()) throw std::runtime_error(s.projectFile + ": window.vsync: expected true or false");
    s.vsync = w["vsync"].get<bool>();
  }
  bool fullscreen = options.fullscreen;
  if (!fullscreen && w.contains("fullscreen")) {
    if (!w["fullscreen"].is_boolean())
      throw std::runtime_error(s.projectFile + ": window.fullscreen: expected true or false");
    fullscreen = w["fullscreen"].get<bool>();
  }

  if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("text cannot start: ") + TTF_GetError());
  IMG_Init(IMG_INIT_PNG);

  if (options.headless) {
    s.createOffscreen(width, height);
  } else {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error("no video device: " + sdlError());
    s.videoInit = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!s.window) throw std::runtime_error("the window cannot open: " + sdlError());
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (s.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    s.sdl = SDL_CreateRenderer(s.window, -1, rflags);
    if (!s.sdl) s.sdl = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.sdl) throw std::runtime_error("no renderer for the window: " + sdlError());
  }
  SDL_SetRenderDrawBlendMode(s.sdl, SDL_BLENDMODE_BLEND);
  s.makeGlow();
  s.initGui();
  if (options.debugDraw) DebugDraw::setEnabled(true);
}

Renderer::~Renderer() {
  State& s = *s_;
  s.shutdownGui();
  s.releaseTextures();
  for (auto& [k, f] : s.fonts)
    if (f) TTF_CloseFont(f);
  if (s.sdl) SDL_DestroyRenderer(s.sdl);
  if (s.surface) SDL_FreeSurface(s.surface);
  if (s.window) SDL_DestroyWindow(s.window);
  if (s.videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Renderer::screenWidth() const { return s_->width(); }
int Renderer::screenHeight() const { return s_->height(); }
void Renderer::setTargetFrameRate(int fps) { s_->targetFps = fps; }
int Renderer::targetFrameRate() const { return s_->targetFps; }
bool Renderer::headless() const { return s_->window == nullptr; }
SDL_Renderer* Renderer::sdlRenderer() const { return s_->sdl; }

bool Renderer::fullscreen() const {
  return s_->window && (SDL_GetWindowFlags(s_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Renderer::setFullscreen(bool on) {
  if (s_->window) SDL_SetWindowFullscreen(s_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Renderer::setScreenSize(int width, int height) {
  State& s = *s_;
  width = std::clamp(width, 1, 8192);
  height = std::clamp(height, 1, 8192);
  if (s.window) {
    SDL_SetWindowSize(s.window, width, height);
    return;
  }
  // The GUI of this frame still refers to the current surface's textures: a change asked for
  // during the GUI pass waits for the next frame.
  if (gui::detail::frame().open) {
    s.pendingSize = {width, height};
    return;
  }
  s.resizeOffscreen(width, height);
}

// --- events and pointer --------------------------------------------------------------------

void Renderer::pointerMoved(Vec2 p) { s_->pointerEvents.push_back({State::PointerEvent::Move, p}); }
void Renderer::pointerPressed(Vec2 p) { s_->pointerEvents.push_back({State::PointerEvent::Press, p}); }
void Renderer::pointerReleased(Vec2 p) { s_->pointerEvents.push_back({State::PointerEvent::Release, p}); }

Vec2 Renderer::pointerPosition() const { return s_->pointer; }
bool Renderer::pointerDown() const { return s_->down; }
void Renderer::queueClick(const std::string& entityName) { s_->clicks.push_back(entityName); }

void Renderer::handleEvent(const SDL_Event& e) {
  State& s = *s_;
  if (s.imgui && s.window) {
    ImGui::SetCurrentContext(s.imgui);
    ImGui_ImplSDL2_ProcessEvent(&e);
  }
  // Window coordinates to drawable pixels (they differ on high-DPI screens).
  auto toPixels = [&](float x, float y) {
    int ww = 1, wh = 1;
    if (s.window) SDL_GetWindowSize(s.window, &ww, &wh);
    float sx = s.window ? static_cast<float>(s.width()) / std::max(ww, 1) : 1.0f;
    float sy = s.window ? static_cast<float>(s.height()) / std::max(wh, 1) : 1.0f;
    return Vec2(x * sx, y * sy);
  };
  switch (e.type) {
    case SDL_KEYDOWN:
      if (e.key.repeat) {
        if (e.key.keysym.sym == SDLK_BACKSPACE)
          if (TextField* f = s.editing.get()) f->backspace();
        break;
      }
      if (e.key.keysym.sym == SDLK_F3)
        DebugDraw::setEnabled(!DebugDraw::enabled());
      else if (e.key.keysym.sym == SDLK_F11)
        setFullscreen(!fullscreen());
      else if (TextField* f = s.editing.get()) {
        if (e.key.keysym.sym == SDLK_BACKSPACE)
          f->backspace();
        else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER ||
                 e.key.keysym.sym == SDLK_ESCAPE) {
          f->endEdit();
          s.editing.reset();
          if (s.window) SDL_StopTextInput();
        }
      }
      break;
    case SDL_TEXTINPUT:
      if (TextField* f = s.editing.get()) f->type(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        s.sdlPointerEvents.push_back({State::PointerEvent::Move, toPixels(e.motion.x, e.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        s.sdlPointerEvents.push_back({State::PointerEvent::Press, toPixels(e.button.x, e.button.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        s.sdlPointerEvents.push_back({State::PointerEvent::Release, toPixels(e.button.x, e.button.y)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      Vec2 p(e.tfinger.x * s.width(), e.tfinger.y * s.height());
      auto kind = e.type == SDL_FINGERDOWN ? State::PointerEvent::Press
                  : e.type == SDL_FINGERUP ? State::PointerEvent::Release
                                           : State::PointerEvent::Move;
      s.sdlPointerEvents.push_back({kind, p});
      break;
    }
    default:
      break;
  }
}

namespace {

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

}  // namespace

void Renderer::beginFrame(Game& game) {
  State& s = *s_;
  s.lastGame = &game;
  if (s.pendingSize) {
    s.resizeOffscreen(s.pendingSize->first, s.pendingSize->second);
    s.pendingSize.reset();
  }
  bool guiWantsPointer = false;
  if (s.imgui) {
    ImGui::SetCurrentContext(s.imgui);
    guiWantsPointer = ImGui::GetIO().WantCaptureMouse;
  }
  // The pointer comes from the game's Input when it has one (it also plays scripted pointer
  // lines and clicks); otherwise from the SDL events handed to this renderer.
  if (Input* in = game.findSystem<Input>()) {
    s.sdlPointerEvents.clear();
    Vec2 p = in->pointerPosition();
    if (s.window) {
      int ww = 1, wh = 1;
      SDL_GetWindowSize(s.window, &ww, &wh);
      p *= Vec2(static_cast<float>(s.width()) / std::max(ww, 1), static_cast<float>(s.height()) / std::max(wh, 1));
    }
    if (in->pointerDown()) s.pointerEvents.push_back({State::PointerEvent::Press, p});
    if (in->pointerUp()) s.pointerEvents.push_back({State::PointerEvent::Release, p});
    if (!in->pointerDown() && !in->pointerUp() && p != s.pointer)
      s.pointerEvents.push_back({State::PointerEvent::Move, p});
    for (const std::string& name : in->clicks()) s.clicks.push_back(name);
  } else {
    for (auto& ev : s.sdlPointerEvents) s.pointerEvents.push_back(ev);
    s.sdlPointerEvents.clear();
  }
  while (!s.pointerEvents.empty()) {
    State::PointerEvent ev = s.pointerEvents.front();
    s.pointerEvents.pop_front();
    s.pointer = ev.at;
    if (ev.kind == State::PointerEvent::Move) continue;
    if (ev.kind == State::PointerEvent::Press) {
      s.down = true;
      if (guiWantsPointer) continue;
      // The topmost widget under the pointer takes the press: the last one drawn there.
      Button* button = nullptr;
      TextField* field = nullptr;
      forEachWidget(game, [&](Entity& e, Rect r) {
        if (!r.contains(ev.at)) return;
        Button* b = e.findComponent<Button>();
        TextField* t = e.findComponent<TextField>();
        if (b && b->enabled() && b->interactable)
          button = b, field = nullptr;
        else if (t && t->enabled() && t->interactable)
          field = t, button = nullptr;
      });
      if (TextField* f = s.editing.get(); f && f != field) {
        s.editing.reset();
        game.callHook(*f, "text field", [&] { f->endEdit(); });
        if (s.window) SDL_StopTextInput();
      }
      if (button) {
        s.held = button;
        game.callHook(*button, "button press", [&] { button->press(); });
      } else if (field && !field->editing()) {
        field->beginEdit();
        s.editing = field;
        if (s.window) SDL_StartTextInput();
      }
    } else {
      s.down = false;
      if (Button* b = s.held.get()) {
        s.held.reset();
        bool inside = false;
        if (LayoutRect* lr = b->findComponent<LayoutRect>()) inside = lr->screenRect().contains(ev.at);
        game.callHook(*b, "button release", [&] { b->release(inside); });
      }
    }
  }
  // Scripted taps: a press and a release on the named entity's button.
  auto clicks = std::move(s.clicks);
  s.clicks.clear();
  for (const std::string& name : clicks) {
    Entity* e = game.findByName(name);
    Button* b = e ? e->findComponent<Button>() : nullptr;
    if (!e)
      Log::warning("click: no entity named '" + name + "'");
    else if (!b)
      Log::warning("click: entity '" + name + "' has no Button");
    else if (!b->click())
      Log::warning("click: the Button on '" + name + "' is not interactable or not active");
  }
}

// --- the GUI frame ---------------------------------------------------------------------------

void Renderer::beginGui(Game& game) {
  State& s = *s_;
  if (!s.imgui) return;
  ImGui::SetCurrentContext(s.imgui);
  ImGuiIO& io = ImGui::GetIO();
  ImGui_ImplSDLRenderer_NewFrame();
  if (s.window) ImGui_ImplSDL2_NewFrame();  // keyboard, text, wheel and cursor from the window
  // The GUI works in drawable pixels, like the rest of the screen, on high-DPI screens too.
  io.DisplaySize = ImVec2(static_cast<float>(s.width()), static_cast<float>(s.height()));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  io.MousePos = s.pointer.x >= 0 ? ImVec2(s.pointer.x, s.pointer.y) : ImVec2(-FLT_MAX, -FLT_MAX);
  io.MouseDown[0] = s.down;
  float dt = game.time().unscaledDeltaTime;
  io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
  ImGui::NewFrame();
  auto& f = gui::detail::frame();
  f.font = io.Fonts->Fonts.empty() ? nullptr : io.Fonts->Fonts[0];
  f.fontSize = 16;
  gui::detail::beginFrame(io.DisplaySize.x, io.DisplaySize.y);
}

void Renderer::endGui(Game&) {
  State& s = *s_;
  if (!s.imgui || !gui::detail::frame().open) return;
  ImGui::SetCurrentContext(s.imgui);
  gui::detail::endFrame();
  ImGui::Render();
  s.guiReady = true;
}

// --- drawing ---------------------------------------------------------------------------------

namespace {
// Cuts a picture drawn at `dst` (screen pixels) from `src` (texture pixels) down to the part that
// lies on a W x H screen, on whole texture pixels, keeping the picture where it was. False when
// nothing of it shows.
bool clipToScreen(SDL_Rect& src, SDL_FRect& dst, int flip, float W, float H) {
  if (dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= W && dst.y + dst.h <= H) return true;
  auto axis = [](int& s0, int& sLen, float& d0, float& dLen, float screen, bool mirrored) {
    float v0 = std::max(d0, 0.0f), v1 = std::min(d0 + dLen, screen);
    if (v1 <= v0 || dLen <= 0 || sLen <= 0) return false;
    // Fractions of the picture that show, measured from the picture's own start.
    float f0 = (v0 - d0) / dLen, f1 = (v1 - d0) / dLen;
    if (mirrored) std::tie(f0, f1) = std::make_pair(1 - f1, 1 - f0);
    int a = std::clamp(static_cast<int>(std::floor(f0 * sLen)), 0, sLen - 1);
    int b = std::clamp(static_cast<int>(std::ceil(f1 * sLen)), a + 1, sLen);
    float g0 = static_cast<float>(a) / sLen, g1 = static_cast<float>(b) / sLen;
    if (mirrored) std::tie(g0, g1) = std::make_pair(1 - g1, 1 - g0);
    float n0 = d0 + g0 * dLen, n1 = d0 + g1 * dLen;
    s0 += a;
    sLen = b - a;
    d0 = n0;
    dLen = n1 - n0;
    return true;
  };
  return axis(src.x, src.w, dst.x, dst.w, W, flip & SDL_FLIP_HORIZONTAL) &&
         axis(src.y, src.h, dst.y, dst.h, H, flip & SDL_FLIP_VERTICAL);
}
}  // namespace

namespace {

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

}  // namespace

bool Renderer::worldToScreen(const Camera& camera, Vec3 world, Vec2& screen) const {
  View v{&camera, camera.entity().position(), static_cast<float>(screenWidth()), static_cast<float>(screenHeight())};
  float ppu;
  return v.project(world, screen, ppu);
}

Vec3 Renderer::screenToWorld(const Camera& camera, Vec2 screen, float z) const {
  Vec3 eye = camera.entity().position();
  float ppu = camera.pixelsPerUnit(z - eye.z, screenHeight());
  if (ppu <= 0) return Vec3(eye.x, eye.y, z);
  return Vec3(eye.x + (screen.x - screenWidth() * 0.5f) / ppu, eye.y - (screen.y - screenHeight() * 0.5f) / ppu, z);
}

namespace {

// A tile layer: the chunks that overlap the view, tile by tile from the one atlas. Tile edges are
// rounded to whole pixels from the layer's origin, so neighbouring tiles meet without seams.
void drawTileMap(Renderer::State& s, const View& view, TileMap& tm, float z) {
  if (tm.width <= 0 || tm.height <= 0 || tm.image.empty()) return;
  const Texture* tex = s.texture(tm.image, "TileMap on '" + tm.entity().name() + "'");
  if (!tex) return;
  Vec3 origin = tm.entity().position();
  Vec2 o;
  float ppu;
  if (!view.project(Vec3(origin.x, origin.y, z), o, ppu)) return;
  const float cw = tm.tileSize.x * ppu, ch = tm.tileSize.y * ppu;
  if (!(cw > 0.01f && ch > 0.01f && cw < 1e5f && ch < 1e5f)) return;
  const int cols = std::max(1, tm.columns);
  const int tw = std::max(1, static_cast<int>(tm.tilePixels.x)), th = std::max(1, static_cast<int>(tm.tilePixels.y));
  // The visible cell range, then whole chunks around it.
  int c0 = std::max(0, static_cast<int>(std::floor(-o.x / cw)));
  int c1 = std::min(tm.width - 1, static_cast<int>(std::floor((view.w - o.x) / cw)));
  int r0 = std::max(0, static_cast<int>(std::floor(-o.y / ch)));
  int r1 = std::min(tm.height - 1, static_cast<int>(std::floor((view.h - o.y) / ch)));
  if (c0 > c1 || r0 > r1) return;
  const int chunk = std::clamp(tm.chunkSize, 1, 1024);
  Color c = times(tm.color, tm.sharedMaterial.color);
  SDL_SetTextureColorMod(tex->tex, byte(c.r), byte(c.g), byte(c.b));
  SDL_SetTextureAlphaMod(tex->tex, byte(c.a));
  for (int cr = r0 / chunk; cr <= r1 / chunk; ++cr)
    for (int cc = c0 / chunk; cc <= c1 / chunk; ++cc) {
      const int rs = std::max(r0, cr * chunk), re = std::min(r1, cr * chunk + chunk - 1);
      const int cs = std::max(c0, cc * chunk), ce = std::min(c1, cc * chunk + chunk - 1);
      for (int row = rs; row <= re; ++row) {
        const int y0 = static_cast<int>(std::lround(o.y + row * ch)), y1 = static_cast<int>(std::lround(o.y + (row + 1) * ch));
        for (int col = cs; col <= ce; ++col) {
          const int v = tm.cells[static_cast<size_t>(row) * tm.width + col];
          const int tile = TileMap::tileOf(v);
          if (tile < 0) continue;
          SDL_Rect src{tm.margin + (tile % cols) * (tw + tm.spacing), tm.margin + (tile / cols) * (th + tm.spacing), tw, th};
          if (src.x + tw > tex->w || src.y + th > tex->h) continue;  // past the atlas
          const int x0 = static_cast<int>(std::lround(o.x + col * cw)), x1 = static_cast<int>(std::lround(o.x + (col + 1) * cw));
          SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
          const bool h = v & TileMap::kFlipHorizontal, vf = v & TileMap::kFlipVertical;
          int flip = SDL_FLIP_NONE;
          double angle = 0;
          if (v & TileMap::kFlipDiagonal) {
            // Swapping the axes is a vertical mirror turned a quarter clockwise; the other two
            // mirrors, applied after it, trade places under the turn.
            angle = 90;
            if (vf) flip |= SDL_FLIP_HORIZONTAL;
            if (!h) flip |= SDL_FLIP_VERTICAL;
          } else {
            if (h) flip |= SDL_FLIP_HORIZONTAL;
            if (vf) flip |= SDL_FLIP_VERTICAL;
          }
          if (angle == 0 && flip == SDL_FLIP_NONE) SDL_RenderCopy(s.sdl, tex->tex, &src, &dst);
          else SDL_RenderCopyEx(s.sdl, tex->tex, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
      }
    }
}

}  // namespace

void Renderer::draw(Game& game) {
  State& s = *s_;
  SDL_Renderer* r = s.sdl;
  ++s.drawCount;
  const float W = static_cast<float>(s.width()), H = static_cast<float>(s.height());
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);

  std::vector<Camera*> cameras;
  for (Camera* c : game.findAll<Camera>())
    if (c->enabled()) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

  std::vector<std::pair<Drawable*, float>> drawables;
  for (Drawable* d : game.findAll<Drawable>())
    if (d->enabled()) drawables.push_back({d, d->entity().position().z});
  // Far to near; at the same depth, lower orders first; ties keep creation order.
  std::stable_sort(drawables.begin(), drawables.end(), [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second > b.second;
    return a.first->order < b.first->order;
  });
  std::vector<Light*> lights;
  for (Light* l : game.findAll<Light>())
    if (l->enabled() && l->type == LightType::Point && l->intensity > 0 && l->range > 0) lights.push_back(l);

  bool first = true;
  for (Camera* cam : cameras) {
    View view{cam, cam->entity().position(), W, H};
    if (cam->clearBackground || first) {
      Color bg = cam->backgroundColor;
      SDL_SetRenderDrawColor(r, byte(bg.r), byte(bg.g), byte(bg.b), 255);
      SDL_RenderClear(r);
    }
    first = false;
    for (auto& [d, z] : drawables) {
      if (auto* sp = dynamic_cast<Sprite*>(d)) {
        Entity& e = sp->entity();
        const std::string& imageName = sp->sharedMaterial.image.empty() ? sp->image : sp->sharedMaterial.image;
        const Texture* tex = imageName.empty() ? nullptr : s.texture(imageName, "Sprite on '" + e.name() + "'");
        if (!imageName.empty() && !tex) continue;
        SDL_Rect src{0, 0, 1, 1};
        if (tex) {
          int cols = std::clamp(sp->columns, 1, 4096), rows = std::clamp(sp->rows, 1, 4096);
          int fw = std::max(1, tex->w / cols), fh = std::max(1, tex->h / rows);
          int f = std::clamp(sp->frame, 0, cols * rows - 1);
          src = SDL_Rect{(f % cols) * fw, (f / cols) * fh, fw, fh};
          sp->imagePixels_ = Vec2(fw, fh);
        }
        Quat rot = e.rotation();
        Vec3 right = rot * Vec3(1, 0, 0), up = rot * Vec3(0, 1, 0);
        // A side-view picture faces +x. Turned half-way about y it is mirrored; turned a quarter
        // way (edge-on to the camera) it shows the side its forward axis points to.
        float handedness = right.x * up.y - right.y * up.x;
        bool mirrored = std::fabs(handedness) > 1e-3f ? handedness < 0 : (rot * Vec3(0, 0, 1)).x < 0;
        float angle = std::atan2(-up.x, up.y) * kRad2Deg;
        Vec3 sc = e.lossyScale();
        Vec2 ws = sp->worldSize() * Vec2(std::abs(sc.x), std::abs(sc.y));
        Vec3 pos = e.position();
        Vec2 screen;
        float ppu;
        if (!view.project(pos, screen, ppu)) continue;
        Vec2 size = ws * ppu;
        if (!(size.x < 1e6f && size.y < 1e6f && size.x > 0 && size.y > 0)) continue;  // degenerate or absurd
        // The pivot sits on the entity's position; turn the offset with the picture.
        Vec2 off = (Vec2(0.5f, 0.5f) - sp->pivot) * size;
        if (mirrored != sp->flipX) off.x = -off.x;
        float rad = -angle * kDeg2Rad;
        Vec2 offScreen(off.x * std::cos(rad) - (-off.y) * std::sin(rad),
                       off.x * std::sin(rad) + (-off.y) * std::cos(rad));
        Vec2 centre = screen + offScreen;
        SDL_FRect dst{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
        if (dst.x > W || dst.y > H || dst.x + dst.w < 0 || dst.y + dst.h < 0) {
          if (std::abs(angle) < 0.01f) continue;  // off screen (turned ones may still reach in)
        }
        Color c = times(sp->color, sp->sharedMaterial.color);
        int flip = SDL_FLIP_NONE;
        if (mirrored != sp->flipX) flip |= SDL_FLIP_HORIZONTAL;
        if (sp->flipY) flip |= SDL_FLIP_VERTICAL;
        if (tex) {
          SDL_SetTextureColorMod(tex->tex, byte(c.r), byte(c.g), byte(c.b));
          SDL_SetTextureAlphaMod(tex->tex, byte(c.a));
          if (std::abs(angle) < 0.01f) {
            // Unturned: hand the renderer only the part on screen, so a backdrop many screens wide
            // costs no more than the pixels it covers.
            SDL_Rect part = src;
            SDL_FRect on = dst;
            if (clipToScreen(part, on, flip, static_cast<float>(W), static_cast<float>(H)))
              SDL_RenderCopyExF(r, tex->tex, &part, &on, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
          } else {
            SDL_RenderCopyExF(r, tex->tex, &src, &dst, -angle, nullptr, static_cast<SDL_RendererFlip>(flip));
          }
        } else if (std::abs(angle) < 0.01f) {
          fillRect(r, dst, c);
        } else {
          // A plain sprite turned: its four corners as two triangles.
          SDL_Color col = sdlColor(c);
          float ca = std::cos(rad), sa = std::sin(rad);
          SDL_Vertex v[4];
          const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
          for (int i = 0; i < 4; ++i) {
            Vec2 q = corners[i] * size;
            v[i] = SDL_Vertex{SDL_FPoint{centre.x + q.x * ca - q.y * sa, centre.y + q.x * sa + q.y * ca}, col,
                              SDL_FPoint{0, 0}};
          }
          const int idx[6] = {0, 1, 2, 0, 2, 3};
          SDL_RenderGeometry(r, nullptr, v, 4, idx, 6);
        }
      } else if (auto* tm = dynamic_cast<TileMap*>(d)) {
        drawTileMap(s, view, *tm, z);
      } else if (auto* sh = dynamic_cast<Shape*>(d)) {
        auto pts = sh->worldPoints();
        if (pts.size() < 2) continue;
        Color c = times(sh->color, sh->sharedMaterial.color);
        SDL_Color sc = sdlColor(c);
        std::vector<SDL_Vertex> verts;
        std::vector<SDL_FPoint> line;
        bool visible = true;
        for (Vec2 p : pts) {
          Vec2 sp2;
          float ppu;
          if (!view.project(Vec3(p, z), sp2, ppu)) {
            visible = false;
            break;
          }
          verts.push_back(SDL_Vertex{SDL_FPoint{sp2.x, sp2.y}, sc, SDL_FPoint{0, 0}});
          line.push_back(SDL_FPoint{sp2.x, sp2.y});
        }
        if (!visible) continue;
        if (sh->outline || verts.size() < 3) {
          line.push_back(line.front());
          setDrawColor(r, c);
          SDL_RenderDrawLinesF(r, line.data(), static_cast<int>(line.size()));
        } else {
          std::vector<int> idx;
          for (size_t i = 1; i + 1 < verts.size(); ++i)
            idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
          SDL_RenderGeometry(r, nullptr, verts.data(), static_cast<int>(verts.size()), idx.data(),
                             static_cast<int>(idx.size()));
        }
      }
    }
    if (s.glow)
      for (Light* l : lights) {
        Vec2 at;
        float ppu;
        if (!view.project(l->entity().position(), at, ppu)) continue;
        float radius = std::min(l->range * ppu, 1e5f);
        SDL_FRect dst{at.x - radius, at.y - radius, radius * 2, radius * 2};
        SDL_SetTextureColorMod(s.glow, byte(l->color.r), byte(l->color.g), byte(l->color.b));
        SDL_SetTextureAlphaMod(s.glow, byte(clamp01(l->intensity * 0.35f) * l->color.a));
        SDL_RenderCopyF(r, s.glow, nullptr, &dst);
      }
  }

  // Widgets over the world.
  forEachWidget(game, [&](Entity& e, Rect rect) {
    SDL_FRect dst{rect.x, rect.y, rect.width, rect.height};
    Button* button = e.findComponent<Button>();
    if (button && !button->enabled()) button = nullptr;
    Color tint = button ? button->stateColor() : Color::white();
    if (Image* img = e.findComponent<Image>(); img && img->enabled()) {
      float f = img->fillMethod == FillMethod::None ? 1.0f : img->fillAmount();
      const Texture* tex = img->image.empty() ? nullptr : s.texture(img->image, "Image on '" + e.name() + "'");
      if (img->image.empty() || tex) {
        SDL_FRect part = dst;
        SDL_Rect src{0, 0, tex ? tex->w : 1, tex ? tex->h : 1};
        if (img->fillMethod == FillMethod::Horizontal) {
          part.w = dst.w * f;
          int sw = static_cast<int>(std::lround(src.w * f));
          if (img->fillOrigin == FillOrigin::End) {
            part.x = dst.x + dst.w - part.w;
            src.x = src.w - sw;
          }
          src.w = sw;
        } else if (img->fillMethod == FillMethod::Vertical) {
          part.h = dst.h * f;
          int sh = static_cast<int>(std::lround(src.h * f));
          if (img->fillOrigin == FillOrigin::Start) {  // from the bottom up
            part.y = dst.y + dst.h - part.h;
            src.y = src.h - sh;
          }
          src.h = sh;
        }
        Color c = times(img->color, tint);
        if (part.w > 0 && part.h > 0) {
          if (tex) {
            if (src.w > 0 && src.h > 0) {
              SDL_SetTextureColorMod(tex->tex, byte(c.r), byte(c.g), byte(c.b));
              SDL_SetTextureAlphaMod(tex->tex, byte(c.a));
              SDL_RenderCopyF(r, tex->tex, &src, &part);
            }
          } else {
            fillRect(r, part, c);
          }
        }
      }
    } else if (button) {
      fillRect(r, dst, tint);
    }
    auto drawText = [&](const std::string& text, int size, bool bold, Color c, HAlign ha, VAlign va, float pad) {
      if (text.empty() || c.a <= 0) return;
      const TextTexture* t = s.text(text, size, bold);
      if (!t) return;
      float total = static_cast<float>(t->lineHeight) * static_cast<float>(t->lines.size());
      float y = rect.y;
      if (va == VAlign::Middle)
        y += (rect.height - total) * 0.5f;
      else if (va == VAlign::Bottom)
        y += rect.height - total;
      SDL_Rect clip{static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
                    static_cast<int>(std::ceil(rect.width)), static_cast<int>(std::ceil(rect.height))};
      SDL_RenderSetClipRect(r, &clip);
      for (const Texture& line : t->lines) {
        if (line.tex) {
          float x = rect.x + pad;
          if (ha == HAlign::Center)
            x = rect.x + (rect.width - line.w) * 0.5f;
          else if (ha == HAlign::Right)
            x = rect.x + rect.width - line.w - pad;
          SDL_FRect d{std::round(x), std::round(y), static_cast<float>(line.w), static_cast<float>(line.h)};
          SDL_SetTextureColorMod(line.tex, byte(c.r), byte(c.g), byte(c.b));
          SDL_SetTextureAlphaMod(line.tex, byte(c.a));
          SDL_RenderCopyF(r, line.tex, nullptr, &d);
        }
        y += static_cast<float>(t->lineHeight);
      }
      SDL_RenderSetClipRect(r, nullptr);
    };
    if (TextField* tf = e.findComponent<TextField>(); tf && tf->enabled()) {
      fillRect(r, dst, tf->backgroundColor);
      bool empty = tf->text.empty();
      std::string shown = empty ? tf->placeholder : tf->text;
      if (tf->editing() && (s.drawCount / 30) % 2 == 0) shown += "|";
      drawText(shown, tf->fontSize, false, empty ? tf->placeholderColor : tf->color, HAlign::Left, VAlign::Middle, 6);
    }
    if (TextLabel* tl = e.findComponent<TextLabel>(); tl && tl->enabled())
      drawText(tl->text, tl->fontSize, tl->bold, tl->color, tl->align, tl->verticalAlign, 0);
  });

  if (s.guiReady && s.imgui) {
    ImGui::SetCurrentContext(s.imgui);
    if (ImDrawData* dd = ImGui::GetDrawData()) ImGui_ImplSDLRenderer_RenderDrawData(dd);
  }

  if (DebugDraw::enabled() || !s.lastShapes.empty()) {
    for (Camera* cam : cameras) {
      View view{cam, cam->entity().position(), W, H};
      for (const DebugShape& d : s.lastShapes) {
        setDrawColor(r, d.color);
        Vec2 a, b;
        float ppu;
        switch (d.kind) {
          case DebugShape::Kind::Line:
            if (view.project(d.a, a, ppu) && view.project(d.b, b, ppu)) SDL_RenderDrawLineF(r, a.x, a.y, b.x, b.y);
            break;
          case DebugShape::Kind::Box:
          case DebugShape::Kind::FilledBox: {
            if (!view.project(Vec3(d.a.x - d.b.x * 0.5f, d.a.y + d.b.y * 0.5f, d.a.z), a, ppu)) break;
            SDL_FRect box{a.x, a.y, d.b.x * ppu, d.b.y * ppu};
            if (d.kind == DebugShape::Kind::FilledBox)
              SDL_RenderFillRectF(r, &box);
            else
              SDL_RenderDrawRectF(r, &box);
            break;
          }
          case DebugShape::Kind::Cross:
            if (!view.project(d.a, a, ppu)) break;
            {
              float h = d.b.x * 0.5f * ppu;
              SDL_RenderDrawLineF(r, a.x - h, a.y, a.x + h, a.y);
              SDL_RenderDrawLineF(r, a.x, a.y - h, a.x, a.y + h);
            }
            break;
        }
      }
    }
  }
  if (s.drawCount % 30 == 0) s.dropUnusedTexts();
}

void Renderer::endFrame(Game& game) {
  State& s = *s_;
  s.lastGame = &game;
  // Kept with the frame, so a screenshot drawn again later shows them too.
  s.lastShapes.assign(DebugDraw::shapes().begin(), DebugDraw::shapes().end());
  if (!DebugDraw::enabled()) s.lastShapes.clear();
  DebugDraw::clear();
  draw(game);
  if (!s.window) return;
  SDL_RenderPresent(s.sdl);
  // The frame limiter: vertical sync already paces the loop; a target below the display's
  // rate waits out the rest of each frame.
  const auto now = Clock::now();
  const auto until = s.pacer.wait(now, s.targetFps);
  if (until > now) std::this_thread::sleep_until(until);
}

void Renderer::sceneUnloading(Game&) {
  s_->held.reset();
  s_->editing.reset();
}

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
  // A window's back buffer is undefined after presenting: draw the last frame again first.
  if (s.window && s.lastGame) draw(*s.lastGame);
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
