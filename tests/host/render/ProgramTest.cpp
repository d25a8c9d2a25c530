// `skokan --headless --frames N --screenshot FILE.png` from the outside.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <set>

#include "../../scenarios/Scenario.h"
#include "host/core/Json.h"

namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<Uint32> px;  // ARGB
  Uint32 at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

Picture load(const std::string& path) {
  Picture p;
  SDL_Surface* img = IMG_Load(path.c_str());
  if (!img) return p;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
  p.w = argb->w;
  p.h = argb->h;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) p.px.push_back(static_cast<Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x]);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(img);
  return p;
}

TEST(ScreenshotRun, WritesTheStartingSceneAtTheWindowSize) {
  struct Case {
    std::vector<std::string> size;
    int w, h;
  };
  const Case cases[] = {{{}, 960, 540}, {{"--window", "540x960"}, 540, 960}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    std::string shot = scenario::tempPath("start.png");
    std::vector<std::string> args{"--headless", "--frames", "60", "--screenshot", shot};
    args.insert(args.end(), c.size.begin(), c.size.end());
    auto run = scenario::run(args);
    ASSERT_EQ(run.status, 0);
    Picture p = load(shot);
    ASSERT_EQ(p.w, c.w);
    ASSERT_EQ(p.h, c.h);
    // The title card is drawn: sky and hills below, a bright title near the top.
    std::set<Uint32> colours(p.px.begin(), p.px.end());
    EXPECT_GT(colours.size(), 100u);
    int bright = 0;
    for (int y = 0; y < c.h / 3; ++y)
      for (int x = 0; x < c.w; ++x) bright += ((p.at(x, y) >> 16) & 0xFF) > 0xF0;
    EXPECT_GT(bright, 500);
  }
}

// Headless runs draw only the frame a screenshot keeps; --render draws every one. Drawing is
// no part of the game's logic: the report and the picture come out the same either way.
TEST(ScreenshotRun, DrawingEveryFrameChangesNeitherTheReportNorThePicture) {
  const std::string script = std::string(SKOKAN_ASSETS_DIR) + "/../tests/menu/level01_to_goal.input";
  struct Out {
    host::Json report;
    Picture picture;
  };
  auto play = [&](bool render) {
    std::string shot = scenario::tempPath("level01.png");
    std::vector<std::string> args{"--headless",   "--scene",    "Level01",
                                  "--frames",     "400",        "--input",
                                  script,         "--settings", scenario::tempPath("settings.json"),
                                  "--screenshot", shot,         "--report"};
    if (render) args.push_back("--render");
    auto run = scenario::run(args);
    EXPECT_EQ(run.status, 0);
    return Out{run.report, load(shot)};
  };
  Out quiet = play(false), drawn = play(true);
  ASSERT_TRUE(quiet.report.is_object());
  EXPECT_EQ(quiet.report, drawn.report);
  EXPECT_EQ(quiet.report["faults"], 0) << quiet.report.dump(2);
  // The hopper has run on by then (the report shows where to).
  EXPECT_GT(quiet.report["player"]["position"][0].get<float>(), 0.0f) << quiet.report.dump(2);
  ASSERT_EQ(quiet.picture.w, 960);
  ASSERT_EQ(drawn.picture.w, 960);
  EXPECT_TRUE(quiet.picture.px == drawn.picture.px);
}

TEST(ScreenshotRun, UnwritablePathIsAnError) {
  auto run = scenario::run({"--headless", "--frames", "1", "--screenshot", "/nonexistent-dir/x.png"});
  EXPECT_EQ(run.status, 1);
}

}  // namespace
