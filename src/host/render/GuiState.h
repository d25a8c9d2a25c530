#pragma once
// What the renderer and the gui functions share about the GUI frame in progress.
// Internal to host/render.

#include <map>
#include <vector>

#include "host/core/Math.h"

struct ImFont;

namespace host::gui::detail {

struct WindowState {
  Vec2 dragDelta{0, 0};
};

struct FrameState {
  bool open = false;  // between the renderer's beginGui and endGui
  Color tint = Color::white();
  ImFont* font = nullptr;
  float fontSize = 16;
  struct Group {
    bool horizontal;
    int items = 0;
  };
  std::vector<Group> groups;  // open layout groups
  int windowDepth = 0;        // open gui::window calls
  WindowState* window = nullptr;
  std::map<int, WindowState> windows;
};

FrameState& frame();
/// Opens the GUI frame: the tint resets and a full-screen root area receives the labels.
void beginFrame(float width, float height);
/// Closes whatever a faulted hook left open, then the root area.
void endFrame();

}  // namespace host::gui::detail
