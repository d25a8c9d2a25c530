// The renderer: the window or off-screen surface, its settings, events and the pointer, and
// the frame (what is drawn in which order). The parts of the frame are in the files that
// RendererState.h lists.

#include <SDL_image.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/core/Registry.h"
#include "host/input/Input.h"
#include "host/render/GuiState.h"
#include "host/render/RendererState.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

/// The software renderer draws into one surface: a new size needs a new surface and renderer,
/// and the textures (the GUI's font atlas among them) belong to the old one.
void Renderer::State::resizeOffscreen(int w, int h) {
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
  learnRenderer();
  makeGlow();
  ImGui_ImplSDLRenderer_Init(sdl);
}

void Renderer::State::createOffscreen(int w, int h) {
  surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface)
    throw std::runtime_error("off-screen surface " + std::to_string(w) + "x" + std::to_string(h) +
                             " cannot be made: " + sdlError());
  sdl = SDL_CreateSoftwareRenderer(surface);
  if (!sdl) throw std::runtime_error("software renderer cannot start: " + sdlError());
}

/// "window" of project.json: the window, or the off-screen picture when headless.
struct WindowSettings {
  std::string title = "Skokan";
  int width = 960;
  int height = 540;
  bool vsync = true;
  int targetFrameRate = 60;
  bool fullscreen = false;
  static void describe(TypeBuilder<WindowSettings>& t) {
    t.field("title", &WindowSettings::title, "the window's title");
    t.field("width", &WindowSettings::width, "the window's width in pixels (the command line's wins)", Range{64, 8192});
    t.field("height", &WindowSettings::height, "the window's height in pixels (the command line's wins)",
            Range{64, 8192});
    t.field("vsync", &WindowSettings::vsync, "frames wait for the display's refresh");
    t.field("targetFrameRate", &WindowSettings::targetFrameRate, "frames a second the game aims at; -1 or 0: no limit",
            Range{-1, 10000});
    t.field("fullscreen", &WindowSettings::fullscreen, "open on the whole screen");
  }
};
HOST_PROJECT_SECTION(WindowSettings, "window", "the window and the frame rate");

Renderer::Renderer(const Project& project, RendererOptions options) : s_(std::make_unique<State>()) {
  State& s = *s_;
  s.assets = project.assets;
  s.projectFile = (project.assets / "project.json").string();
  s.options = options;
  const WindowSettings w = readProjectSection<WindowSettings>(project, "window");
  int width = options.width > 0 ? options.width : w.width;
  int height = options.height > 0 ? options.height : w.height;
  s.targetFps = w.targetFrameRate;
  s.title = w.title;
  s.vsync = w.vsync;
  bool fullscreen = options.fullscreen || w.fullscreen;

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
  s.learnRenderer();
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

Rect Renderer::safeArea() const {
  const State& s = *s_;
  const float w = static_cast<float>(s.width()), h = static_cast<float>(s.height());
  // Insets larger than the screen leave a sliver in the middle rather than nothing.
  const float l = std::clamp(s.insets[0], 0.0f, w * 0.45f), t = std::clamp(s.insets[1], 0.0f, h * 0.45f);
  const float r = std::clamp(s.insets[2], 0.0f, w * 0.45f), b = std::clamp(s.insets[3], 0.0f, h * 0.45f);
  return Rect{l, t, w - l - r, h - t - b};
}

void Renderer::setSafeAreaInsets(float left, float top, float right, float bottom) {
  auto ok = [](float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; };
  s_->insets[0] = ok(left);
  s_->insets[1] = ok(top);
  s_->insets[2] = ok(right);
  s_->insets[3] = ok(bottom);
}

float Renderer::pixelsPerPoint() const {
  const State& s = *s_;
  if (s.pointPixels > 0) return s.pointPixels;
  if (!s.window) return 1;
  int ww = 1, wh = 1;
  SDL_GetWindowSize(s.window, &ww, &wh);
  return std::max(1.0f, static_cast<float>(s.width()) / static_cast<float>(std::max(ww, 1)));
}

void Renderer::setPixelsPerPoint(float pixels) { s_->pointPixels = std::isfinite(pixels) && pixels > 0 ? pixels : 0; }

// --- events and pointer --------------------------------------------------------------------

void Renderer::pointerMoved(Vec2 p) { s_->pointerEvents.push_back({State::PointerEvent::Move, p}); }
void Renderer::pointerPressed(Vec2 p) { s_->pointerEvents.push_back({State::PointerEvent::Press, p}); }
void Renderer::pointerReleased(Vec2 p) { s_->pointerEvents.push_back({State::PointerEvent::Release, p}); }

Vec2 Renderer::pointerPosition() const { return s_->pointer; }
bool Renderer::pointerDown() const { return s_->down; }
void Renderer::queueClick(const std::string& entityName) { s_->clicks.push_back(entityName); }

void Renderer::handleEvent(const SDL_Event& e) {
  State& s = *s_;
  // While nothing draws GUI no GUI frame opens to take the events (typed text would pile up).
  if (s.imgui && s.window && s.guiRan) {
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
        if (e.key.keysym.sym == SDLK_BACKSPACE && !s.platformText)
          if (TextField* f = s.editing.get()) f->backspace();
        break;
      }
      if (e.key.keysym.sym == SDLK_F3)
        DebugDraw::setEnabled(!DebugDraw::enabled());
      else if (e.key.keysym.sym == SDLK_F11)
        setFullscreen(!fullscreen());
      else if (TextField* f = s.editing.get(); f && !(s.lastGame && s.lastGame->findSystem<Input>())) {
        // With an input service the keys reach the field through the focus (RendererFocus.cpp).
        if (e.key.keysym.sym == SDLK_BACKSPACE)
          f->backspace();
        else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
          s.editing.reset();
          if (s.window) SDL_StopTextInput();
          f->submit();
        } else if (e.key.keysym.sym == SDLK_ESCAPE) {
          s.editing.reset();
          if (s.window) SDL_StopTextInput();
          f->cancelEdit();
        }
      }
      break;
    case SDL_TEXTINPUT:
      if (TextField* f = s.editing.get(); f && !s.platformText) f->type(e.text.text);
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
      s.sdlPointerEvents.push_back({kind, p, static_cast<std::int64_t>(e.tfinger.fingerId) + 1});
      break;
    }
    default:
      break;
  }
}

void Renderer::beginFrame(Game& game) {
  State& s = *s_;
  s.lastGame = &game;
  if (s.pendingSize) {
    s.resizeOffscreen(s.pendingSize->first, s.pendingSize->second);
    s.pendingSize.reset();
  }
  bool guiWantsPointer = false;
  if (s.imgui && s.guiRan) {
    ImGui::SetCurrentContext(s.imgui);
    guiWantsPointer = ImGui::GetIO().WantCaptureMouse;
  }
  // The pointer comes from the game's Input when it has one (it also plays scripted pointer
  // lines and clicks); otherwise from the SDL events handed to this renderer.
  if (Input* in = game.findSystem<Input>()) {
    s.sdlPointerEvents.clear();
    Vec2 scale(1, 1);
    if (s.window) {
      int ww = 1, wh = 1;
      SDL_GetWindowSize(s.window, &ww, &wh);
      scale = Vec2(static_cast<float>(s.width()) / std::max(ww, 1), static_cast<float>(s.height()) / std::max(wh, 1));
    }
    // The mouse is pointer 0; every finger is a pointer of its own, so an arrow and the jump
    // button can be held together. A finger presses exactly what a mouse would there.
    if (!in->pointerIsTouch()) {
      Vec2 p = in->pointerPosition() * scale;
      if (in->pointerDown()) s.pointerEvents.push_back({State::PointerEvent::Press, p});
      if (in->pointerUp()) s.pointerEvents.push_back({State::PointerEvent::Release, p});
      if (!in->pointerDown() && !in->pointerUp() && p != s.pointer)
        s.pointerEvents.push_back({State::PointerEvent::Move, p});
    }
    for (const Input::Touch& t : in->touches()) {
      const std::int64_t id = t.finger + 1;
      Vec2 p = t.position * scale;
      if (t.down) s.pointerEvents.push_back({State::PointerEvent::Press, p, id});
      if (t.up) s.pointerEvents.push_back({State::PointerEvent::Release, p, id});
      if (!t.down && !t.up) s.pointerEvents.push_back({State::PointerEvent::Move, p, id});
    }
    for (const std::string& name : in->clicks()) s.clicks.push_back(name);
  } else {
    for (auto& ev : s.sdlPointerEvents) s.pointerEvents.push_back(ev);
    s.sdlPointerEvents.clear();
  }
  s.dispatchPointer(game, guiWantsPointer);
  // Scripted typing goes where typed keys would: into the focused text field.
  if (Input* in = game.findSystem<Input>()) {
    for (const std::string& text : in->typed()) {
      if (TextField* f = s.editing.get())
        game.callHook(*f, "text field", [&] { f->type(text); });
      else
        Log::warning("type: no text field is focused");
    }
    s.navigate(game, *in);
  }
}

Entity* Renderer::focusedWidget() const { return s_->focus.get(); }

std::vector<Entity*> Renderer::reachableWidgets() {
  State& s = *s_;
  return s.lastGame ? s.focusCandidates(*s.lastGame) : std::vector<Entity*>{};
}

void Renderer::setPlatformTextInput(bool on) { s_->platformText = on; }
TextField* Renderer::editedField() const { return s_->editing.get(); }

bool Renderer::editField(TextField& field) {
  State& s = *s_;
  if (!s.lastGame) return false;
  s.setFocus(*s.lastGame, &field.entity());
  s.startEditing(*s.lastGame, field);
  return s.editing.get() == &field;
}

bool Renderer::setEditedText(const std::string& utf8) {
  TextField* f = s_->editing.get();
  if (!f) return false;
  f->text.clear();
  f->type(utf8);
  return true;
}

void Renderer::endEditing(EditEnd how) {
  State& s = *s_;
  TextField* f = s.editing.get();
  if (!f || !s.lastGame) return;
  s.editing.reset();
  if (s.window) SDL_StopTextInput();
  s.lastGame->callHook(*f, "text field", [&] {
    if (how == EditEnd::Submit)
      f->submit();
    else if (how == EditEnd::Cancel)
      f->cancelEdit();
    else
      f->endEdit();
  });
}

// --- drawing ---------------------------------------------------------------------------------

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

const std::vector<DrawnBox>& Renderer::drawnBoxes() const { return s_->drawnBoxes; }

void Renderer::drawNextFrame() { s_->drawNext = true; }
std::uint64_t Renderer::framesDrawn() const { return s_->framesDrawn; }

void Renderer::draw(Game& game) {
  State& s = *s_;
  SDL_Renderer* r = s.sdl;
  ++s.drawCount;
  ++s.framesDrawn;
  const float W = static_cast<float>(s.width()), H = static_cast<float>(s.height());
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

  std::vector<Camera*> cameras;
  for (Camera* c : game.findAll<Camera>())
    if (c->enabled()) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  // One clear a frame: the first camera clears to its background, black without a camera.
  if (cameras.empty()) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
  }

  s.drawWorld(game, cameras, W, H);
  // The HUD's widgets over the world, the GUI over them, the panels over both, the keys' focus
  // ring over the panels, debug shapes over everything.
  s.drawnBoxes.clear();
  s.drawWidgets(game, WidgetLayer::Hud);
  s.drawGui();
  s.drawWidgets(game, WidgetLayer::Panels);
  s.drawFocus();
  if (DebugDraw::enabled() || !s.lastShapes.empty()) s.drawDebug(cameras, W, H);
  if (s.drawCount % 30 == 0) {
    s.dropUnusedTexts();
    s.dropUnusedScaledCopies();
  }
}

void Renderer::endFrame(Game& game) {
  State& s = *s_;
  s.lastGame = &game;
  // Kept with the frame, so a screenshot drawn again later shows them too.
  s.lastShapes.assign(DebugDraw::shapes().begin(), DebugDraw::shapes().end());
  if (!DebugDraw::enabled()) s.lastShapes.clear();
  DebugDraw::clear();
  s.lastFrameDrawn = s.window || !s.options.drawOnRequest || s.drawNext;
  s.drawNext = false;
  if (!s.lastFrameDrawn) {
    ++s.drawCount;  // a frame all the same: a caret blinks, unused texts age as if it was drawn
    return;
  }
  draw(game);
  if (!s.window) return;
  SDL_RenderPresent(s.sdl);
  // The frame limiter: vertical sync already paces the loop; a target below the display's
  // rate sleeps out the rest of each frame (a real sleep of the thread, never a busy wait).
  if (!s.options.paceFrames) return;
  const auto now = Clock::now();
  const auto until = s.pacer.wait(now, s.targetFps);
  if (until > now) std::this_thread::sleep_until(until);
}

void Renderer::sceneUnloading(Game&) {
  s_->held.clear();
  s_->editing.reset();
  s_->focus.reset();
}

void Renderer::sceneLoaded(Game&) {
  // The pictures the new scene draws are marked as it looks them up; those of the scenes before
  // it are let go once the pictures held come to the budget.
  ++s_->sceneSerial;
}

}  // namespace host
