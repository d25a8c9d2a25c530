// The options panel as a player meets it: opened from the main menu and from the pause panel
// in both screen layouts, every row changing what it says at once and for the next launch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Session.h"
#include "flow/OptionsService.h"
#include "host/render/Image.h"
#include "host/render/LayoutRect.h"
#include "host/render/TextLabel.h"
#include "menu/OnScreenControl.h"
#include "menu/OptionsPanel.h"
#include "menu/PauseMenu.h"
#include "movement/Player.h"
#include "support/TempDir.h"

namespace {

// Starts from 0 and takes the larger absolute sample, so an empty capture also reads as silence; a
// test that relies on quiet needs a second check that something was recorded.
float loudest(const std::vector<float>& mix) {
  float m = 0;
  for (float v : mix) m = std::max(m, std::fabs(v));
  return m;
}

// How a switch reads: "On" or "Off" by its caption (knob after or before the word) and by its
// picture (green or grey); anything else is "mixed".
std::string switchShows(menu_test::Session& s, const std::string& button) {
  const std::string caption = s.label(button + " Caption");
  auto* picture = s.entity(button).findComponent<host::Image>();
  const std::string art = picture ? picture->image : "";
  const bool on = caption.rfind("On", 0) == 0 && caption.size() > 2 && art == "menu_button.png";
  const bool off = caption.size() > 3 && caption.compare(caption.size() - 3, 3, "Off") == 0 &&
                   caption.rfind("Off", 0) != 0 && art == "menu_button_locked.png";
  return on ? "On" : off ? "Off" : "mixed: '" + caption + "' " + art;
}

// How high the player gets within 50 frames of this key going down.
float jumpOn(menu_test::Session& s, int code) {
  Player* player = s.game->findFirst<Player>();
  // Heights are measured from where the player is now, so the player has to be standing when this
  // is called.
  const float y0 = player->entity().position().y;
  float top = y0;
  s.input->press(code);
  for (int i = 0; i < 50; ++i) {
    // The key goes down before frame 0 and up before frame 12, so it is held for exactly 12
    // frames; the remaining 38 let the player reach the top.
    if (i == 12) s.input->release(code);
    s.run(1);
    top = std::max(top, player->entity().position().y);
  }
  s.run(40);  // back on the ground
  return top - y0;
}

// One screen shape to test: the window size, and the names by which its twin of the panel and its
// rows are found.
struct Layout {
  int w, h;
  const char* suffix;  // of the portrait twins' names
  // The entity that has to open at this size.
  const char* panel;
};

class OptionsLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(OptionsLayouts, OpenFromTheMainMenuAndThePausePanelAndCloseBackToWhereTheyWere) {
  const Layout l = GetParam();
  const std::string b = l.suffix;
  const std::string other = b.empty() ? "Options Portrait" : "Options Landscape";
  menu_test::Session s(l.w, l.h);
  s.start("MainMenu");
  s.run(5);
  s.click("Settings Button" + b);
  EXPECT_TRUE(s.entity(l.panel).activeInHierarchy());
  EXPECT_FALSE(s.entity(other).activeInHierarchy());
  EXPECT_EQ(s.label("Music Value" + b), "100%");
  EXPECT_EQ(s.label("Jump Key" + b + " Caption"), "Space");
  EXPECT_EQ(s.label("Jump Pad" + b + " Caption"), "A");
  EXPECT_EQ(switchShows(s, "Ledge Grace Switch" + b), "On") << "the jump assists are on by default";
  s.click("Music Down" + b);
  s.click("Ledge Grace Switch" + b);
  EXPECT_EQ(s.label("Music Value" + b), "90%");
  EXPECT_EQ(switchShows(s, "Ledge Grace Switch" + b), "Off") << "switched off";
  EXPECT_EQ(switchShows(s, "Jump Buffer Switch" + b), "On");
  s.click("Options Done" + b);
  EXPECT_FALSE(s.entity(l.panel).activeInHierarchy());
  s.click("Settings Button" + b);
  s.tap(host::Key::Escape);  // backs out of the panel as well
  EXPECT_FALSE(s.entity(l.panel).activeInHierarchy());
  EXPECT_EQ(s.store->getInt("options.musicVolume", -1), 90);
  EXPECT_EQ(s.store->getInt("options.coyoteGrace", -1), 0);

  s.start("Level01");
  s.run(200);
  PauseMenu* pause = s.game->findService<PauseMenu>();
  ASSERT_NE(pause, nullptr);
  s.tap(host::Key::Escape);
  ASSERT_TRUE(pause->paused());
  s.click("Pause Options Button");
  EXPECT_TRUE(s.entity(l.panel).activeInHierarchy());
  EXPECT_FALSE(s.entity("Pause Panel").activeSelf());
  EXPECT_EQ(s.label("Music Value" + b), "90%") << "the stored options are shown";
  // Escape goes back one step: to the pause panel, then back to the game.
  s.tap(host::Key::Escape);
  EXPECT_FALSE(s.entity(l.panel).activeInHierarchy());
  EXPECT_TRUE(s.entity("Pause Panel").activeSelf());
  EXPECT_TRUE(pause->paused());
  s.click("Pause Options Button");
  s.click("Options Done" + b);
  EXPECT_TRUE(s.entity("Pause Panel").activeSelf());
  s.tap(host::Key::Escape);
  EXPECT_FALSE(pause->paused());
  // The grace time switched off in the menu reached the level's player; the buffer left on.
  EXPECT_EQ(s.game->findFirst<Player>()->coyoteTime, 0.0f);
  EXPECT_EQ(s.game->findFirst<Player>()->jumpBufferTime, GameOptions::kJumpBufferSeconds);
  EXPECT_EQ(s.game->faultCount(), 0);
}

// The tests are named by shape because googletest allows no spaces in a parameter name, which
// rules out " B" itself. The first character of an empty suffix is the terminating zero, which
// selects "Landscape".
INSTANTIATE_TEST_SUITE_P(Layouts, OptionsLayouts,
                         ::testing::Values(Layout{960, 540, "", "Options Landscape"},
                                           Layout{540, 960, " B", "Options Portrait"}),
                         [](const auto& p) { return p.param.suffix[0] ? "Portrait" : "Landscape"; });

TEST(OptionsPanel, EffectsTurnedToZeroAreSilentWhileTheMusicPlays) {
  // The effects turned all the way down in the panel; then two equal stretches of the menu
  // with its music, one with a click played on top: the same mix sample for sample.
  menu_test::Session s(960, 540);
  s.start("MainMenu");
  s.run(5);
  s.click("Settings Button");
  for (int i = 0; i < 12; ++i) s.click("Effects Down");
  EXPECT_EQ(s.label("Effects Value"), "0%");
  s.click("Options Done");
  auto& audio = s.game->system<host::Audio>();
  std::vector<float> mixes[2];
  for (int withClick = 0; withClick < 2; ++withClick) {
    s.start("MainMenu");  // the music from its start each time
    s.run(10);
    audio.clearCaptured();
    audio.setCapture(true);
    if (withClick) audio.playClipAt("ButtonClick", host::Vec3(0, 0, 0), 1.0f);
    s.run(30);
    audio.setCapture(false);
    mixes[withClick] = audio.captured();
  }
  EXPECT_GT(loudest(mixes[0]), 0.01f) << "no music";
  ASSERT_EQ(mixes[0].size(), mixes[1].size());
  EXPECT_EQ(mixes[0], mixes[1]) << "the click was heard with the effects at zero";

  // One step up and the click is heard again.
  s.click("Settings Button");
  s.click("Effects Up");
  s.click("Options Done");
  s.start("MainMenu");
  s.run(10);
  audio.clearCaptured();
  audio.setCapture(true);
  audio.playClipAt("ButtonClick", host::Vec3(0, 0, 0), 1.0f);
  s.run(30);
  audio.setCapture(false);
  ASSERT_EQ(audio.captured().size(), mixes[0].size());
  EXPECT_NE(audio.captured(), mixes[0]);
}

TEST(OptionsPanel, AKeyAndAGamepadButtonReboundInThePausePanelJumpAndResetGivesTheOldOnesBack) {
  menu_test::Session s(960, 540);
  s.start("Level01");
  s.run(200);
  s.tap(host::Key::Escape);
  s.click("Pause Options Button");
  s.click("Jump Key");
  EXPECT_EQ(s.label("Jump Key Caption"), "press...");
  EXPECT_NE(s.label("Options Hint").find("Jump"), std::string::npos);
  s.tap(*host::Key::fromName("J"));
  EXPECT_EQ(s.label("Jump Key Caption"), "J");
  // A gamepad row waits for a gamepad button: a key is not taken, Escape leaves it as it was.
  s.click("Jump Pad");
  s.tap(*host::Key::fromName("K"));
  EXPECT_EQ(s.label("Jump Pad Caption"), "press...");
  s.tap(host::Key::Escape);
  EXPECT_EQ(s.label("Jump Pad Caption"), "A");
  EXPECT_TRUE(s.entity("Options Landscape").activeInHierarchy()) << "Escape while waiting closed the panel";
  s.click("Jump Pad");
  s.tap(*host::Key::fromName("Pad:b"));
  EXPECT_EQ(s.label("Jump Pad Caption"), "B");
  EXPECT_EQ(s.store->getString("options.keys.Jump", ""), "J,Pad:b");
  s.click("Options Done");
  s.click("Resume Button");
  s.run(30);

  EXPECT_GT(jumpOn(s, *host::Key::fromName("J")), 0.5f);
  EXPECT_GT(jumpOn(s, *host::Key::fromName("Pad:b")), 0.5f);
  EXPECT_LT(jumpOn(s, host::Key::Space), 0.1f);
  EXPECT_LT(jumpOn(s, *host::Key::fromName("Pad:a")), 0.1f);

  s.tap(host::Key::Escape);
  s.click("Pause Options Button");
  s.click("Reset Keys");
  EXPECT_EQ(s.label("Jump Key Caption"), "Space");
  EXPECT_FALSE(s.store->has("options.keys.Jump"));
  s.click("Options Done");
  s.click("Resume Button");
  s.run(30);
  EXPECT_GT(jumpOn(s, host::Key::Space), 0.5f);
  EXPECT_LT(jumpOn(s, *host::Key::fromName("J")), 0.1f);
  EXPECT_EQ(s.game->faultCount(), 0);
}

TEST(OptionsPanel, AKeyTakenFromAnotherActionLeavesThatOneAKey) {
  menu_test::Session s(960, 540);
  s.start("MainMenu");
  s.run(5);
  s.click("Settings Button");
  // Space goes to Up: Jump, left without a key, gets Up's old one.
  s.click("Up Key");
  s.tap(host::Key::Space);
  EXPECT_EQ(s.label("Up Key Caption"), "Space");
  EXPECT_EQ(s.label("Jump Key Caption"), "Up");
  // D goes to Left: Right keeps its arrow.
  s.click("Left Key");
  s.tap(*host::Key::fromName("D"));
  EXPECT_EQ(s.label("Left Key Caption"), "D");
  EXPECT_EQ(s.label("Right Key Caption"), "Right");
  const auto& in = s.game->system<host::Input>();
  EXPECT_EQ(GameOptions::boundKeys(in, "Jump"), (std::vector<std::string>{"Up", "Pad:a"}));
  EXPECT_EQ(GameOptions::boundKeys(in, "Right"), (std::vector<std::string>{"Right", "Pad:dpright"}));
}

TEST(OptionsPanel, ChoicesSurviveARestartAndADamagedValueShowsItsDefault) {
  testsupport::TempDir tmp("options-panel");
  auto file = tmp / "options.json";
  {
    menu_test::Session s(960, 540, false, file);
    s.start("MainMenu");
    s.run(5);
    s.click("Settings Button");
    for (int i = 0; i < 3; ++i) s.click("Music Down");
    s.click("Size Up");
    s.click("Opacity Down");
    s.click("Jump Buffer Switch");
    s.click("Jump Key");
    s.tap(*host::Key::fromName("J"));
    s.click("Options Done");
    s.store->flush();
  }
  {
    menu_test::Session s(540, 960, false, file);  // the next launch, on a phone held upright
    s.options->reload();
    s.start("MainMenu");
    s.run(5);
    s.click("Settings Button B");
    EXPECT_EQ(s.label("Music Value B"), "70%");
    EXPECT_EQ(s.label("Size Value B"), "110%");
    EXPECT_EQ(s.label("Opacity Value B"), "90%");
    EXPECT_EQ(switchShows(s, "Jump Buffer Switch B"), "Off") << "switched off from its default, on";
    EXPECT_EQ(s.label("Jump Key B Caption"), "J");
    s.click("Options Done B");
    // Damaged by hand: the music volume is not a number, the jump key no key at all.
    s.store->setString("options.musicVolume", "loud");
    s.store->setString("options.keys.Jump", "Nokey");
    s.store->flush();
  }
  {
    menu_test::Session s(960, 540, false, file);
    s.options->reload();
    s.start("MainMenu");
    s.run(5);
    s.click("Settings Button");
    EXPECT_EQ(s.label("Music Value"), "100%");
    EXPECT_EQ(s.label("Jump Key Caption"), "Space");
    EXPECT_EQ(s.label("Size Value"), "110%") << "a good value next to a damaged one stays";
    EXPECT_EQ(s.game->faultCount(), 0);
  }
}

TEST(OptionsPanel, OnScreenControlsTakeTheSizeAndOpacityAndNeverCoverEachOther) {
  for (auto [w, h, suffix] : {std::tuple{960, 540, "A"}, std::tuple{540, 960, "B"}}) {
    SCOPED_TRACE(suffix);
    menu_test::Session s(w, h);
    s.start("Level01");
    s.run(5);
    const std::string names[3] = {std::string("Left Arrow") + suffix, std::string("Right Arrow") + suffix,
                                  std::string("Jump Button") + suffix};
    auto rectOf = [&](const std::string& n) { return s.entity(n).findComponent<host::LayoutRect>(); };
    std::vector<float> authored;
    for (const auto& n : names) authored.push_back(rectOf(n)->anchorMax.x - rectOf(n)->anchorMin.x);

    for (int size : {50, 150}) {
      GameOptions o;
      o.controlSize = size;
      o.controlOpacity = 40;
      o.save(*s.store);
      s.options->reload();
      s.run(1);  // the controls take the new look in their frame tick
      for (int i = 0; i < 3; ++i) {
        host::LayoutRect* r = rectOf(names[i]);
        const float width = r->anchorMax.x - r->anchorMin.x;
        if (size < 100)
          EXPECT_NEAR(width, authored[i] * 0.5f, 1e-4f) << names[i];
        else
          EXPECT_GT(width, authored[i] * 1.05f) << names[i];
        EXPECT_GE(r->anchorMin.x, 0.0f);
        EXPECT_LE(r->anchorMax.x, 1.0f);
        EXPECT_LE(r->anchorMax.y, 1.0f);
        EXPECT_NEAR(s.entity(names[i]).findComponent<host::Image>()->color.a, 0.4f, 1e-4f);
        for (int j = i + 1; j < 3; ++j) {
          host::LayoutRect* q = rectOf(names[j]);
          const bool apart = r->anchorMax.x <= q->anchorMin.x || q->anchorMax.x <= r->anchorMin.x ||
                             r->anchorMax.y <= q->anchorMin.y || q->anchorMax.y <= r->anchorMin.y;
          EXPECT_TRUE(apart) << names[i] << " covers " << names[j] << " at " << size << "%";
        }
      }
    }
  }
}

}  // namespace
