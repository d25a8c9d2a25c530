// `skokan --headless --frames N --screenshot FILE.png` from the outside.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "../../scenarios/Scenario.h"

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
    // The sky above, the ground across the lower middle, the white title near the top.
    EXPECT_EQ(p.at(5, 5), 0xFF4A7FB8u);
    EXPECT_EQ(p.at(5, c.h * 5 / 8), 0xFF5B8C3Au);
    int white = 0;
    for (int y = 0; y < c.h / 3; ++y)
      for (int x = 0; x < c.w; ++x) white += p.at(x, y) == 0xFFFFFFFFu;
    EXPECT_GT(white, 500);
  }
}

TEST(ScreenshotRun, UnwritablePathIsAnError) {
  auto run = scenario::run({"--headless", "--frames", "1", "--screenshot", "/nonexistent-dir/x.png"});
  EXPECT_EQ(run.status, 1);
}

}  // namespace
