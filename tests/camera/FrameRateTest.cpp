// The frame-rate displays: averages of time scale / delta time, the texts and colour bands at
// their thresholds, the first sample and paused frames reading a number (never not-a-number),
// the draggable window and its tint.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "camera/FpsCounter.h"
#include "camera/FpsTuvo.h"
#include "camera/FrameRate.h"
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/core/Registry.h"
#include "host/render/Gui.h"
#include "host/render/LayoutRect.h"
#include "host/render/Renderer.h"
#include "host/render/TextLabel.h"

namespace {

using host::Color;

bool near(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
         std::abs(a.a - b.a) < 1e-4f;
}
Color bytes(int r, int g, int b) { return Color{r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

// --- the shared arithmetic -----------------------------------------------------------------

TEST(FrameRateSample, IsTimeScaleOverDeltaAndNeverDividesByZero) {
  struct Case {
    const char* what;
    float delta, unscaled, scale;
    std::optional<float> rate;
  } cases[] = {
      {"60 a second", 1 / 60.0f, 1 / 60.0f, 1, 60.0f},
      {"slow motion shows the real rate", 1 / 120.0f, 1 / 60.0f, 0.5f, 60.0f},
      {"paused: the frame's own length", 0, 1 / 30.0f, 0, 30.0f},
      {"paused after a stall: the capped length", 0, 5.0f, 0, 10.0f},
      {"a frame of no time at all counts as nothing", 0, 0, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::Time t;
    t.deltaTime = c.delta;
    t.unscaledDeltaTime = c.unscaled;
    t.timeScale = c.scale;
    t.maxFrameDelta = 0.1f;
    auto rate = framerate::sample(t);
    ASSERT_EQ(rate.has_value(), c.rate.has_value());
    if (rate) {
      EXPECT_NEAR(*rate, *c.rate, 1e-3f);
    }
  }
  EXPECT_EQ(framerate::average(0, 0), 0);  // nothing counted: 0, not 0 / 0
  EXPECT_FLOAT_EQ(framerate::average(120, 2), 60);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(framerate::truncate(59.9f), 59);
  EXPECT_EQ(framerate::truncate(-0.5f), 0);
  EXPECT_EQ(framerate::truncate(nan), 0);
  EXPECT_EQ(framerate::truncate(inf), 0);
  EXPECT_EQ(framerate::truncate(-inf), 0);
  EXPECT_EQ(framerate::truncate(3e12f), std::numeric_limits<int>::max());
}

// --- FpsTuvo ---------------------------------------------------------------------------------

TEST(FpsTuvoText, WritesTheRateWithItsDecimalsClamped) {
  struct Case {
    float rate;
    int decimals;
    const char* text;
  } cases[] = {
      {60, 1, "60.0"},     {60, 15, "60.0000000000"},
      {60, -2, "60"},      {59.94f, 1, "59.9"},
      {29.96f, 1, "30.0"}, {0, 1, "0.0"},
      {144.5f, 0, "144"},  {1e30f, 2, "1000000015047466219876688855040.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FpsTuvo::Format(c.rate, c.decimals), c.text) << c.rate << " " << c.decimals;
}

TEST(FpsTuvoBands, YellowLowRedMiddleGreenHigh) {
  struct Case {
    float rate;
    Color color;
  } cases[] = {{60, Color::green()},  {30, Color::green()}, {29.9f, Color::red()}, {10.01f, Color::red()},
               {10, Color::yellow()}, {0, Color::yellow()}, {-1, Color::yellow()}};
  for (const Case& c : cases) EXPECT_TRUE(near(FpsTuvo::Band(c.rate), c.color)) << c.rate;
  EXPECT_TRUE(near(Color::yellow(), Color{1, 0.92156863f, 0.015686275f, 1}));
}

class Tuvo : public ::testing::Test {
 protected:
  std::unique_ptr<host::Game> game;
  host::Renderer* screen = nullptr;
  FpsTuvo* fps = nullptr;

  void SetUp() override {
    game = std::make_unique<host::Game>(host::Project::defaults(SKOKAN_ASSETS_DIR));
    host::RendererOptions o;
    o.width = 500;
    o.height = 100;
    screen = &game->addSystem(std::make_unique<host::Renderer>(game->project(), o));
    fps = &game->createEntity("Frame Rate").addComponent<FpsTuvo>();
  }
  void frames(int n, float dt = 1 / 60.0f) {
    for (int i = 0; i < n; ++i) game->frame(dt);
  }
  /// The window's background at its top-left corner, over the black screen.
  Color corner() const {
    return screen->pixel(static_cast<int>(fps->startRect.x) + 3, static_cast<int>(fps->startRect.y) + 3);
  }
};

TEST_F(Tuvo, FirstSampleReadsZeroThenASteadySixtyShowsGreen) {
  frames(1);
  // Taken at on-start, before any frame was counted: a number, not 0 / 0.
  EXPECT_EQ(fps->SFps(), "0.0");
  EXPECT_TRUE(near(fps->Color(), Color::yellow()));
  frames(31);  // past half a second of game time
  EXPECT_EQ(fps->SFps(), "60.0");
  EXPECT_TRUE(near(fps->Color(), Color::green()));
  frames(30, 1 / 25.0f);  // slower frames: red once the next sample is in
  EXPECT_EQ(fps->SFps(), "25.0");
  EXPECT_TRUE(near(fps->Color(), Color::red()));
}

TEST_F(Tuvo, APausedGameStillShowsANumber) {
  game->setTimeScale(0);
  frames(60);  // no game time passes: the routine holds its first sample
  EXPECT_EQ(fps->SFps(), "0.0");
  game->setTimeScale(1);
  frames(31);
  // The paused frames counted at their real length, so the average is a plain 60.
  EXPECT_EQ(fps->SFps(), "60.0");
  game->setTimeScale(0.5f);
  frames(61);
  EXPECT_EQ(fps->SFps(), "60.0");
}

TEST_F(Tuvo, DecimalsFollowTheAuthoredCount) {
  fps->nbDecimal = 3;
  frames(32);
  EXPECT_EQ(fps->SFps(), "60.000");
}

TEST_F(Tuvo, TheWindowIsTintedByTheRateUnlessTurnedOff) {
  frames(32);  // green
  const Color tinted = corner();
  EXPECT_GT(tinted.g, 0.05f);
  EXPECT_LT(tinted.r, 0.01f);
  fps->updateColor = false;
  frames(1);
  const Color plain = corner();
  EXPECT_GT(plain.r, 0.05f);
  EXPECT_NEAR(plain.r, plain.g, 0.01f);
  EXPECT_EQ(host::gui::color(), Color::white());  // the tint does not outlive the window
}

TEST_F(Tuvo, DraggingAnyPointMovesTheWindowUnlessDragIsOff) {
  frames(2);
  screen->pointerMoved({410, 20});
  frames(1);
  screen->pointerPressed({410, 20});
  frames(1);
  screen->pointerMoved({380, 40});
  frames(1);
  screen->pointerReleased({380, 40});
  frames(1);
  EXPECT_EQ(fps->startRect, (host::Rect{370, 30, 75, 50}));

  fps->allowDrag = false;
  screen->pointerPressed({380, 40});
  frames(1);
  screen->pointerMoved({300, 60});
  frames(1);
  screen->pointerReleased({300, 60});
  frames(1);
  EXPECT_EQ(fps->startRect, (host::Rect{370, 30, 75, 50}));
}

// --- FpsCounter ------------------------------------------------------------------------------

TEST(FpsCounterBands, AtTheThresholds) {
  struct Case {
    int shown;
    Color color;
  } cases[] = {{120, bytes(51, 188, 88)}, {60, bytes(51, 188, 88)}, {59, Color::white()},
               {31, Color::white()},      {30, bytes(190, 64, 64)}, {0, bytes(190, 64, 64)}};
  for (const Case& c : cases) EXPECT_TRUE(near(FpsCounter::Band(c.shown), c.color)) << c.shown;
}

class Counter : public ::testing::Test {
 protected:
  host::Game game{host::Project::defaults()};
  host::TextLabel* label = nullptr;
  FpsCounter* counter = nullptr;

  void SetUp() override {
    auto& e = game.createEntity("FPS");
    label = &e.addComponent<host::TextLabel>();
    counter = &e.addComponent<FpsCounter>();
    counter->fpsT = label;
  }
};

// The float nearest 1/60 is a hair long and reads 59.999996 frames a second; the one just below
// reads 60.000004, a steady 60 as the label shows it.
constexpr float kSixty = 0.016666666f;
constexpr float kThirty = 0.033333332f;

TEST_F(Counter, ShowsZeroThenSixtyWithTheColourOneFrameLate) {
  const float dt = kSixty;
  int n = 0;
  while (counter->Fps() == 0 && n < 100) {
    game.frame(dt);
    ++n;
    if (counter->Fps() == 0) {
      EXPECT_EQ(label->text, "0");
      EXPECT_TRUE(near(label->color, bytes(190, 64, 64)));
    }
  }
  // The first sample comes after half a second of frames.
  EXPECT_GE(n, 30);
  EXPECT_LE(n, 31);
  EXPECT_EQ(label->text, "60");
  EXPECT_TRUE(near(label->color, bytes(190, 64, 64)));  // still the colour of "0"
  game.frame(dt);
  EXPECT_TRUE(near(label->color, bytes(51, 188, 88)));
}

TEST_F(Counter, JustUnderSixtyShowsFiftyNineInWhite) {
  for (int i = 0; i < 40; ++i) game.frame(1 / 59.9f);
  EXPECT_EQ(label->text, "59");
  EXPECT_TRUE(near(label->color, Color::white()));
}

TEST_F(Counter, APausedGameShowsANumber) {
  for (int i = 0; i < 40; ++i) game.frame(kSixty);
  ASSERT_EQ(label->text, "60");
  game.setTimeScale(0);
  for (int i = 0; i < 100; ++i) game.frame(kSixty);
  EXPECT_EQ(label->text, "60");  // no frame time passes, so the number holds
  EXPECT_FALSE(std::isnan(counter->Fps()));
  game.setTimeScale(1);
  for (int i = 0; i < 40; ++i) game.frame(kThirty);
  EXPECT_EQ(label->text, "30");
}

TEST_F(Counter, WithoutItsLabelIsAReportedFault) {
  counter->fpsT = nullptr;
  const int before = game.faultCount();
  game.frame(1 / 60.0f);
  EXPECT_EQ(game.faultCount(), before + 1);
}

}  // namespace
