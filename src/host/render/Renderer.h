#pragma once
// The renderer: one SDL renderer drawing into a window or into an off-screen surface.
//
// Each frame (endFrame) it clears the screen, then for every enabled camera (by increasing
// depth) draws the sprites and shapes from far to near and the glow of point lights, then the
// widgets (layout rectangles with their images, buttons, text fields and labels), then the
// immediate-mode GUI built during the GUI pass, and last the debug shapes when debug drawing
// is on. Off-screen, the same code draws through SDL's software renderer into a surface, so
// no window or video device is needed; the last frame stays readable (pixel(), saveScreenshot).
//
// Screen coordinates are pixels from the top-left corner. World coordinates: x right, y up,
// cameras look along +z, so a larger z is farther away.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/core/Math.h"
#include "host/core/System.h"

struct SDL_Renderer;
union SDL_Event;

namespace host {

class Camera;
class TextField;
struct Project;

struct RendererOptions {
  bool headless = true;       // off-screen surface instead of a window
  int width = 0, height = 0;  // pixels; 0 takes the project's "window" section (default 960x540)
  bool fullscreen = false;
  bool debugDraw = false;  // draw debug shapes from the start (F3 toggles)
  /// Off-screen only: frames are drawn when asked for (drawNextFrame, saveScreenshot) instead of
  /// every frame. Everything else of the frame (pointer, widgets' input, GUI) runs as always.
  bool drawOnRequest = false;
  /// Draws every picture as SDL is handed it, with none of the copies made to speed drawing up
  /// (converted, mirrored, scaled, one-colour pictures as rectangles): the reference the usual
  /// drawing is checked against in tests.
  bool plainDrawing = false;
  /// Off-screen: scaled and translucent pictures and translucent shades are drawn straight on the
  /// surface by the renderer's own loops (the very pixels SDL draws for them, with less work);
  /// off, SDL draws them (tests compare the two).
  bool ownPixelLoops = true;
  /// Window only: after presenting a frame, sleep out the rest of the target frame time. Off
  /// where something else paces the loop (a browser's animation frames, see FramePacer::due).
  bool paceFrames = true;
  /// Bytes the decoded pictures held may take (4 a pixel): pictures no drawing of the current
  /// scene uses are let go to make room, and past it a picture draws as the placeholder.
  long long pictureBudget = 128ll << 20;  // kMaxLevelPictureBytes (AssetLimits.h)
};

/// One thing drawn over the world: a widget's picture or text, or the GUI, with its layer.
struct DrawnBox {
  std::string name;    // the widget's entity, or "(gui)"
  Rect rect;           // screen pixels
  bool panel = false;  // in the panel layer
  bool text = false;   // a text (a label, a text field or the GUI), not only a picture
};

class Renderer : public System {
 public:
  /// Opens the window (or the off-screen surface) and loads the font from assets/fonts.
  /// Throws std::runtime_error naming what failed (no video device, bad "window" section ...).
  Renderer(const Project& project, RendererOptions options);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Size of the drawing area in pixels (the window's drawable size on high-DPI screens).
  int screenWidth() const;
  int screenHeight() const;
  /// Frames per second the windowed loop aims for; 0 or less means as fast as vertical sync
  /// allows. Off-screen runs are never slowed down.
  void setTargetFrameRate(int fps);
  int targetFrameRate() const;
  /// Writes the last frame as a PNG (drawing it first when it was not drawn). False (and a
  /// logged error) when it cannot be written.
  bool saveScreenshot(const std::string& path);
  /// With drawOnRequest: the coming frame is drawn at its end, as every frame is without it.
  void drawNextFrame();
  /// Frames drawn so far (endFrame, screenshots and draw calls).
  std::uint64_t framesDrawn() const;

  /// One SDL event from the application's event loop: window size, F3 (debug drawing),
  /// F11 (fullscreen), pointer (mouse and touch) and text typed into a focused text field.
  void handleEvent(const SDL_Event& event);

  bool headless() const;
  bool fullscreen() const;
  void setFullscreen(bool on);
  /// Resizes the window or the off-screen surface.
  void setScreenSize(int width, int height);

  /// The part of the screen clear of notches, rounded corners and the system's bars, in screen
  /// pixels: widgets lay out inside it (full-screen backdrops still cover the whole screen,
  /// LayoutRect.h). The whole screen unless the platform gave insets (a browser's
  /// env(safe-area-inset-*)): `setSafeAreaInsets` takes them in pixels from each edge.
  Rect safeArea() const;
  void setSafeAreaInsets(float left, float top, float right, float bottom);
  /// Screen pixels to a point of the platform's own unit (a CSS pixel in a browser; the window's
  /// unit on a desktop, where high-DPI screens have more pixels than points); 1 headless.
  float pixelsPerPoint() const;
  void setPixelsPerPoint(float pixels);

  // --- pointer and widgets ---------------------------------------------------------------
  /// Presses and releases the button on the named entity at the start of the next frame, as a
  /// tap would (scripted input). An entity without an interactable button is reported.
  void queueClick(const std::string& entityName);
  /// The widget that keys and gamepads act on now (docs/input.md), or nullptr.
  Entity* focusedWidget() const;
  /// The widgets keys and gamepads can reach now, in drawing order.
  std::vector<Entity*> reachableWidgets();

  // --- the platform's own text box (a browser's input element for a phone's keyboard) --------
  /// On: typed text reaches fields only through setEditedText (SDL's text and Backspace are
  /// left to the platform's box, which holds the whole text, composition included).
  void setPlatformTextInput(bool on);
  /// The text field being edited, or nullptr.
  TextField* editedField() const;
  /// Focuses the field and starts editing it (a tap on the platform's box over it).
  bool editField(TextField& field);
  /// The whole text of the edited field, as the platform's box holds it (kept to the field's
  /// limit); false when no field is edited.
  bool setEditedText(const std::string& utf8);
  /// Return (submits), Escape (puts the text back), or leaving the box (ends editing).
  enum class EditEnd { Submit, Cancel, Leave };
  void endEditing(EditEnd how);
  /// The pointer in screen pixels, and whether it is held down (mouse button or a finger).
  Vec2 pointerPosition() const;
  bool pointerDown() const;
  /// Moves the pointer and presses or releases it, as the mouse or a finger would.
  void pointerMoved(Vec2 screen);
  void pointerPressed(Vec2 screen);
  void pointerReleased(Vec2 screen);

  // --- cameras -----------------------------------------------------------------------------
  /// Where a world point appears on the screen through a camera (pixels); false when it lies
  /// behind the camera.
  bool worldToScreen(const Camera& camera, Vec3 world, Vec2& screen) const;
  /// The world point at depth z under a screen point.
  Vec3 screenToWorld(const Camera& camera, Vec2 screen, float z) const;

  // --- the last frame ------------------------------------------------------------------
  /// What the last drawn frame put over the world, in drawing order: each widget that drew a
  /// picture or a text, and the GUI's windows and labels as one box (named "(gui)").
  const std::vector<DrawnBox>& drawnBoxes() const;
  /// The colour of one pixel of the last drawn frame (for tests and checks).
  Color pixel(int x, int y) const;
  /// Draws the current state of the scene now (endFrame does this every frame).
  void draw(Game& game);

  SDL_Renderer* sdlRenderer() const;

  // --- System ----------------------------------------------------------------------------
  void beginFrame(Game& game) override;
  void beginGui(Game& game) override;
  void endGui(Game& game) override;
  void endFrame(Game& game) override;
  void sceneUnloading(Game& game) override;
  void sceneLoaded(Game& game) override;

  struct State;  // the SDL objects and caches, in Renderer.cpp

 private:
  std::unique_ptr<State> s_;
};

}  // namespace host
