// The shipped first scene and menus, run as the game runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Session.h"
#include "flow/ManagerNummers.h"
#include "host/render/Button.h"
#include "host/render/TextLabel.h"
#include "menu/MenuScript.h"

namespace {

// Saves a picture only when SKOKAN_SHOTS names a directory and does nothing otherwise, so no check
// may depend on it.
void shoot(menu_test::Session& s, const std::string& name) {
  if (const char* dir = std::getenv("SKOKAN_SHOTS")) s.renderer->saveScreenshot(std::string(dir) + "/" + name + ".png");
}

// Nothing is clicked. At frame 30 the first scene must still be up, so one that skips straight to
// the menu fails as well as one that never leaves.
TEST(FirstScene, OpensTheMainMenuByItself) {
  menu_test::Session s(960, 540);
  s.start("Start");
  s.run(30);
  shoot(s, "start_landscape");
  EXPECT_EQ(s.game->activeSceneName(), "Start");
  EXPECT_TRUE(s.runUntilScene("MainMenu", 200));
  EXPECT_EQ(s.game->faultCount(), 0);
}

struct Layout {
  int width, height;
  const char* shown;
  const char* hidden;
};

class MenuLayouts : public testing::TestWithParam<Layout> {};

// Both menu scenes hold a landscape and a portrait twin. Checking the hidden one too catches a
// screen where the two lie on top of each other.
TEST_P(MenuLayouts, ShowTheTwinOfTheScreenShape) {
  const Layout l = GetParam();
  for (const char* scene : {"MainMenu", "MainMenu1"}) {
    menu_test::Session s(l.width, l.height);
    s.start(scene);
    s.run(3);
    EXPECT_TRUE(s.entity(l.shown).activeSelf()) << scene;
    EXPECT_FALSE(s.entity(l.hidden).activeSelf()) << scene;
    EXPECT_EQ(s.game->faultCount(), 0) << scene;
    shoot(s, std::string(scene) + "_" + std::to_string(l.width) + "x" + std::to_string(l.height));
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayouts,
                         testing::Values(Layout{960, 540, "Landscape", "Portrait"},
                                         Layout{540, 960, "Portrait", "Landscape"}),
                         [](const auto& p) { return std::string(p.param.shown); });

// The saved level goes into the store before the scene starts. "Level 6B" belongs to the portrait
// twin, hidden on this screen: the locks must be set in both layouts.
TEST(MainMenu, LevelButtonsPastTheSavedLevelAreLocked) {
  menu_test::Session s(960, 540);
  s.store->setInt("levelReached", 1);
  s.start("MainMenu");
  s.run(2);
  // The click is only queued here; the frames run next carry it out and open the panel.
  s.renderer->queueClick("Play Button");
  s.run(2);
  EXPECT_TRUE(s.entity("Level Select").activeSelf());
  EXPECT_TRUE(s.entity("Level 1").findComponent<host::Button>()->interactable);
  EXPECT_FALSE(s.entity("Level 2").findComponent<host::Button>()->interactable);
  EXPECT_FALSE(s.entity("Level 6B").findComponent<host::Button>()->interactable);
  shoot(s, "levels_landscape");
}

TEST(MainMenu1, OpensOnTheLevelSelectionWithTheButtonsLocked) {
  menu_test::Session s(540, 960);
  s.store->setInt("levelReached", 2);
  s.start("MainMenu1");
  s.run(2);
  EXPECT_TRUE(s.entity("Level SelectB").activeInHierarchy());
  EXPECT_TRUE(s.entity("Level 1B").findComponent<host::Button>()->interactable);
  // Level 2 is reached; its button opens once its scene is made (until then it stays locked).
  const std::filesystem::path assets(SKOKAN_ASSETS_DIR);
  // A level counts as made if it has either a scene file or a map, so the expected state follows
  // the assets at hand.
  const bool level2Made = std::filesystem::exists(assets / "scenes" / "Level02.json") ||
                          std::filesystem::exists(assets / "maps" / "Level02.tmj");
  EXPECT_EQ(s.entity("Level 2B").findComponent<host::Button>()->interactable, level2Made);
  EXPECT_FALSE(s.entity("Level 3B").findComponent<host::Button>()->interactable);
  // This button is in the landscape twin, which a 540 by 960 screen does not show; it must be
  // locked all the same.
  EXPECT_FALSE(s.entity("Level 3").findComponent<host::Button>()->interactable);
  EXPECT_TRUE(s.entity("Level Select Music").activeSelf());
  EXPECT_EQ(s.game->faultCount(), 0);
}

TEST(MainMenu, ScriptedClicksReachTheFirstLevel) {
  menu_test::Session s(960, 540);
  s.start("Start");
  s.play("menu_to_level01.input");
  ASSERT_TRUE(s.runUntilScene("MainMenu", 200));
  // The script's frames count from the start of the game, so this runs up to frame 275 and not for
  // a fixed time. If the menu came at frame 130, 145 frames are left. The limit of 200 on the wait
  // above keeps the number positive.
  s.run(275 - static_cast<int>(s.game->time().frame));
  EXPECT_TRUE(s.entity("Start 1").activeSelf());
  shoot(s, "start_panel_landscape");
  ASSERT_TRUE(s.runUntilScene("Level01", 60));
  EXPECT_EQ(s.game->faultCount(), 0);
  EXPECT_EQ(s.game->require<ManagerNummers>().live, 5);
  EXPECT_EQ(s.game->require<ManagerNummers>().entity().name(), "Run Counters");
}

}  // namespace

namespace {

// Four seconds without input leave the hopper time to settle: its start point is at y 0.7, and it
// must have come down to 0.4 without moving sideways.
TEST(Level01, StartsAsANewRunFromTheMenuWould) {
  menu_test::Session s(960, 540);
  s.start("Level01");
  s.run(240);
  shoot(s, "level01_landscape");
  auto& counters = s.game->require<ManagerNummers>();
  EXPECT_EQ(counters.live, 5);
  EXPECT_EQ(s.game->faultCount(), 0);
  host::Vec3 p = s.entity("Hopper").position();
  EXPECT_NEAR(p.x, -5.0f, 0.01f);
  EXPECT_NEAR(p.y, 0.4f, 0.05f);  // standing on the meadow
}

}  // namespace

namespace {

// The run checks what the goal leaves behind: the next level opened in the store, the panel up,
// the hopper switched off, and the score and start point ready for level 2.
TEST(Level01, AScriptedRunReachesTheGoal) {
  menu_test::Session s(960, 540);
  s.start("Level01");
  s.play("level01_to_goal.input");
  s.run(1040);
  EXPECT_EQ(s.store->getInt("levelReached", 0), 2);
  EXPECT_TRUE(s.entity("Level CompleteA").activeInHierarchy());
  EXPECT_FALSE(s.entity("Hopper").activeSelf());
  // Cherries taken on the way are gone, and each counted once.
  EXPECT_EQ(s.game->findByName("Cherry 1"), nullptr);
  EXPECT_EQ(s.game->findByName("Health Box"), nullptr);
  int left = 0;
  // A cherry that was picked can no longer be found by name, so this counts those left of 15. At 5
  // points each, 6 left would mean a score of 45; a cherry counted twice would break the equation.
  for (int i = 1; i <= 15; ++i) left += s.game->findByName("Cherry " + std::to_string(i)) != nullptr;
  EXPECT_EQ(s.store->getInt("PlayerScore", 0), 5 * (15 - left));
  // Without this, a run that picked nothing would pass the line above with 0 on both sides.
  EXPECT_GT(s.store->getInt("PlayerScore", 0), 0);
  // The next level starts at the hopper's own start point, not at this level's flag: the
  // hopper's reaction to the goal ran before the goal switched it off.
  const auto& counters = s.game->require<ManagerNummers>();
  EXPECT_FLOAT_EQ(counters.xPos, -5.0f);
  EXPECT_FLOAT_EQ(counters.yPos, 0.7f);
  EXPECT_EQ(s.game->faultCount(), 0);
  shoot(s, "level01_complete_landscape");
}

TEST(Level01, ThePortraitLayoutShowsItsOwnHud) {
  menu_test::Session s(540, 960);
  s.start("Level01");
  s.run(200);
  EXPECT_TRUE(s.entity("Layout Portrait").activeSelf());
  EXPECT_FALSE(s.entity("Layout Landscape").activeSelf());
  EXPECT_TRUE(s.entity("HUDB").activeInHierarchy());
  EXPECT_EQ(s.game->faultCount(), 0);
  shoot(s, "level01_portrait");
}

}  // namespace

namespace {

// By frame 760 the fall is over and the level has loaded again. The counters outlive that load:
// one life of 5 is gone, and the flag's place and the score held there remain.
TEST(Level01, ThePondCostsALifeAndTheRunGoesOnFromTheFlag) {
  menu_test::Session s(960, 540);
  s.start("Level01");
  s.play("level01_into_the_pond.input");
  s.run(760);
  auto& counters = s.game->require<ManagerNummers>();
  EXPECT_EQ(counters.live, 4);
  EXPECT_NEAR(counters.xPos, 30.0f, 0.25f);  // the flag's place
  EXPECT_GT(counters.CheckPointScore, 0);
  // The hopper comes back about half a unit to the right of the stored place, not exactly on it.
  EXPECT_NEAR(s.entity("Hopper").position().x, counters.xPos + 0.5f, 0.3f);
  EXPECT_TRUE(s.entity("Flag Lowered").activeSelf());  // a fresh flag after the reload
  EXPECT_EQ(s.game->faultCount(), 0);
}

}  // namespace

namespace {

// All 5 lives are still there when the game-over panel shows, so the end comes from the zone and
// not from running out of lives. The way back to the menu then needs no input.
TEST(Level01, TheDeathZoneEndsTheRunWhateverTheLivesLeft) {
  menu_test::Session s(960, 540);
  s.start("Level01");
  s.play("level01_into_the_gap.input");
  s.run(900);
  EXPECT_TRUE(s.entity("Game OverA").activeInHierarchy());
  EXPECT_EQ(s.game->require<ManagerNummers>().live, 5);
  ASSERT_TRUE(s.runUntilScene("MainMenu", 300));
  EXPECT_EQ(s.game->faultCount(), 0);
}

}  // namespace

namespace {

// The winner screen is not a still picture: over four seconds the hopper hops and the confetti
// falls, so the frames differ; and it tells the run's final score, in either layout.
class WinnerLayouts : public testing::TestWithParam<bool> {};  // portrait?

// The scene is started twice: the first load brings the counters into being so that a score can be
// put in them, and the second shows it. The score of 345 is below the best of 500, so labels that
// were mixed up would fail.
TEST_P(WinnerLayouts, MovesAndShowsTheFinalScore) {
  const bool tall = GetParam();
  menu_test::Session s(tall ? 540 : 960, tall ? 960 : 540);
  s.start("Winner");
  s.game->require<ManagerNummers>().score = 345;
  s.store->setInt("HighScore", 500);
  s.start("Winner");  // the score as a run brings it, kept across the load
  s.run(2);
  const std::string b = tall ? " B" : "";
  auto text = [&](const std::string& name) {
    auto* l = s.entity(name).findComponent<host::TextLabel>();
    return l ? l->text : std::string("<no label>");
  };
  EXPECT_EQ(text("Final Score" + b + " Text"), "Final score 345");
  EXPECT_EQ(text("Best Score" + b + " Text"), "Best 500");
  EXPECT_TRUE(s.entity("Final Score" + b + " Text").activeInHierarchy());

  // Sample a coarse grid of the screen at moments a second apart: every moment differs from
  // the one before, and the hopper is seen off the ground in some of them.
  auto grid = [&] {
    // One sample every 20 pixels, starting 10 in from the edges: 48 by 27 points on a 960 by 540
    // screen. Each colour is packed into one number, so two moments compare as plain vectors.
    std::vector<std::uint32_t> g;
    for (int y = 10; y < s.renderer->screenHeight(); y += 20)
      for (int x = 10; x < s.renderer->screenWidth(); x += 20) {
        const host::Color c = s.renderer->pixel(x, y);
        g.push_back(static_cast<std::uint32_t>(c.r * 255) << 16 | static_cast<std::uint32_t>(c.g * 255) << 8 |
                    static_cast<std::uint32_t>(c.b * 255));
      }
    return g;
  };
  host::Entity& hopper = s.entity("Hopper");
  const float rest = hopper.position().y;
  float highest = rest;
  std::vector<std::uint32_t> before = grid();
  for (int second = 1; second <= 4; ++second) {
    for (int f = 0; f < 60; ++f) {
      s.run(1);
      // The height is taken every frame, since a hop could begin and end between two of the
      // samples a second apart.
      highest = std::max(highest, hopper.position().y);
    }
    const std::vector<std::uint32_t> now = grid();
    EXPECT_NE(now, before) << "nothing moved in second " << second;
    // The next second is compared with this one and not with the start, so a picture that moves
    // once and then stands still fails.
    before = now;
  }
  EXPECT_GT(highest, rest + 0.5f) << "the hopper never left the ground";
  EXPECT_EQ(s.game->faultCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, WinnerLayouts, testing::Bool(),
                         [](const auto& p) { return p.param ? "Portrait" : "Landscape"; });

}  // namespace

namespace {

// Each level's start panel names the level (both layouts), not only "Get ready!".
TEST(StartPanels, NameTheirLevel) {
  for (int n = 1; n <= 7; ++n) {
    const std::string level = "Level0" + std::to_string(n);
    SCOPED_TRACE(level);
    menu_test::Session s(960, 540, true);
    s.start(level);
    s.run(2);
    std::vector<std::string> captions;
    // Both layouts use the same names, so a search by name would not tell the two captions apart.
    // This walks every entity and keeps a "Sub Text" whose grandparent's name begins with "Get
    // Ready", in the hidden layout too. The parent checks come first because the grandparent's
    // name is read next.
    s.game->forEachEntity([&](host::Entity& e) {
      if (e.name() != "Sub Text" || !e.parent() || !e.parent()->parent()) return;
      const std::string frame = e.parent()->parent()->name();
      if (frame.rfind("Get Ready", 0) == 0)
        if (auto* l = e.findComponent<host::TextLabel>()) captions.push_back(l->text);
    });
    ASSERT_EQ(captions.size(), 2u) << "a start panel caption per layout";
    // Only the beginning of the caption is fixed, such as "Level 3:", and what follows is free.
    // Level 7 is the exception and begins with "Demo".
    const std::string expected = n == 7 ? "Demo" : "Level " + std::to_string(n) + ":";
    for (const std::string& c : captions) EXPECT_EQ(c.rfind(expected, 0), 0u) << c;
    EXPECT_EQ(captions[0], captions[1]);
  }
}

}  // namespace
