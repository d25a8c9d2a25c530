// Widgets on the screen: layout rectangles, fill images, text labels, buttons and text fields,
// and their fields as scene data.

#include <SDL.h>

#include <cmath>
#include <limits>

#include "RenderFixture.h"
#include "host/core/Project.h"
#include "host/core/Registry.h"
#include "host/input/Input.h"
#include "host/render/Button.h"
#include "host/render/Image.h"
#include "host/render/LayoutRect.h"
#include "host/render/TextField.h"
#include "host/render/TextLabel.h"

using namespace host;
using rendertest::RenderScene;

namespace {

/// Counts the button events that reach it through the method table.
class Tally : public Component {
 public:
  // Running totals that nothing here resets, so a test compares them with everything that has
  // happened since the component was added.
  int presses = 0, releases = 0, clicks = 0, edits = 0;
  void Press() { ++presses; }
  void Release() { ++releases; }
  void Click() { ++clicks; }
  void Edited() { ++edits; }
  // An event finds its method by the string registered here, so a handler left out of this list
  // can't be reached by call() below, even though the C++ method exists.
  static void describe(TypeBuilder<Tally>& t) {
    t.method("Press", &Tally::Press).method("Release", &Tally::Release).method("Click", &Tally::Click);
    t.method("Edited", &Tally::Edited);
  }
};

}  // namespace

// The quoted name is the one call() writes into its MethodCall, so the two strings have to stay
// the same.
HOST_COMPONENT_NAMED(Tally, "Tally");

namespace {

// Builds small widget scenes for the tests below, with events wired to a Tally so that what a
// button or field did can be read as numbers.
class Widgets : public RenderScene {
 protected:
  // Anchors are fractions of the parent's rectangle (the screen's when there is no parent) and
  // offsets are pixels added to them. On a 200x100 screen, anchors {1, 1} with offsets {-50, -20}
  // and {-10, -5} give corners 150,80 and 190,95, a rectangle 40 wide and 15 high.
  Entity& widget(const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 offMin = {0, 0}, Vec2 offMax = {0, 0}) {
    Entity& e = game->createEntity(name);
    auto& r = e.addComponent<LayoutRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.offsetMin = offMin;
    r.offsetMax = offMax;
    return e;
  }
  // An action with a single call, found by component and method name at run time. The target needs
  // a Tally of its own, as the name is looked up on that entity and not on the widget that fires
  // the event.
  Action call(Entity& target, const char* method) {
    Action a;
    a.calls.push_back(MethodCall{Ref<Entity>(target), "Tally", method});
    return a;
  }
};

TEST_F(Widgets, LayoutRectsFollowTheScreenShape) {
  struct Case {
    const char* name;
    int w, h;
    Vec2 anchorMin, anchorMax, offMin, offMax;
    // Position and then size, not two corners. In the inverted case the left edge lands at 80 and
    // the right one at 20, and the result is expected to keep x = 80 with width 0 instead of going
    // to -60.
    Rect expected;
  };
  const Case cases[] = {
      {"full screen", 100, 200, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0, 100, 200}},
      {"top bar in portrait", 100, 200, {0, 0}, {1, 0}, {0, 0}, {0, 30}, {0, 0, 100, 30}},
      {"top bar in landscape", 200, 100, {0, 0}, {1, 0}, {0, 0}, {0, 30}, {0, 0, 200, 30}},
      {"bottom-right corner button", 200, 100, {1, 1}, {1, 1}, {-50, -20}, {-10, -5}, {150, 80, 40, 15}},
      {"centred half", 200, 100, {0.25f, 0.25f}, {0.75f, 0.75f}, {0, 0}, {0, 0}, {50, 25, 100, 50}},
      {"inverted corners collapse", 100, 100, {0.8f, 0}, {0.2f, 1}, {0, 0}, {0, 0}, {80, 0, 0, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same bar anchors are tried on both screen shapes: the width follows the screen, 100 and
    // then 200, while the height stays at the 30 pixels given by the offset.
    open(c.w, c.h);
    Entity& e = widget("W", c.anchorMin, c.anchorMax, c.offMin, c.offMax);
    EXPECT_EQ(e.findComponent<LayoutRect>()->screenRect(), c.expected);
  }
  // Nested rects place themselves inside their parent's rect.
  open(200, 100);
  Entity& panel = widget("Panel", {0.5f, 0}, {1, 1});
  // The panel is the right half of the screen, x from 100 to 200. The child starts at 100 + 10 =
  // 110 and ends at 200 - 10 = 190, so it is 80 wide, and its top anchor of 0.5 puts it at y = 50.
  Entity& child = widget("Child", {0, 0.5f}, {1, 1}, {10, 0}, {-10, 0});
  child.setParent(&panel);
  EXPECT_EQ(child.findComponent<LayoutRect>()->screenRect(), (Rect{110, 50, 80, 50}));
}

TEST_F(Widgets, FillImageDrawsItsFilledPart) {
  struct Case {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    float amount;
    // Screen y grows downwards, so a fill from the bottom holds the larger y values. A quarter
    // from the top ends at y = 25, which is why the probes sit on either side of it at 20 and 30.
    Vec2 filled, empty;  // a pixel inside the filled part, one outside it
  };
  const Case cases[] = {
      {"half from the left", FillMethod::Horizontal, FillOrigin::Start, 0.5f, {45, 50}, {55, 50}},
      {"half from the right", FillMethod::Horizontal, FillOrigin::End, 0.5f, {55, 50}, {45, 50}},
      {"half from the bottom", FillMethod::Vertical, FillOrigin::Start, 0.5f, {50, 55}, {50, 45}},
      {"a quarter from the top", FillMethod::Vertical, FillOrigin::End, 0.25f, {50, 20}, {50, 30}},
      {"no fill method shows it all", FillMethod::None, FillOrigin::Start, 0.1f, {95, 95}, {-1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest has already run SetUp once before the body; running it again gives each case a
    // set-up of its own.
    SetUp();
    auto& img = widget("Bar", {0, 0}, {1, 1}).addComponent<Image>();
    img.color = Color::red();
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.setFillAmount(c.amount);
    frame();
    EXPECT_TRUE(is(static_cast<int>(c.filled.x), static_cast<int>(c.filled.y), Color::red()));
    // A negative x marks a case with no pixel outside the filled part, as when the whole image
    // shows.
    if (c.empty.x >= 0) {
      EXPECT_TRUE(is(static_cast<int>(c.empty.x), static_cast<int>(c.empty.y), Color::black()));
    }
  }
  // Exactly half of the pixels at 0.5.
  SetUp();
  auto& img = widget("Bar", {0, 0}, {1, 1}).addComponent<Image>();
  img.color = Color::green();
  // The fill method is left at its default, so the count also depends on that default being one
  // that cuts the image: half of 100 x 100 pixels is 5000, while an uncut image would give 10000.
  img.setFillAmount(0.5f);
  frame();
  EXPECT_EQ(count({0, 0, 100, 100}, rendertest::greenish), 5000);
}

// The values are compared exactly. NaN needs its own care, since each ordered comparison with it
// is false and a plain pair of range checks would let it through; a stored NaN would fail here
// because it doesn't equal even itself.
TEST(ImageFill, StoredWithinZeroToOne) {
  const std::pair<float, float> cases[] = {
      {0.34f, 0.34f},
      {1.0f, 1.0f},
      {1.5f, 1.0f},
      {200.0f, 1.0f},
      {-0.1f, 0.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {std::numeric_limits<float>::infinity(), 1.0f},
  };
  Image img;
  for (auto [given, stored] : cases) {
    img.setFillAmount(given);
    EXPECT_EQ(img.fillAmount(), stored) << given;
  }
}

TEST_F(Widgets, TextLabelDrawsItsTextInItsColourAndPlace) {
  open(200, 60);
  auto& label = widget("Score", {0, 0}, {1, 1}).addComponent<TextLabel>();
  label.text = "HHHH";
  label.color = Color::green();
  label.fontSize = 30;
  label.align = HAlign::Right;
  frame();
  EXPECT_GT(count({100, 0, 100, 60}, rendertest::greenish), 80);
  // Counts whatever isn't dark, not just green, so stray glyph pixels of any shade in the left
  // half fail the test.
  EXPECT_EQ(count({0, 0, 100, 60}, [](Color c) { return !rendertest::dark(c); }), 0) << "right aligned";
  // The same label is changed in place between frames. Drawing left over from the old text or
  // alignment would show up as lit pixels from x = 60 onwards, which must be empty for a single H
  // on the left.
  label.color = Color::red();
  label.align = HAlign::Left;
  label.text = "H";
  frame();
  EXPECT_GT(count({0, 0, 40, 60}, rendertest::reddish), 20);
  EXPECT_EQ(count({60, 0, 140, 60}, [](Color c) { return !rendertest::dark(c); }), 0);
}

TEST_F(Widgets, ButtonRunsItsEventsFromThePointer) {
  Entity& host = game->createEntity("Menu");
  auto& tally = host.addComponent<Tally>();
  // The button covers the top left quarter, up to 50,50 on the 100x100 screen, so 40,40 is inside
  // and 80,80 is outside.
  Entity& e = widget("Play", {0, 0}, {0.5f, 0.5f});
  auto& b = e.addComponent<Button>();
  b.onPress = call(host, "Press");
  b.onRelease = call(host, "Release");
  b.onClick = call(host, "Click");

  struct Step {
    const char* name;
    Vec2 down, up;
    bool interactable;
    // Totals expected after the step, carried over from the steps before it. Letting go outside
    // takes releases from 1 to 2 but leaves clicks at 1, and the two steps after it change
    // nothing.
    int presses, releases, clicks;
  };
  const Step steps[] = {
      {"tap inside", {10, 10}, {12, 12}, true, 1, 1, 1},
      {"press inside, let go outside", {10, 10}, {80, 80}, true, 2, 2, 1},
      {"press outside", {80, 80}, {10, 10}, true, 2, 2, 1},
      {"not interactable", {10, 10}, {10, 10}, false, 2, 2, 1},
      {"interactable again", {40, 40}, {40, 40}, true, 3, 3, 2},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    b.interactable = s.interactable;
    renderer->pointerPressed(s.down);
    // The press and the release are given a frame each, so the button goes through its held state
    // between them.
    frame();
    renderer->pointerReleased(s.up);
    frame();
    EXPECT_EQ(tally.presses, s.presses);
    EXPECT_EQ(tally.releases, s.releases);
    EXPECT_EQ(tally.clicks, s.clicks);
    // The held state has to end even when the pointer was let go outside the button.
    EXPECT_FALSE(b.pressed());
  }

  // Scripted clicks press and release the named entity's button.
  renderer->queueClick("Play");
  // One frame handles the whole scripted click, both press and release, which takes the clicks
  // from 2 to 3.
  frame();
  EXPECT_EQ(tally.clicks, 3);
  Log::clear();
  // Three clicks that fail for different reasons, queued for one frame. Each must log its own
  // message, so a failure must not drop those queued after it.
  renderer->queueClick("Nobody");
  renderer->queueClick("Menu");
  b.interactable = false;
  renderer->queueClick("Play");
  frame();
  EXPECT_TRUE(Log::contains("click: no entity named 'Nobody'"));
  EXPECT_TRUE(Log::contains("click: entity 'Menu' has no Button"));
  EXPECT_TRUE(Log::contains("click: the Button on 'Play' is not interactable"));
  EXPECT_EQ(tally.clicks, 3);
}

TEST_F(Widgets, PointerAndScriptedClicksComeFromInputWhenTheGameHasIt) {
  // Input is sampled before the renderer, as the application adds them.
  game = std::make_unique<Game>(Project::defaults(SKOKAN_ASSETS_DIR));
  auto& input = game->addSystem(std::make_unique<Input>());
  RendererOptions o;
  o.width = 100;
  o.height = 100;
  // Replacing the game destroys the old one along with its systems, so the fixture's renderer
  // pointer has to be set to the new renderer before anything uses it.
  renderer = &game->addSystem(std::make_unique<Renderer>(game->project(), o));
  Entity& host = game->createEntity("Menu");
  auto& tally = host.addComponent<Tally>();
  auto& b = widget("Play", {0, 0}, {0.5f, 0.5f}).addComponent<Button>();
  b.onClick = call(host, "Click");

  // This click is queued on Input, not on the renderer as in the test above, and must still reach
  // the button within one frame.
  input.click("Play");
  frame();
  EXPECT_EQ(tally.clicks, 1);

  auto mouse = [&](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    input.handleEvent(e);
    renderer->handleEvent(e);  // the application hands every event to both: the press counts once
  };
  mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  frame();
  EXPECT_TRUE(b.pressed());
  mouse(SDL_MOUSEBUTTONUP, 12, 12);
  frame();
  EXPECT_FALSE(b.pressed());
  // One scripted click and one mouse click make 2; a press or release acted on by both systems
  // could raise it further.
  EXPECT_EQ(tally.clicks, 2);
}

TEST_F(Widgets, FingersPressButtonsOneEachAndScriptsTypeIntoTheFocusedField) {
  game = std::make_unique<Game>(Project::defaults(SKOKAN_ASSETS_DIR));
  auto& input = game->addSystem(std::make_unique<Input>());
  RendererOptions o;
  o.width = 200;
  o.height = 100;
  renderer = &game->addSystem(std::make_unique<Renderer>(game->project(), o));
  Entity& host = game->createEntity("Menu");
  auto& tally = host.addComponent<Tally>();
  auto& arrow = widget("Arrow", {0, 0.5f}, {0.25f, 1}).addComponent<Button>();
  arrow.onPress = call(host, "Press");
  arrow.onRelease = call(host, "Release");
  auto& jump = widget("Jump", {0.75f, 0.5f}, {1, 1}).addComponent<Button>();
  jump.onClick = call(host, "Click");
  // On this 200x100 screen the arrow covers x 0 to 50 and jump x 150 to 200, both from y = 50
  // down, and the field covers y 0 to 40. The script's touch points are chosen to fall inside
  // these.
  auto& field = widget("Name", {0, 0}, {1, 0.4f}).addComponent<TextField>();

  // Scripted fingers go through the same path as real ones: one holds the arrow while another
  // taps jump; a second finger on the held arrow presses nothing more.
  input.setScript(
      InputScript::parse("1 +Touch 3 20 80\n"
                         "2 +Touch 5 180 80\n"
                         "3 -Touch 5 180 80\n"
                         "4 +Touch 6 30 70\n"
                         "5 -Touch 6 30 70\n"
                         "6 -Touch 3 20 80\n"
                         "7 +Touch 1 100 20\n"
                         "8 -Touch 1 100 20\n"
                         "8 type Jo\n"
                         "9 type \xC5\xA1"
                         "a\n",
                         "fingers"));
  // State after each of the first six frames, with running totals. Only jump has a click event, so
  // clicks counts its taps alone.
  struct Expect {
    bool arrowHeld, jumpHeld;
    int presses, releases, clicks;
  };
  // In frame 4 finger 6 lands on the arrow that finger 3 holds, and presses stays at 1. Lifting
  // finger 6 in frame 5 doesn't release the arrow; that happens in frame 6, when finger 3 goes up.
  const Expect steps[] = {{true, false, 1, 0, 0}, {true, true, 1, 0, 0},  {true, false, 1, 0, 1},
                          {true, false, 1, 0, 1}, {true, false, 1, 0, 1}, {false, false, 1, 1, 1}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    frame();
    EXPECT_EQ(arrow.pressed(), steps[i].arrowHeld);
    EXPECT_EQ(jump.pressed(), steps[i].jumpHeld);
    EXPECT_EQ(tally.presses, steps[i].presses);
    EXPECT_EQ(tally.releases, steps[i].releases);
    EXPECT_EQ(tally.clicks, steps[i].clicks);
  }
  EXPECT_TRUE(input.touchScreen());
  // Frames 7 to 9 of the script: the tap on the field begins and ends, and the text typed in
  // frames 8 and 9 goes into it.
  frame();
  frame();
  frame();
  EXPECT_TRUE(field.editing());
  // The literal is split because a hex escape takes in as many hex digits as follow it, and the
  // letter a is one of them.
  EXPECT_EQ(field.text,
            "Jo\xC5\xA1"
            "a");

  // SDL's mouse copy of a finger does not press a second time.
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  // SDL marks the mouse events it makes from touches with this id. The position is on the arrow,
  // so the event would press it if it were taken for a real mouse.
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 20;
  e.button.y = 80;
  input.handleEvent(e);
  renderer->handleEvent(e);
  frame();
  EXPECT_FALSE(arrow.pressed());
  EXPECT_EQ(tally.presses, 1);
}

TEST_F(Widgets, TopmostButtonTakesThePressAndDrawsItsState) {
  Entity& host = game->createEntity("Menu");
  auto& tally = host.addComponent<Tally>();
  auto& under = widget("Under", {0, 0}, {1, 1}).addComponent<Button>();
  // Wired to Press so that clicks on this button are counted apart from those on the upper one.
  // The tap at 20,20 lies inside both, and the button created later is the one on top.
  under.onClick = call(host, "Press");
  auto& over = widget("Over", {0, 0}, {0.5f, 1}).addComponent<Button>();
  over.onClick = call(host, "Click");
  over.normalColor = Color::green();
  over.pressedColor = Color::red();
  renderer->pointerPressed({20, 20});
  frame();
  EXPECT_TRUE(is(20, 20, Color::red())) << "pressed colour while held";
  renderer->pointerReleased({20, 20});
  frame();
  EXPECT_TRUE(is(20, 20, Color::green()));
  EXPECT_EQ(tally.clicks, 1);
  EXPECT_EQ(tally.presses, 0) << "the button underneath gets nothing";
}

TEST_F(Widgets, TextFieldTakesTypedText) {
  Entity& host = game->createEntity("Menu");
  auto& tally = host.addComponent<Tally>();
  auto& field = widget("Name", {0, 0}, {1, 0.5f}).addComponent<TextField>();
  // The limit counts characters, not bytes: the four letters kept below take six bytes in UTF-8.
  field.characterLimit = 4;
  field.onEndEdit = call(host, "Edited");
  // Text and key events go straight to the renderer, and their effect is checked without running a
  // frame in between.
  auto typeText = [&](const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    renderer->handleEvent(e);
  };
  auto key = [&](SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    renderer->handleEvent(e);
  };
  typeText("ignored");  // not editing yet
  EXPECT_EQ(field.text, "");
  renderer->pointerPressed({10, 10});
  renderer->pointerReleased({10, 10});
  frame();
  ASSERT_TRUE(field.editing());
  typeText("Jo");
  typeText("\xC5\xA1\xC3\xA1k");  // "šák": two-byte letters count as one each
  // Jo and the two accented letters fill the limit of 4, so the k at the end of the same event is
  // dropped while the letters before it are kept.
  EXPECT_EQ(field.text, "Jo\xC5\xA1\xC3\xA1");
  // Backspace has to remove both bytes of the last letter; taking only one would leave broken
  // UTF-8 in the text.
  key(SDLK_BACKSPACE);
  EXPECT_EQ(field.text, "Jo\xC5\xA1");
  key(SDLK_RETURN);
  EXPECT_FALSE(field.editing());
  EXPECT_EQ(tally.edits, 1);
  // A tap elsewhere ends editing too.
  renderer->pointerPressed({10, 10});
  frame();
  // The field covers only the top half of the screen, so y = 90 is below it. This ends the second
  // edit without Return and must fire the end event just the same.
  renderer->pointerPressed({10, 90});
  frame();
  EXPECT_FALSE(field.editing());
  EXPECT_EQ(tally.edits, 2);
}

TEST(WidgetData, FieldsLoadFromASceneAndBadValuesAreNamed) {
  auto game = std::make_unique<Game>(Project::load(SKOKAN_TEST_DATA_DIR "/data"));
  game->loadSceneNow("Widgets");
  Entity* bar = game->findByName("Bar");
  ASSERT_NE(bar, nullptr);
  auto* img = bar->findComponent<Image>();
  ASSERT_NE(img, nullptr);
  // The limit on the fill amount has to hold for values read from a scene too, not only for those
  // passed to setFillAmount.
  EXPECT_EQ(img->fillAmount(), 1.0f) << "authored 2.5 is stored as 1";
  EXPECT_EQ(img->fillMethod, FillMethod::Vertical);
  auto* rect = bar->findComponent<LayoutRect>();
  EXPECT_EQ(rect->anchorMax, Vec2(1, 0.1f));
  auto* label = game->findByName("Title")->findComponent<TextLabel>();
  EXPECT_EQ(label->text, "Skokan");
  EXPECT_EQ(label->color, Color::yellow());
  EXPECT_EQ(label->align, HAlign::Center);
  auto* button = game->findByName("Play")->findComponent<Button>();
  EXPECT_FALSE(button->interactable);
  // Stops the test here if the count is wrong, since the next check reads the first element.
  ASSERT_EQ(button->onClick.calls.size(), 1u);
  EXPECT_EQ(button->onClick.calls[0].method, "Click");

  try {
    game->loadSceneNow("BadWidgets");
    // Without this the test would pass when the bad scene loads with no exception at all.
    ADD_FAILURE() << "no error";
  } catch (const LoadError& e) {
    std::string what = e.what();
    // The message has to lead a scene's author to the mistake: the file, the component with its
    // field, and the values that are accepted.
    EXPECT_NE(what.find("BadWidgets.json"), std::string::npos) << what;
    EXPECT_NE(what.find("TextLabel.align"), std::string::npos) << what;
    EXPECT_NE(what.find("one of: left, center, right"), std::string::npos) << what;
  }
}

}  // namespace
