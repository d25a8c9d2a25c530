// The immediate-mode GUI: colour tags, labels at rectangles and in layout groups, a
// draggable window, the global tint, and hooks that fault halfway through.

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "host/core/Fault.h"
#include "host/core/Registry.h"
#include "host/render/Gui.h"
#include "support/TempDir.h"

using namespace host;
using rendertest::RenderScene;

namespace {

/// Runs whatever the test gives it in its GUI pass.
class GuiProbe : public Component {
 public:
  // Called on each GUI pass while the component is enabled. A test that captures its locals by
  // reference must keep them alive for as long as it runs frames.
  std::function<void()> draw;
  void guiPass() override {
    if (draw) draw();
  }
  static void describe(TypeBuilder<GuiProbe>&) {}
};

}  // namespace

// Registration stands at global scope, which is why the unnamed namespace is closed before it and
// opened again after it.
HOST_COMPONENT_NAMED(GuiProbe, "GuiProbe");

namespace {

// Each test opens a surface, adds probes that draw, runs frames and then searches the finished
// pixels by colour. Distinct text colours are what tell one label from another.
class Gui : public RenderScene {
 protected:
  // Each call makes a new entity, so several probes can draw in the same frame. The returned
  // reference lets a test switch its probe off or destroy it.
  GuiProbe& probe(std::function<void()> draw) {
    auto& p = game->createEntity("Gui").addComponent<GuiProbe>();
    p.draw = std::move(draw);
    return p;
  }
  /// The bounding box of the pixels that pass pred, or an empty rect.
  Rect where(const std::function<bool(Color)>& pred) const {
    // The minimums start above any screen coordinate and the maximums below zero, so the first
    // matching pixel sets all four.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (int y = 0; y < renderer->screenHeight(); ++y)
      for (int x = 0; x < renderer->screenWidth(); ++x)
        if (pred(renderer->pixel(x, y))) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    // x1 is still -1 only if no pixel matched. The empty rect has width 0, which the tests use to
    // tell that nothing was drawn.
    if (x1 < 0) return {};
    // Both ends are inclusive, hence the + 1: a single matching pixel gives a width and height of
    // 1.
    return Rect{float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
  }
  static gui::Style big() {
    gui::Style s = gui::defaultLabelStyle();
    s.fontSize = 28;
    return s;
  }
};

TEST(ColorTags, SplitIntoRuns) {
  struct Case {
    const char* text;
    std::vector<gui::TextRun> runs;
  };
  const Color w = Color::white(), y = Color::yellow(), orange{1, 127 / 255.0f, 0, 1};
  // Closing a tag returns to the colour around it, so c is red again after the green b. Six hex
  // digits leave alpha at 1; eight give it in the last pair, where 80 is 128 / 255.
  const Case cases[] = {
      {"plain", {{"plain", w}}},
      {"PowerUp count: <color=yellow>5</color>", {{"PowerUp count: ", w}, {"5", y}}},
      {"You picked up <color=#FF7F00>Speed</color>!", {{"You picked up ", w}, {"Speed", orange}, {"!", w}}},
      {"<color=red>a<color=green>b</color>c</color>",
       {{"a", Color::red()}, {"b", Color::green()}, {"c", Color::red()}}},
      {"<color=#00FF0080>half</color>", {{"half", Color{0, 1, 0, 128 / 255.0f}}}},
      {"<color=nosuch>x</color>", {{"<color=nosuch>x</color>", w}}},  // not a colour: shown as it stands
      {"a</color>b", {{"a</color>b", w}}},                            // a stray close tag too
      {"<color=red>open to the end", {{"open to the end", Color::red()}}},
      {"<color=red", {{"<color=red", w}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto runs = gui::parseColorTags(c.text, w);
    // Must stop the test on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text);
      // One step of an 8-bit channel is about 0.0039, so a tolerance of 0.001 still catches a
      // colour that is off by a single level.
      EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-3);
      EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-3);
      EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-3);
      EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-3);
    }
  }
}

TEST_F(Gui, TaggedPartOfALabelDrawsInTheTagsColour) {
  open(300, 60);
  probe([] { gui::label(Rect{0, 0, 300, 60}, "<color=red>MMMM</color><color=#00FF00>MMMM</color>", big()); });
  frame();
  Rect red = where(rendertest::reddish), green = where(rendertest::greenish);
  // The widths are checked first because an empty rect sits at 0, 0 and would make the position
  // checks below meaningless.
  ASSERT_GT(red.width, 20);
  ASSERT_GT(green.width, 20);
  EXPECT_LE(red.x + red.width, green.x + 2) << "the red run comes first, the green one after it";
  EXPECT_NEAR(red.y, green.y, 2);
}

TEST_F(Gui, LabelsKeepToTheirRectangleAndAlignment) {
  open(200, 100);
  probe([] {
    gui::Style s = big();
    s.textColor = Color::green();
    s.alignment = gui::Anchor::LowerRight;
    gui::label(Rect{100, 50, 100, 50}, "W", s);
  });
  frame();
  Rect g = where(rendertest::greenish);
  ASSERT_GT(g.width, 0);
  // The rectangle spans x 100 to 200 and y 50 to 100. A lower-right "W" must start in its right
  // half, while a left-aligned one would start near 100.
  EXPECT_GE(g.x, 150);
  EXPECT_GE(g.y, 60);
}

TEST_F(Gui, LayoutGroupsPlaceLabelsInRowsAndColumns) {
  for (bool horizontal : {true, false}) {
    SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
    // Opening again replaces the game, so the probe of the previous direction no longer draws.
    open(300, 200);
    probe([horizontal] {
      horizontal ? gui::beginHorizontal() : gui::beginVertical();
      gui::label("<color=red>AB</color>", big());
      gui::label("<color=#00FF00>AB</color>", big());
      horizontal ? gui::endHorizontal() : gui::endVertical();
    });
    frame();
    Rect red = where(rendertest::reddish), green = where(rendertest::greenish);
    ASSERT_GT(red.width, 0);
    ASSERT_GT(green.width, 0);
    if (horizontal) {
      EXPECT_GE(green.x, red.x + red.width);
      EXPECT_NEAR(green.y, red.y, 2);
    } else {
      EXPECT_GE(green.y, red.y + red.height);
      EXPECT_NEAR(green.x, red.x, 2);
    }
  }
}

TEST_F(Gui, WindowMovesWhenDraggedByItsDragArea) {
  open(300, 200);
  Rect rect{100, 50, 75, 50};
  bool allowDrag = true;
  int contentCalls = 0;
  probe([&] {
    gui::setColor(Color::green());
    // The returned rectangle is stored and passed back in on the next pass; that is how a drag
    // adds up from frame to frame.
    rect = gui::window(
        0, rect,
        [&](int id) {
          EXPECT_EQ(id, 0);
          ++contentCalls;
          // Positions inside the window count from its own corner, so 0, 0 here is 100, 50 on the
          // screen at first.
          gui::label(Rect{0, 0, rect.width, rect.height}, "60 FPS");
          if (allowDrag) gui::dragWindow(Rect{0, 0, 300, 200});
        },
        "");
  });
  frame();
  EXPECT_EQ(contentCalls, 1);
  // Accepts weaker green than greenish does, 0.3 instead of 0.5, and sets no limit on blue.
  Rect tinted = where([](Color c) { return c.g > 0.3f && c.r < 0.2f; });
  EXPECT_NEAR(tinted.x, 100, 2) << "the window shows where its rectangle says, in the tint";

  // A frame runs after each pointer event so that the GUI pass sees every step of the drag. The
  // pointer travels 30 right and 20 down while pressed, which takes the window from 100, 50 to
  // 130, 70.
  renderer->pointerMoved({110, 60});
  frame();
  renderer->pointerPressed({110, 60});
  frame();
  renderer->pointerMoved({140, 80});
  frame();
  renderer->pointerReleased({140, 80});
  frame();
  EXPECT_EQ(rect, (Rect{130, 70, 75, 50}));

  // The next press at 140, 80 lies inside the moved window, so only the missing drag area can keep
  // it from following the pointer.
  allowDrag = false;  // without a drag area the window stays put
  renderer->pointerPressed({140, 80});
  frame();
  renderer->pointerMoved({20, 20});
  frame();
  renderer->pointerReleased({20, 20});
  frame();
  EXPECT_EQ(rect, (Rect{130, 70, 75, 50}));
}

TEST_F(Gui, HooksThatFaultMidwayLeaveTheGuiWorking) {
  open(200, 100);
  // The fault leaves the horizontal group open, since no endHorizontal is reached. The second
  // probe faults inside a window's content, and the third must still draw in its own place.
  probe([] {
    gui::beginHorizontal();
    gui::label("left open");
    fault("lookup found nothing");
  });
  probe([] { gui::window(7, Rect{0, 0, 50, 50}, [](int) { fault("empty reference"); }); });
  probe([] { gui::label(Rect{0, 50, 200, 50}, "<color=red>still here</color>", big()); });
  for (int i = 0; i < 3; ++i) frame();
  // Two faulting probes over three frames: a hook that faults is called again in the next frame.
  EXPECT_EQ(game->faultCount(), 6);
  EXPECT_GT(where(rendertest::reddish).width, 20);
}

TEST_F(Gui, ScreenResizedDuringTheGuiPassTakesEffectNextFrame) {
  open(200, 100);
  probe([this] {
    gui::label(Rect{0, 0, 200, 100}, "<color=red>turned</color>", big());
    // The size is asked for while the old surface is being drawn on, so the first frame must still
    // end at 200 wide. The condition stops asking once the new width is in effect.
    if (renderer->screenWidth() == 200) renderer->setScreenSize(100, 200);
  });
  frame();
  EXPECT_EQ(renderer->screenWidth(), 200);
  frame();
  EXPECT_EQ(renderer->screenWidth(), 100);
  EXPECT_EQ(renderer->screenHeight(), 200);
  EXPECT_GT(where(rendertest::reddish).width, 20) << "the GUI draws on the new surface";
}

TEST_F(Gui, DamagedFontIsReportedAndTheGuiFallsBack) {
  testsupport::TempDir tmp("render-badfont");
  const std::filesystem::path dir = tmp.dir();
  std::filesystem::create_directories(dir / "fonts");
  for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // open() looks for the fonts.
    std::ofstream(dir / "fonts" / name) << "not a font at all";
  }
  // Cleared before open(), since the message is expected from setting up the renderer and not from
  // a frame.
  Log::clear();
  open(200, 100, dir);
  EXPECT_TRUE(Log::contains("DejaVuSans.ttf cannot be used; the GUI uses its built-in font"));
  probe([] { gui::label(Rect{0, 0, 200, 100}, "<color=red>MMM</color>"); });
  frame();
  EXPECT_GT(where(rendertest::reddish).width, 5);
}

TEST_F(Gui, CallsOutsideTheGuiPassDoNothing) {
  gui::label(Rect{0, 0, 10, 10}, "early");
  // A group begun as vertical and ended as horizontal must leave nothing behind that upsets the
  // real pass in frame() below.
  gui::beginVertical();
  gui::endHorizontal();
  // The window hands back the rectangle it was given, and its content function must not run.
  EXPECT_EQ(gui::window(1, Rect{1, 2, 3, 4}, [](int) { ADD_FAILURE() << "no window outside the GUI pass"; }),
            (Rect{1, 2, 3, 4}));
  frame();
  SUCCEED();
}

// The GUI frame is left out while no component draws GUI: what the last one drew goes with it,
// and it comes back with the next component that draws.
TEST_F(Gui, WithNothingDrawingGuiNoGuiIsLeftOnScreen) {
  open(200, 100);
  GuiProbe& p = probe([] { gui::label(Rect{0, 0, 200, 100}, "<color=red>MMM</color>", big()); });
  frame();
  EXPECT_TRUE(game->hookInUse(TickHook::Gui));
  EXPECT_GT(where(rendertest::reddish).width, 5);
  p.setEnabled(false);
  frame();
  EXPECT_FALSE(game->hookInUse(TickHook::Gui));
  EXPECT_EQ(where(rendertest::reddish).width, 0) << "the switched-off label is not drawn again";
  p.setEnabled(true);
  frame();
  EXPECT_GT(where(rendertest::reddish).width, 5);
  // p belongs to the entity being destroyed, so nothing after this line may use it.
  game->destroy(p.entity());
  frame();
  frame();
  EXPECT_FALSE(game->hookInUse(TickHook::Gui));
  EXPECT_EQ(where(rendertest::reddish).width, 0);
}

}  // namespace
