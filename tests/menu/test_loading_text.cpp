// The loading bar: its texts at the band edges and its full-then-empty cycle.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "host/render/Image.h"
#include "host/render/LayoutRect.h"
#include "menu/loadingtext.h"

namespace {

// Holds a whole offscreen game with one loading bar in it, so a test steps the bar by any time it
// likes and reads the fill and both labels afterwards. The game owns the components and the raw
// pointers only look at them. The game is declared after the directory it was loaded from, so it
// is destroyed first.
struct Bar {
  menu_test::TempDir dir;
  std::unique_ptr<host::Game> game;
  loadingtext* bar = nullptr;
  host::Image* image = nullptr;
  host::TextLabel* percent = nullptr;
  host::TextLabel* status = nullptr;

  explicit Bar(float speed) {
    game = std::make_unique<host::Game>(host::Project::load(dir.path()));
    game->addSystem(std::make_unique<host::Renderer>(game->project(), host::RendererOptions{true, 960, 540}));
    game->loadSceneNow("Menu");
    percent = &game->createEntity("Percent").addComponent<host::TextLabel>();
    status = &game->createEntity("Status").addComponent<host::TextLabel>();
    // A marker: a test that still reads "authored" afterwards knows the bar has written no status
    // of its own.
    status->text = "authored";
    host::Entity& e = game->createEntity("Bar");
    // The entity stays off while its parts are added, so the bar comes alive only with its speed
    // and both labels already set.
    e.setActive(false);
    e.addComponent<host::LayoutRect>();
    image = &e.addComponent<host::Image>();
    bar = &e.addComponent<loadingtext>();
    bar->speed = speed;
    bar->text = percent;
    bar->textNormal = status;
    e.setActive(true);
  }
  void frame(float dt) { game->frame(dt); }
};

// The very first frame already counts: half a bar per second for 0.1 s gives a fill of 0.05, shown
// as 5%.
TEST(LoadingText, FillsOnItsOwnClock) {
  Bar b(0.5f);
  b.frame(0.1f);
  EXPECT_NEAR(b.image->fillAmount(), 0.05f, 1e-6f);
  EXPECT_EQ(b.percent->text, "5%");
  EXPECT_EQ(b.status->text, "Loading...");
}

struct BandCase {
  float fill;
  const char* percent;
  const char* status;
};

class LoadingBands : public testing::TestWithParam<BandCase> {};

// The speed of 200 plays no part here, as both frames last no time. The first frame must come
// before the fill is set, since the emptying on start would otherwise wipe the value under test.
TEST_P(LoadingBands, StatusFollowsThePercentage) {
  const BandCase c = GetParam();
  Bar b(200);
  b.frame(0);  // on-start empties the bar
  b.image->setFillAmount(c.fill);
  b.frame(0);  // no time passes: the texts show the fill as it is
  EXPECT_EQ(b.percent->text, c.percent);
  EXPECT_EQ(b.status->text, c.status);
}

// The status changes between 33% and 34% and between 67% and 68%. The percentage is cut, not
// rounded: 0.999 shows 99% and 0.005 shows 0%, which belongs to no band and so leaves the status
// as it was.
INSTANTIATE_TEST_SUITE_P(Edges, LoadingBands,
                         testing::Values(BandCase{0.01f, "1%", "Loading..."}, BandCase{0.33f, "33%", "Loading..."},
                                         BandCase{0.34f, "34%", "Downloading..."},
                                         BandCase{0.67f, "67%", "Downloading..."},
                                         BandCase{0.68f, "68%", "Please wait..."},
                                         BandCase{0.999f, "99%", "Please wait..."}, BandCase{0.005f, "0%", "authored"}),
                         [](const auto& p) { return "fill" + std::to_string(static_cast<int>(p.param.fill * 1000)); });

TEST(LoadingText, AFirstFrameWithoutTimeLeavesTheStatusAlone) {
  Bar b(200);
  b.frame(0);
  EXPECT_EQ(b.image->fillAmount(), 0.0f);
  EXPECT_EQ(b.percent->text, "0%");
  EXPECT_EQ(b.status->text, "authored");
}

// One frame adds 200 / 60, about 3.3 bars, which is held at 1. The frame after finds the bar full
// and empties it instead of adding more.
TEST(LoadingText, AtFullSpeedTheBarAlternatesFullAndEmpty) {
  Bar b(200);
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 3; ++i) {
    b.frame(dt);
    EXPECT_EQ(b.image->fillAmount(), 1.0f);  // stored as exactly full
    EXPECT_EQ(b.percent->text, "100%");
    EXPECT_EQ(b.status->text, "Please wait...");
    b.frame(dt);
    EXPECT_EQ(b.image->fillAmount(), 0.0f);
    EXPECT_EQ(b.percent->text, "0%");
    EXPECT_EQ(b.status->text, "Please wait...");  // the status keeps its text
  }
}

// Each frame adds 0.02, so the bar is full after about 50 of the 60 frames and the rest see it
// emptied and back in the first band. Only changes of text are recorded; the empty frame keeps
// "Please wait...", so it adds no entry.
TEST(LoadingText, SlowBarPassesEveryBandThenStartsAgain) {
  Bar b(1.0f);  // a full bar per second
  std::vector<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    b.frame(0.02f);
    if (seen.empty() || seen.back() != b.status->text) seen.push_back(b.status->text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Loading...", "Downloading...", "Please wait...", "Loading..."}));
  EXPECT_LT(b.image->fillAmount(), 0.34f);  // emptied once full, now filling again
}

// This bar has no Image and no labels. The second frame shows that the game still steps after the
// fault; how often the fault is counted is left open.
TEST(LoadingText, WithoutItsFillPictureItFaultsAndNothingBreaks) {
  menu_test::TempDir dir;
  host::Game game(host::Project::load(dir.path()));
  game.addSystem(std::make_unique<host::Renderer>(game.project(), host::RendererOptions{true, 960, 540}));
  game.loadSceneNow("Menu");
  host::Entity& e = game.createEntity("Bar");
  e.addComponent<host::LayoutRect>();
  e.addComponent<loadingtext>();
  game.frame(0.1f);
  game.frame(0.1f);
  EXPECT_GE(game.faultCount(), 1);
}

}  // namespace
