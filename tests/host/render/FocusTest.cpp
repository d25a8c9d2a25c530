// The widgets' focus: keys and gamepad buttons moving it, clicking and going back, the panel in
// front taking it, text fields typed into through it, and the ring that shows it.

#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "host/core/Project.h"
#include "host/core/Registry.h"
#include "host/input/Input.h"
#include "host/render/Button.h"
#include "host/render/Image.h"
#include "host/render/LayoutRect.h"
#include "host/render/TextField.h"

using namespace host;

namespace {

/// Counts what the buttons call, and closes the panel on "Close".
class FocusTally : public Component {
 public:
  // Method names in the order they were called; the tests check both the order and the running
  // total.
  std::vector<std::string> calls;
  // Set only by the test that opens a panel. Elsewhere it stays empty, which is why Close() checks
  // it.
  Ref<Entity> panel;
  void A() { calls.push_back("A"); }
  void B() { calls.push_back("B"); }
  void C() { calls.push_back("C"); }
  void Yes() { calls.push_back("Yes"); }
  // Switches the panel off from inside the click of a button on that same panel, so the focus has
  // to cope with its widget going away during the call.
  void Close() {
    calls.push_back("Close");
    if (panel) panel->setActive(false);
  }
  void Submitted() { calls.push_back("Submitted"); }
  void Edited() { calls.push_back("Edited"); }
  // Buttons and fields call these methods by name, so a method used in a MethodCall has to be
  // listed here as well as declared.
  static void describe(TypeBuilder<FocusTally>& t) {
    t.method("A", &FocusTally::A).method("B", &FocusTally::B).method("C", &FocusTally::C);
    t.method("Yes", &FocusTally::Yes).method("Close", &FocusTally::Close);
    t.method("Submitted", &FocusTally::Submitted).method("Edited", &FocusTally::Edited);
  }
};

}  // namespace

// This name is the string the MethodCalls below use to find the component, so the two must change
// together.
HOST_COMPONENT_NAMED(FocusTally, "FocusTally");

namespace {

// A small menu scene in which input goes in at one end and method names come out at the other: a
// key reaches Input, the next frame lets the renderer move the focus or click, and the widget's
// bound call lands in the tally. The tests then compare the focused widget's name and the tally's
// list.
class Focus : public rendertest::RenderScene {
 protected:
  void SetUp() override {
    game = std::make_unique<Game>(Project::defaults(SKOKAN_ASSETS_DIR));
    input = &game->addSystem(std::make_unique<Input>());
    RendererOptions o;
    // At 200 x 200 a fraction converts easily to pixels: 0.25 is 50. The pointer positions and
    // pixel counts below depend on this size.
    o.width = 200;
    o.height = 200;
    renderer = &game->addSystem(std::make_unique<Renderer>(game->project(), o));
    // Made before any widget, because button() binds each click to this entity.
    tally = &game->createEntity("Menu").addComponent<FocusTally>();
  }
  // The rectangle is given in fractions of the parent, or of the screen without one. It becomes a
  // pair of anchors: x 0.1 with width 0.3 spans 0.1 to 0.4, or 20 to 80 pixels on screen.
  Entity& widget(const char* name, Rect r, Entity* parent = nullptr) {
    Entity& e = game->createEntity(name);
    if (parent) e.setParent(parent, false);
    auto& lr = e.addComponent<LayoutRect>();
    lr.anchorMin = {r.x, r.y};
    lr.anchorMax = {r.x + r.width, r.y + r.height};
    return e;
  }
  // The order of these calls matters: the first button made is the one focused at the start, and
  // Tab follows the same order.
  Button& button(const char* name, Rect r, const char* method, Entity* parent = nullptr) {
    auto& b = widget(name, r, parent).addComponent<Button>();
    b.onClick.calls.push_back(MethodCall{Ref<Entity>(tally->entity()), "FocusTally", method});
    return b;
  }
  /// Presses and lets go of the keys given, one frame each.
  void tap(int code) {
    // The press and the release each get a frame, so tapping the same key twice counts as two
    // presses.
    input->press(code);
    frame();
    input->release(code);
    frame();
  }
  // Gives "-" when nothing has the focus, so a failed comparison still prints something readable.
  std::string focused() const { return renderer->focusedWidget() ? renderer->focusedWidget()->name() : "-"; }

  Input* input = nullptr;
  FocusTally* tally = nullptr;
};

TEST_F(Focus, KeysAndTheGamepadMoveItAndClick) {
  // A column of three buttons and one to the right of the middle one.
  button("Top", {0.1f, 0.1f, 0.3f, 0.15f}, "A");
  button("Middle", {0.1f, 0.4f, 0.3f, 0.15f}, "B");
  button("Bottom", {0.1f, 0.7f, 0.3f, 0.15f}, "C");
  button("Side", {0.6f, 0.42f, 0.3f, 0.15f}, "Yes");
  auto& off = button("Not focusable", {0.6f, 0.1f, 0.3f, 0.15f}, "Yes");
  // Neither this button nor the unbound one below may take the focus. The steps prove it with Tab,
  // which goes from Side straight on to Top.
  off.focusable = false;
  auto& blocker = widget("Blocker", {0.6f, 0.7f, 0.3f, 0.15f}).addComponent<Button>();  // bound to nothing
  (void)blocker;
  frame();
  EXPECT_EQ(focused(), "Top") << "the first widget is focused at once";

  struct Step {
    int key;
    const char* focus;
    // The total number of calls after the tap, not those the tap added.
    size_t calls;
  };
  // Arrows stop at the edge, as the second Down on Bottom shows, while Tab runs on from Side to
  // Top. Return, Space, the keypad's Enter and the pad's south button all click the focused widget
  // without moving the focus.
  const Step steps[] = {
      {Key::Down, "Middle", 0},  {Key::Down, "Bottom", 0},    {Key::Down, "Bottom", 0},  // no wrap
      {Key::Up, "Middle", 0},    {Key::Right, "Side", 0},     {Key::Right, "Side", 0},
      {Key::Return, "Side", 1},  {Key::PadLeft, "Middle", 1}, {Key::PadSouth, "Middle", 2},
      {Key::Space, "Middle", 3}, {Key::Tab, "Bottom", 3},     {Key::Tab, "Side", 3},
      {Key::Tab, "Top", 3},      {Key::PadDown, "Middle", 3}, {Key::KeypadEnter, "Middle", 4},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(Key::name(s.key));
    tap(s.key);
    EXPECT_EQ(focused(), s.focus);
    EXPECT_EQ(tally->calls.size(), s.calls);
  }
  // Side was clicked once and Middle three times, so the clicks followed the focus and did not
  // just add up to the right number.
  EXPECT_EQ(tally->calls, (std::vector<std::string>{"Yes", "B", "B", "B"}));

  // Shift+Tab goes back; the stick moves once for each push past half way.
  input->press(Key::LeftShift);
  // Shift is still held during this tap, which turns the step from Middle into one back to Top.
  tap(Key::Tab);
  input->release(Key::LeftShift);
  frame();
  EXPECT_EQ(focused(), "Top");
  // Script lines carry absolute frame numbers, so they are counted on from the current frame.
  const auto at = [&](int later) { return std::to_string(game->time().frame + later); };
  // The stick passes half way in the first frame, falls back to 0.2 in the fourth and is pushed
  // again in the fifth. The drop is what allows the second step: four frames give Middle and the
  // fifth gives Bottom.
  input->setScript(InputScript::parse(
      at(1) + " Pad:lefty 0.9\n" + at(4) + " Pad:lefty 0.2\n" + at(5) + " Pad:lefty 0.8\n", "stick"));
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(focused(), "Middle") << "held down: one step";
  frame();
  EXPECT_EQ(focused(), "Bottom") << "pushed again: another";
  EXPECT_EQ(game->faultCount(), 0);
}

TEST_F(Focus, ThePanelInFrontTakesItAndItsCancelButtonTakesEscape) {
  button("Play", {0.1f, 0.1f, 0.8f, 0.2f}, "A");
  button("Quit", {0.1f, 0.5f, 0.8f, 0.2f}, "B");
  // A dimmed screen with a panel on it, opened over the menu.
  Entity& panel = widget("Panel", {0, 0, 1, 1});
  // This image fills the screen in front of the menu, and that is what puts the menu's buttons out
  // of reach while the panel is open.
  panel.addComponent<Image>().color = Color{0, 0, 0, 0.5f};
  Entity& frameE = widget("Frame", {0.2f, 0.2f, 0.6f, 0.6f}, &panel);
  frameE.addComponent<Image>();
  // Fractions of Frame, which spans 40 to 160 pixels: this button runs from x 52 to 94 and y 112
  // to 148.
  button("Yes", {0.1f, 0.6f, 0.35f, 0.3f}, "Yes", &frameE);
  button("No", {0.55f, 0.6f, 0.35f, 0.3f}, "Close", &frameE).cancel = true;
  tally->panel = &panel;
  // Closed before the first frame, so the menu gets the focus first and opening the panel has to
  // take it away.
  panel.setActive(false);
  frame();
  tap(Key::Down);
  EXPECT_EQ(focused(), "Quit");
  tap(Key::Escape);
  EXPECT_TRUE(tally->calls.empty()) << "no cancel button on the menu: Escape is left to the game";

  panel.setActive(true);
  // The focus changes hands during a frame, so one must run after the panel is switched on.
  frame();
  EXPECT_EQ(focused(), "Yes") << "the panel that opened starts at its first button";
  tap(Key::Up);
  tap(Key::Left);
  EXPECT_EQ(focused(), "Yes") << "the menu under the dimmed screen is out of reach";
  tap(Key::Tab);
  EXPECT_EQ(focused(), "No");
  tap(Key::Tab);
  EXPECT_EQ(focused(), "Yes") << "Tab wraps within the panel";
  // The focus is on Yes, yet the call recorded is Close: the pad's east button goes to the cancel
  // button, wherever the focus is.
  tap(Key::PadEast);
  EXPECT_EQ(tally->calls, std::vector<std::string>{"Close"});
  EXPECT_FALSE(panel.activeSelf());
  // The focus was on Quit before the panel opened, but that place is not remembered.
  EXPECT_EQ(focused(), "Play") << "back on the menu, at its first button";

  // The mouse still works, and moves the focus where it pressed.
  renderer->pointerPressed({100, 130});
  // Quit covers y 100 to 140, so the point lies on it. Press and release both come before the next
  // frame and still count as a click.
  renderer->pointerReleased({100, 130});
  frame();
  EXPECT_EQ(tally->calls.back(), "B");
  EXPECT_EQ(focused(), "Quit");
}

TEST_F(Focus, AFieldThatGetsItIsTypedIntoReturnSubmitsEscapePutsTheTextBack) {
  auto& field = widget("Name", {0.1f, 0.1f, 0.8f, 0.2f}).addComponent<TextField>();
  // Set before the field is first edited, so this is the text Escape goes back to. Typing adds to
  // its end.
  field.text = "Old";
  field.onSubmit.calls.push_back(MethodCall{Ref<Entity>(tally->entity()), "FocusTally", "Submitted"});
  field.onEndEdit.calls.push_back(MethodCall{Ref<Entity>(tally->entity()), "FocusTally", "Edited"});
  button("OK", {0.1f, 0.6f, 0.8f, 0.2f}, "A");
  frame();
  EXPECT_TRUE(field.editing()) << "focused when its panel opens";
  input->setScript(InputScript::parse("1 type Ann\n", "typing"));
  frame();
  tap(Key::Backspace);
  tap(Key::Space);  // the space bar in a field is typing (its text comes as text), not a click
  // "Ann" was added to "Old" and Backspace took the last letter.
  EXPECT_EQ(field.text, "OldAn");
  EXPECT_TRUE(tally->calls.empty());
  tap(Key::Escape);
  EXPECT_FALSE(field.editing());
  EXPECT_EQ(field.text, "Old") << "Escape puts back the text it had";
  // Giving up with Escape reports nothing, not even the end of editing.
  EXPECT_TRUE(tally->calls.empty());
  tap(Key::Return);
  EXPECT_TRUE(field.editing()) << "Return on the focused field types again";
  // Frame 1 is long past by now, but an overdue script line is still played, in time for the
  // Return below.
  input->setScript(InputScript::parse("1 type !\n", "more"));
  frame();
  tap(Key::Return);
  EXPECT_EQ(field.text, "Old!");
  // Return in a field being edited ends the edit first and submits second, so listeners hear the
  // two in that order.
  EXPECT_EQ(tally->calls, (std::vector<std::string>{"Edited", "Submitted"}));
  // Moving away ends editing without submitting.
  tap(Key::Return);
  tap(Key::Down);
  EXPECT_EQ(focused(), "OK");
  EXPECT_FALSE(field.editing());
  EXPECT_EQ(tally->calls, (std::vector<std::string>{"Edited", "Submitted", "Edited"}));
}

TEST_F(Focus, TheRingShowsWhileKeysAreInUseAndKeysTakenAreLeftAlone) {
  auto& a = button("A", {0.25f, 0.25f, 0.5f, 0.2f}, "A");
  // The ring is found by its colour, and the test for gold needs strong red, so a green button
  // can't be counted as part of it.
  a.normalColor = Color::green();
  button("B", {0.25f, 0.6f, 0.5f, 0.2f}, "B").normalColor = Color::green();
  auto gold = [](Color c) { return c.r > 0.9f && c.g > 0.7f && c.g < 0.9f && c.b < 0.4f; };
  // The ring lies just outside the widget: 50..150 x 50..90 at this size.
  const Rect around{45, 45, 110, 50};
  frame();
  EXPECT_GT(count(around, gold), 100) << "shown from the start on a desktop";
  renderer->pointerPressed({5, 5});
  renderer->pointerReleased({5, 5});
  // The corner is outside both buttons, so this use of the mouse clicks nothing and leaves the
  // focus on A. Press and release are on separate script lines, hence the two frames.
  input->setScript(InputScript::parse("1 +Pointer 5 5\n2 -Pointer 5 5\n", "mouse"));
  frame();
  frame();
  EXPECT_EQ(count(around, gold), 0) << "hidden once the mouse is used";
  // The key that brings the ring back also does its usual work: the focus goes from A to B with
  // this one tap.
  tap(Key::Down);
  EXPECT_EQ(count(around, gold), 0);
  // B covers 50 to 150 by 120 to 160 pixels, and this is the same 5-pixel margin around it.
  EXPECT_GT(count({45, 115, 110, 50}, gold), 100) << "back, on B, at the first key";

  input->setKeysTaken(true);
  tap(Key::Up);
  tap(Key::Return);
  EXPECT_EQ(focused(), "B");
  EXPECT_TRUE(tally->calls.empty()) << "keys a component reads itself reach no widget";
  // Handing the keys back is enough: the next Up moves the focus from B, where it had stayed, to
  // A.
  input->setKeysTaken(false);
  tap(Key::Up);
  EXPECT_EQ(focused(), "A");
}

TEST_F(Focus, APlatformsTextBoxHandsTheWholeTextAndSdlTypesNothingMore) {
  auto& field = widget("Name", {0.1f, 0.1f, 0.8f, 0.2f}).addComponent<TextField>();
  field.characterLimit = 5;
  field.onSubmit.calls.push_back(MethodCall{Ref<Entity>(tally->entity()), "FocusTally", "Submitted"});
  button("OK", {0.1f, 0.6f, 0.8f, 0.2f}, "A");
  // Switched on before the first frame, since that frame already starts editing the field.
  renderer->setPlatformTextInput(true);
  frame();
  ASSERT_EQ(renderer->editedField(), &field);
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, "x", sizeof(e.text.text));
  renderer->handleEvent(e);  // the box has this text already: SDL's copy is dropped
  tap(Key::Backspace);
  EXPECT_EQ(field.text, "");
  // Replaces the field's whole text instead of adding to it, and returns true as long as some
  // field is being edited.
  EXPECT_TRUE(renderer->setEditedText("Ann"));
  EXPECT_EQ(field.text, "Ann");
  renderer->setEditedText("Annabella");  // the whole text again, kept to the limit
  // The first five letters are kept; text that is too long is cut, not refused.
  EXPECT_EQ(field.text, "Annab");
  renderer->endEditing(Renderer::EditEnd::Submit);
  EXPECT_FALSE(field.editing());
  // Nothing is bound to onEndEdit in this test, so the submit is the one call to be seen.
  EXPECT_EQ(tally->calls, std::vector<std::string>{"Submitted"});
  EXPECT_FALSE(renderer->setEditedText("more")) << "nothing is edited";
  // A tap on the box over the field edits it again; leaving the box ends it without a submit.
  EXPECT_TRUE(renderer->editField(field));
  renderer->endEditing(Renderer::EditEnd::Leave);
  // Still the single call from the submit above: leaving ended the edit without adding another.
  EXPECT_EQ(tally->calls.size(), 1u);
}

}  // namespace
