// The immediate-mode GUI frame of the renderer: Dear ImGui set up on the renderer, one GUI
// frame around the components' GUI pass, and its draw data drawn over the widgets.

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cfloat>

#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/render/AssetLimits.h"
#include "host/render/GuiState.h"
#include "host/render/RendererState.h"

namespace host {

void Renderer::State::initGui() {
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
  if (TTF_Font* probe = fontFileProblem(path).empty() ? TTF_OpenFont(path.string().c_str(), 16) : nullptr) {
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

void Renderer::State::shutdownGui() {
  if (!imgui) return;
  ImGui::SetCurrentContext(imgui);
  ImGui_ImplSDLRenderer_Shutdown();
  if (window) ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(imgui);
  imgui = nullptr;
  gui::detail::frame() = gui::detail::FrameState{};
}

void Renderer::State::drawGui() {
  if (!guiReady || !imgui) return;
  ImGui::SetCurrentContext(imgui);
  ImDrawData* dd = ImGui::GetDrawData();
  if (!dd) return;
  ImGui_ImplSDLRenderer_RenderDrawData(dd);
  // The GUI's box: what its vertices cover, for the list of what the frame drew.
  float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
  for (int i = 0; i < dd->CmdListsCount; ++i)
    for (const ImDrawVert& v : dd->CmdLists[i]->VtxBuffer) {
      x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y);
      x1 = std::max(x1, v.pos.x), y1 = std::max(y1, v.pos.y);
    }
  if (x1 > x0 && y1 > y0) drawnBoxes.push_back({"(gui)", Rect{x0, y0, x1 - x0, y1 - y0}, false, true});
}

void Renderer::beginGui(Game& game) {
  State& s = *s_;
  // No GUI frame at all while no component draws GUI: nothing would show.
  s.guiRan = s.imgui && game.hookInUse(TickHook::Gui);
  if (!s.guiRan) {
    s.guiReady = false;
    return;
  }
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

}  // namespace host
