// Every player's controls: the whole way from the title card to the second level with keys alone
// and with a gamepad alone, the on-screen controls kept off a desktop until a finger touches
// the screen, P and a rebound Pause, a rebound Grab, and the options' hints in the words of the
// device in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Session.h"
#include "flow/GameOptions.h"
#include "flow/OptionsService.h"
#include "host/render/Button.h"
#include "host/render/Image.h"
#include "host/render/LayoutRect.h"
#include "host/render/TextLabel.h"
#include "menu/OnScreenControl.h"
#include "menu/PauseMenu.h"
#include "movement/Player.h"

namespace {

void shoot(menu_test::Session& s, const std::string& name) {
  if (const char* dir = std::getenv("SKOKAN_SHOTS")) s.renderer->saveScreenshot(std::string(dir) + "/" + name + ".png");
}

class NoMouse : public ::testing::TestWithParam<const char*> {};

TEST_P(NoMouse, FromTheTitleCardThroughLevel01ToNext) {
  menu_test::Session s(960, 540, true);
  s.start("Start");
  s.play(GetParam());
  ASSERT_TRUE(s.runUntilScene("Level01", 200)) << "title card, menu, level 1, name, start panel";
  ASSERT_TRUE(s.runUntilScene("Level02", 1300)) << "played to the goal, then Next";
  EXPECT_GT(s.game->time().frame, 1300u) << "Next is taken at frame 1310";
  EXPECT_EQ(s.store->getInt("levelReached", 0), 2);
  EXPECT_EQ(s.game->faultCount(), 0);
  const bool typed = std::string(GetParam()).rfind("keys", 0) == 0;
  EXPECT_EQ(s.store->getString("PlayerName", ""), typed ? "Ann" : "") << "the name typed is kept";
  // The next menu writes the run's score as the high score, under the name typed.
  s.start("MainMenu");
  s.run(2);
  EXPECT_EQ(s.store->getInt("HighScore", 0), s.store->getInt("PlayerScore", -1));
  EXPECT_EQ(s.store->getString("HightScoreName", ""), typed ? "Ann" : "Hopper");
}

INSTANTIATE_TEST_SUITE_P(Scripts, NoMouse,
                         ::testing::Values("keys_title_to_level02.input", "pad_title_to_level02.input"),
                         [](const auto& p) { return std::string(p.param).substr(0, std::string(p.param).find('_')); });

TEST(OnScreenControls, StayOffADesktopUntilAFingerTouchesAndFollowTheOption) {
  menu_test::Session s(960, 540);
  s.start("Level03");
  s.play("../levels/Level03.input");  // at frame 780 the cannon sits where the jump button is drawn on a phone
  s.run(780);
  shoot(s, "level03_780_desktop");
  const char* controls[] = {"Left ArrowA", "Right ArrowA", "Jump ButtonA"};
  auto shown = [&](const char* name) { return s.entity(name).findComponent<host::Image>()->enabled(); };
  auto button = [&](const char* name) { return s.entity(name).findComponent<host::Button>(); };
  for (const char* c : controls) {
    EXPECT_FALSE(shown(c)) << c;
    EXPECT_TRUE(button(c)->touchOnly) << c << ": the mouse passes through it";
  }
  // The mouse on the hidden jump button presses nothing.
  s.input->setScript(host::InputScript::parse("1 +Pointer 900 450\n", "mouse"));
  s.run(1);
  EXPECT_FALSE(button("Jump ButtonA")->pressed());
  s.input->setScript(host::InputScript::parse("1 -Pointer 900 450\n", "mouse"));
  s.run(1);
  EXPECT_EQ(s.game->faultCount(), 0);

  // The first touch brings them, and presses the one it lands on (the right arrow, at 0.205 0.84).
  s.run(30);
  s.input->setScript(host::InputScript::parse("1 +Touch 1 197 454\n", "touch"));
  s.run(1);
  EXPECT_TRUE(button("Right ArrowA")->pressed());
  s.run(1);
  for (const char* c : controls) EXPECT_TRUE(shown(c)) << c;
  shoot(s, "level03_touched");
  s.input->setScript(host::InputScript::parse("1 -Touch 1 197 454\n", "touch"));
  s.run(1);
  EXPECT_FALSE(button("Right ArrowA")->pressed());

  // Never hides them even on a touch screen; Always shows them on a desktop.
  GameOptions o = s.options->options();
  o.touchControls = 2;
  s.options->set(o);
  s.run(1);
  for (const char* c : controls) {
    EXPECT_FALSE(shown(c)) << c;
    EXPECT_FALSE(button(c)->enabled()) << c << ": Never presses nothing";
  }
  menu_test::Session desk(960, 540);
  GameOptions always;
  always.touchControls = 1;
  desk.options->set(always);
  desk.start("Level01");
  desk.run(2);
  EXPECT_TRUE(desk.entity("Right ArrowA").findComponent<host::Image>()->enabled());
}

TEST(Pause, PPausesAndThePauseKeyCanBeRebound) {
  menu_test::Session s(960, 540);
  s.start("Level01");
  s.run(200);
  PauseMenu* pause = s.game->findService<PauseMenu>();
  ASSERT_NE(pause, nullptr);
  s.tap(host::Key::P);
  EXPECT_TRUE(pause->paused());
  s.tap(host::Key::PadEast);
  EXPECT_FALSE(pause->paused()) << "the east button steps back out";

  s.tap(host::Key::P);
  s.click("Pause Options Button");
  s.click("Pause Key");
  EXPECT_EQ(s.label("Pause Key Caption"), "press...");
  s.tap(*host::Key::fromName("Q"));
  EXPECT_EQ(s.label("Pause Key Caption"), "Q");
  s.click("Grab Key");
  s.tap(*host::Key::fromName("G"));
  EXPECT_EQ(s.label("Grab Key Caption"), "G");
  EXPECT_EQ(GameOptions::boundKeys(*s.input, "Grab"), (std::vector<std::string>{"G", "Pad:x"}));
  s.click("Options Done");
  s.tap(host::Key::Escape);  // Escape still steps back out of the pause panel
  EXPECT_FALSE(pause->paused());
  s.tap(host::Key::P);
  EXPECT_FALSE(pause->paused()) << "P is no longer the pause key";
  s.tap(*host::Key::fromName("Q"));
  EXPECT_TRUE(pause->paused());
  EXPECT_EQ(s.store->getString("options.keys.Pause", ""), "Q,Pad:start");
  EXPECT_EQ(s.game->faultCount(), 0);
}

TEST(OptionsPanel, AKeyRowWaitsForTheNextKeyAndItsHintNamesTheWayOutOfTheDeviceInUse) {
  menu_test::Session s(960, 540);
  s.start("MainMenu");
  s.run(5);
  s.click("Settings Button");
  // Return presses the row and is not its new key.
  s.input->press(host::Key::Return);
  s.renderer->queueClick("Jump Key");
  s.run(1);
  s.input->release(host::Key::Return);
  s.run(1);
  EXPECT_EQ(s.label("Jump Key Caption"), "press...");
  EXPECT_NE(s.label("Options Hint").find("Escape cancels"), std::string::npos) << s.label("Options Hint");
  s.tap(host::Key::Down);  // the arrow is the row's key, not a move of the focus
  EXPECT_EQ(s.label("Jump Key Caption"), "Down");

  s.tap(host::Key::PadNorth);
  s.click("Jump Pad");
  EXPECT_NE(s.label("Options Hint").find("Back cancels"), std::string::npos) << s.label("Options Hint");
  s.tap(host::Key::PadBack);
  EXPECT_EQ(s.label("Options Hint"), "");

  // A finger on the row, then on it again: a phone leaves it as it was.
  const std::string script = "1 +Touch 1 10 10\n2 -Touch 1 10 10\n";
  s.input->setScript(host::InputScript::parse(script, "touch"));
  s.run(2);
  s.click("Left Key");
  EXPECT_NE(s.label("Options Hint").find("tap the row again"), std::string::npos) << s.label("Options Hint");
  s.click("Left Key");
  EXPECT_EQ(s.label("Left Key Caption"), "Left, A");
  EXPECT_EQ(s.label("Options Hint"), "");
  EXPECT_EQ(s.game->faultCount(), 0);
}

}  // namespace

namespace {

// Level01 steered by one finger from a script (frames counted from the level's first frame).
struct Fingers {
  menu_test::Session s{960, 540};
  Player* player = nullptr;
  explicit Fingers(const std::string& script) {
    s.start("Level01");
    s.input->setScript(host::InputScript::parse(script, "fingers"));
    s.run(1);
    player = s.game->findFirst<Player>();
  }
  float x() const { return player->entity().position().x; }
  void runTo(std::uint64_t frame) {
    while (s.game->time().frame < frame) s.run(1);
  }
  /// How far the hopper goes in the next `frames` frames.
  float step(int frames) {
    const float from = x();
    s.run(frames);
    return x() - from;
  }
};

TEST(Fingers, TurningThePhoneWhileHoldingAnArrowLetsItGoAndTheLiftedFingerLeavesNothingHeld) {
  // The right arrow held from frame 190, the phone turned at 260, the finger lifted at 300.
  Fingers f("190 +Touch 1 197 454\n230 Touch 1 198 454\n300 -Touch 1 300 420\n");
  f.runTo(240);
  EXPECT_GT(f.step(10), 0.3f) << "running right";
  f.runTo(259);
  f.s.renderer->setScreenSize(540, 960);  // what a script's "260 size 540x960" does in the program
  f.runTo(260);
  EXPECT_FALSE(f.s.entity("Right ArrowA").findComponent<host::Button>()->pressed())
      << "the landscape arrow lets go with its layout";
  f.runTo(285);  // slowing down: the run's smoothing
  EXPECT_NEAR(f.step(15), 0.0f, 0.01f) << "the hopper stopped though the finger stays down";
  f.runTo(301);
  EXPECT_NEAR(f.step(30), 0.0f, 0.01f);
  EXPECT_FALSE(f.s.entity("Right ArrowB").findComponent<host::Button>()->pressed());
  EXPECT_EQ(f.s.game->faultCount(), 0);
}

TEST(Fingers, AThumbSlidingFromTheLeftArrowOntoTheRightOneRunsRight) {
  // Left arrow at 72 454, right arrow at 197 454 (landscape).
  Fingers f("190 +Touch 1 72 454\n240 Touch 1 130 454\n241 Touch 1 197 454\n300 -Touch 1 197 454\n");
  f.runTo(230);
  EXPECT_LT(f.step(10), -0.3f) << "running left";
  // 240: between the arrows, on nothing new: the left arrow stays held.
  EXPECT_TRUE(f.s.entity("Left ArrowA").findComponent<host::Button>()->pressed());
  f.runTo(241);  // onto the right arrow
  EXPECT_FALSE(f.s.entity("Left ArrowA").findComponent<host::Button>()->pressed());
  EXPECT_TRUE(f.s.entity("Right ArrowA").findComponent<host::Button>()->pressed());
  f.runTo(260);
  EXPECT_GT(f.step(20), 0.3f) << "running right";
  f.runTo(330);
  EXPECT_NEAR(f.step(20), 0.0f, 0.01f) << "lifted: stopped";
  EXPECT_EQ(f.s.game->faultCount(), 0);
}

TEST(Fingers, AllLetGoWhenTheWindowLosesTheFocus) {
  Fingers f("190 +Touch 1 197 454\n190 +Touch 2 883 448\n");
  f.runTo(210);
  ASSERT_TRUE(f.s.entity("Right ArrowA").findComponent<host::Button>()->pressed());
  f.s.input->letGo();
  f.s.run(1);
  EXPECT_TRUE(f.s.input->touches().empty() || std::all_of(f.s.input->touches().begin(), f.s.input->touches().end(),
                                                          [](const host::Input::Touch& t) { return t.up; }));
  EXPECT_FALSE(f.s.entity("Right ArrowA").findComponent<host::Button>()->pressed());
  EXPECT_FALSE(f.s.entity("Jump ButtonA").findComponent<host::Button>()->pressed());
  EXPECT_TRUE(f.s.game->findService<PauseMenu>()->paused()) << "and the level pauses";
}

// Every widget's box on the screen, but for the backdrops that cover it all.
std::vector<host::DrawnBox> boxes(menu_test::Session& s) {
  s.renderer->drawNextFrame();
  s.run(1);
  std::vector<host::DrawnBox> out;
  const float w = static_cast<float>(s.renderer->screenWidth()), h = static_cast<float>(s.renderer->screenHeight());
  for (const host::DrawnBox& b : s.renderer->drawnBoxes())
    if (!(b.rect.x <= 0 && b.rect.y <= 0 && b.rect.width >= w && b.rect.height >= h) && b.name != "(gui)")
      out.push_back(b);
  return out;
}

TEST(SafeArea, WithInsetsNoWidgetLiesUnderTheNotchAndThePauseButtonTakesAThumb) {
  struct Screen {
    int w, h;
    float left, top, right, bottom;
    const char* pause;
  };
  // A phone at three pixels a CSS pixel: 390 x 844 CSS pixels, insets of 47 CSS pixels where the
  // notch is (the top in portrait, the sides on its side) and 34 at the home bar.
  const Screen screens[] = {{1170, 2532, 0, 141, 0, 102, "Menu ButtonB"},
                            {2532, 1170, 141, 0, 141, 63, "Menu ButtonA"}};
  for (const Screen& sc : screens) {
    SCOPED_TRACE(std::to_string(sc.w) + "x" + std::to_string(sc.h));
    menu_test::Session s(sc.w, sc.h, true);
    s.renderer->setSafeAreaInsets(sc.left, sc.top, sc.right, sc.bottom);
    s.renderer->setPixelsPerPoint(3);
    s.input->setTouchScreen(true);
    const host::Rect safe = s.renderer->safeArea();
    // The unsafe area: the strips along the edges that the insets take (off the screen is not in it).
    auto inside = [&](const host::Rect& r) {
      const float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
      const float x1 = std::min(r.x + r.width, static_cast<float>(sc.w)),
                  y1 = std::min(r.y + r.height, static_cast<float>(sc.h));
      return x0 >= safe.x - 0.5f && y0 >= safe.y - 0.5f && x1 <= safe.x + safe.width + 0.5f &&
             y1 <= safe.y + safe.height + 0.5f;
    };
    for (const char* scene : {"MainMenu", "Level01"}) {
      s.start(scene);
      s.run(scene == std::string("Level01") ? 200 : 3);
      for (const host::DrawnBox& b : boxes(s))
        EXPECT_TRUE(inside(b.rect)) << scene << ": " << b.name << " at " << b.rect.x << "," << b.rect.y << " "
                                    << b.rect.width << "x" << b.rect.height;
    }
    const host::Rect pause = s.entity(sc.pause).findComponent<host::LayoutRect>()->screenRect();
    EXPECT_GE(pause.width, 44 * 3 - 0.5f);
    EXPECT_GE(pause.height, 44 * 3 - 0.5f);
    EXPECT_TRUE(inside(pause));
  }
}

}  // namespace

namespace {

TEST(TitleCard, ItsHintNamesTheDeviceInUse) {
  menu_test::Session s(960, 540);
  s.start("Start");
  s.run(2);
  EXPECT_EQ(s.label("Hint Text"), "press any key to start");
  s.input->setScript(host::InputScript::parse(std::to_string(s.game->time().frame + 1) + " Pad:leftx 0.9\n", "pad"));
  s.run(2);
  EXPECT_EQ(s.label("Hint Text"), "press any button to start") << "a gamepad's stick moved";
  EXPECT_EQ(s.game->activeSceneName(), "Start") << "moving a stick is no press: the card stays";
  // A phone's page marks its touch screen before the first touch.
  menu_test::Session phone(540, 960);
  phone.input->setTouchScreen(true);
  phone.start("Start");
  phone.run(2);
  EXPECT_EQ(phone.label("Hint Text"), "tap to start");
  EXPECT_EQ(phone.label("Hint Shadow"), "tap to start");
}

}  // namespace
