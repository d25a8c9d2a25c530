/*
 * Draws labels, layout groups and windows through Dear ImGui, with colour tags in the text and a
 * tint over text and window colours. The calls share one FrameState: beginFrame() resets it and
 * opens a screen-sized window that takes no input, endFrame() closes that window, and drawing
 * calls outside the two do nothing. Open groups are kept on a stack that mirrors ImGui's own, so
 * groups a caller forgets can be closed for it. window() sets that stack aside while its content
 * runs.
 */
#include "host/render/Gui.h"

#include <imgui.h>

#include <array>
#include <cfloat>
#include <cmath>

#include "host/render/GuiState.h"

namespace host::gui {

namespace detail {
FrameState& frame() {
  // A single state for the whole program, made on first use and kept from frame to frame.
  static FrameState f;
  return f;
}

void beginFrame(float width, float height) {
  FrameState& f = frame();
  f.open = true;
  f.tint = Color::white();
  f.groups.clear();
  f.windowDepth = 0;
  f.window = nullptr;
  // Placed at the origin so that label rectangles, which are offset by the window position, are
  // screen coordinates here.
  ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
  ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_Always);
  ImGui::Begin("##screen", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoInputs |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
}

void endFrame() {
  FrameState& f = frame();
  if (!f.open) return;
  // ImGui needs each group ended before the window that holds it.
  while (!f.groups.empty()) {
    ImGui::EndGroup();
    f.groups.pop_back();
  }
  ImGui::End();
  f.open = false;
}
}  // namespace detail

using detail::frame;

namespace {

ImU32 toImColor(Color c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)));
}
Color times(Color a, Color b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool namedColor(const std::string& name, Color& out) {
  // parseColor() is asked first; the table only adds names it does not accept.
  if (parseColor(name, out)) return true;
  static const std::array<std::pair<const char*, Color>, 7> extra{{
      {"blue", {0, 0, 1, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"orange", {1, 0.647f, 0, 1}},
      {"brown", {0.647f, 0.165f, 0.165f, 1}},
  }};
  for (const auto& [n, c] : extra)
    if (name == n) {
      out = c;
      return true;
    }
  return false;
}

float sizeOf(const Style& s) { return s.fontSize > 0 ? s.fontSize : frame().fontSize; }

ImVec2 measure(const std::vector<TextRun>& runs, float size) {
  ImFont* font = frame().font ? frame().font : ImGui::GetFont();
  // Runs may hold line breaks: measure the whole text, then the runs are placed line by line.
  std::string all;
  for (const auto& r : runs) all += r.text;
  return font->CalcTextSizeA(size, FLT_MAX, 0, all.c_str());
}

/// Draws runs from a top-left point, following line breaks.
void drawRuns(ImDrawList* dl, ImVec2 origin, const std::vector<TextRun>& runs, float size) {
  ImFont* font = frame().font ? frame().font : ImGui::GetFont();
  // The pen carries over between runs, so a colour change in mid-line continues where the last run
  // stopped. Only a line break returns it to the left edge and moves it down by one text size.
  ImVec2 pen = origin;
  for (const TextRun& r : runs) {
    ImU32 col = toImColor(times(r.color, frame().tint));
    size_t start = 0;
    while (start <= r.text.size()) {
      size_t nl = r.text.find('\n', start);
      std::string piece = r.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      if (!piece.empty()) {
        dl->AddText(font, size, pen, col, piece.c_str());
        pen.x += font->CalcTextSizeA(size, FLT_MAX, 0, piece.c_str()).x;
      }
      if (nl == std::string::npos) break;
      pen.x = origin.x;
      pen.y += size;
      start = nl + 1;
    }
  }
}

void beforeLayoutItem() {
  auto& groups = frame().groups;
  if (!groups.empty()) {
    // The first item starts the row, so only later ones are put beside their predecessor. A nested
    // group counts as one item of its parent, because it is counted before it is pushed.
    if (groups.back().horizontal && groups.back().items > 0) ImGui::SameLine();
    ++groups.back().items;
  }
}

}  // namespace

std::vector<TextRun> parseColorTags(const std::string& text, Color base) {
  std::vector<TextRun> runs;
  // The base colour at the bottom is never popped, so stack.back() is valid throughout.
  std::vector<Color> stack{base};
  std::string current;
  // Must run before the stack changes, since the collected text takes the colour on top.
  // "a<color=blue>b</color>c" gives three runs: a in the base colour, b in blue and c in the base
  // colour.
  auto flush = [&] {
    if (!current.empty()) runs.push_back({current, stack.back()});
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 7, "<color=") == 0) {
      size_t close = text.find('>', i + 7);
      Color c;
      if (close != std::string::npos) {
        std::string value = text.substr(i + 7, close - i - 7);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (namedColor(value, c)) {
          flush();
          stack.push_back(c);
          i = close + 1;
          continue;
        }
      }
    } else if (text.compare(i, 8, "</color>") == 0 && stack.size() > 1) {
      flush();
      stack.pop_back();
      i += 8;
      continue;
    }
    // Also reached by tags with an unknown colour or no closing bracket and by a surplus closing
    // tag, which therefore appear as plain text.
    current += text[i++];
  }
  flush();
  return runs;
}

Style defaultLabelStyle() { return Style{}; }

void label(Rect rect, const std::string& text, const Style& style) {
  if (!frame().open) return;
  float size = sizeOf(style);
  auto runs = parseColorTags(text, style.textColor);
  ImVec2 textSize = measure(runs, size);
  ImVec2 win = ImGui::GetWindowPos();
  ImVec2 lo(win.x + rect.x, win.y + rect.y);
  ImVec2 hi(lo.x + rect.width, lo.y + rect.height);
  int a = static_cast<int>(style.alignment);
  // The alignment value counts across the rows of a 3 by 3 grid: 5 is column 2, row 1, giving
  // factors 1 and 0.5, the right edge at middle height.
  float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f;
  ImVec2 at(lo.x + (rect.width - textSize.x) * fx, lo.y + (rect.height - textSize.y) * fy);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->PushClipRect(lo, hi, true);
  drawRuns(dl, at, runs, size);
  dl->PopClipRect();
}

void label(const std::string& text, const Style& style) {
  if (!frame().open) return;
  beforeLayoutItem();
  float size = sizeOf(style);
  auto runs = parseColorTags(text, style.textColor);
  ImVec2 textSize = measure(runs, size);
  ImVec2 at = ImGui::GetCursorScreenPos();
  drawRuns(ImGui::GetWindowDrawList(), at, runs, size);
  // Text put straight on the draw list takes no room in the layout, so a dummy item reserves it.
  // An empty label still takes up one line.
  ImGui::Dummy(ImVec2(std::max(textSize.x, 1.0f), std::max(textSize.y, size)));
}

void beginHorizontal() {
  if (!frame().open) return;
  beforeLayoutItem();
  ImGui::BeginGroup();
  frame().groups.push_back({true, 0});
}
void beginVertical() {
  if (!frame().open) return;
  beforeLayoutItem();
  ImGui::BeginGroup();
  frame().groups.push_back({false, 0});
}
void endHorizontal() {
  auto& f = frame();
  // An end call that does not match the innermost group is ignored, which keeps this stack in step
  // with ImGui's.
  if (!f.open || f.groups.empty() || !f.groups.back().horizontal) return;
  ImGui::EndGroup();
  f.groups.pop_back();
}
void endVertical() {
  auto& f = frame();
  if (!f.open || f.groups.empty() || f.groups.back().horizontal) return;
  ImGui::EndGroup();
  f.groups.pop_back();
}

Rect window(int id, Rect rect, const std::function<void(int)>& content, const std::string& title) {
  auto& f = frame();
  if (!f.open || f.windowDepth > 0) return rect;  // windows do not nest
  // rect is a copy, so the zeroed values are also what the caller gets back.
  for (float* v : {&rect.x, &rect.y, &rect.width, &rect.height})
    if (!std::isfinite(*v)) *v = 0;
  detail::WindowState& st = f.windows[id];
  st.dragDelta = Vec2(0, 0);
  ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y), ImGuiCond_Always);
  ImGui::SetNextWindowSize(ImVec2(std::max(rect.width, 1.0f), std::max(rect.height, 1.0f)), ImGuiCond_Always);
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove |
                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                           ImGuiWindowFlags_NoScrollWithMouse;
  if (title.empty()) flags |= ImGuiWindowFlags_NoTitleBar;
  ImGui::PushStyleColor(ImGuiCol_WindowBg, toImColor(times(Color{0.12f, 0.12f, 0.12f, 0.8f}, f.tint)));
  ImGui::PushStyleColor(ImGuiCol_Border, toImColor(times(Color{1, 1, 1, 0.5f}, f.tint)));
  ImGui::PushStyleColor(ImGuiCol_TitleBg, toImColor(times(Color{0.2f, 0.2f, 0.2f, 0.9f}, f.tint)));
  ImGui::PushStyleColor(ImGuiCol_TitleBgActive, toImColor(times(Color{0.25f, 0.25f, 0.25f, 0.9f}, f.tint)));
  ImGui::PushStyleColor(ImGuiCol_Text, toImColor(f.tint));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  // ImGui hides what follows ## but uses it for identity, so windows with equal titles stay apart
  // by id.
  std::string name = title + "##window" + std::to_string(id);
  ImGui::Begin(name.c_str(), nullptr, flags);
  // Groups open outside belong to another ImGui window; the content must neither end them nor
  // count its items in them.
  auto savedGroups = f.groups;
  f.groups.clear();
  ++f.windowDepth;
  f.window = &st;
  auto close = [&] {
    while (!f.groups.empty()) {
      ImGui::EndGroup();
      f.groups.pop_back();
    }
    f.groups = savedGroups;
    --f.windowDepth;
    f.window = nullptr;
    ImGui::End();
    ImGui::PopStyleVar();
    // The count must match the PushStyleColor calls above.
    ImGui::PopStyleColor(5);
  };
  try {
    if (content) content(id);
  } catch (...) {
    close();  // the GUI stays balanced; the hook's fault is reported by the caller
    throw;
  }
  close();
  // ImGui may not move the window itself, so a drag takes effect when the caller passes this
  // rectangle back. A window at 100, 50 dragged by 4, -2 returns 104, 48.
  return Rect{rect.x + st.dragDelta.x, rect.y + st.dragDelta.y, rect.width, rect.height};
}

void dragWindow(Rect area) {
  auto& f = frame();
  if (!f.open || !f.window) return;
  ImVec2 win = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  // The drag area is cut to the window's bounds, and one that lies wholly outside is dropped
  // below.
  float x0 = std::max(win.x, win.x + area.x), y0 = std::max(win.y, win.y + area.y);
  float x1 = std::min(win.x + size.x, win.x + area.x + area.width);
  float y1 = std::min(win.y + size.y, win.y + area.y + area.height);
  if (x1 <= x0 || y1 <= y0) return;
  ImVec2 cursor = ImGui::GetCursorScreenPos();
  ImGui::SetCursorScreenPos(ImVec2(x0, y0));
  ImGui::InvisibleButton("##drag", ImVec2(x1 - x0, y1 - y0));
  // Active rather than hovered, so a drag goes on while the button is held even if the pointer
  // leaves the area.
  if (ImGui::IsItemActive()) {
    ImVec2 d = ImGui::GetIO().MouseDelta;
    f.window->dragDelta += Vec2(d.x, d.y);
  }
  // Restores the layout position, so the drag area does not shift the items after it.
  ImGui::SetCursorScreenPos(cursor);
}

// Applies to what is drawn afterwards, until the next call or until beginFrame() resets it to
// white.
void setColor(Color tint) { frame().tint = tint; }
Color color() { return frame().tint; }

}  // namespace host::gui
