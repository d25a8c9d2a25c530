// The built skokan, run from the outside with the scripts of this folder.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../scenarios/Scenario.h"

namespace {

std::string script(const char* name) { return (std::filesystem::path(SKOKAN_TEST_DATA_DIR) / name).string(); }

host::Json readSettings(const std::string& path) {
  std::ifstream in(path);
  return host::Json::parse(in, nullptr, false);
}

// Mean colour of a small square of a PNG, as 0..255 channels.
std::array<int, 3> colourAt(const std::string& png, int cx, int cy) {
  std::array<int, 3> out{-1, -1, -1};
  SDL_Surface* img = IMG_Load(png.c_str());
  if (!img) return out;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
  long sum[3] = {0, 0, 0};
  int n = 0;
  for (int y = cy - 3; y <= cy + 3; ++y)
    for (int x = cx - 3; x <= cx + 3; ++x) {
      Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
      sum[0] += (p >> 16) & 0xFF;
      sum[1] += (p >> 8) & 0xFF;
      sum[2] += p & 0xFF;
      ++n;
    }
  SDL_FreeSurface(s);
  SDL_FreeSurface(img);
  for (int i = 0; i < 3; ++i) out[i] = static_cast<int>(sum[i] / n);
  return out;
}

TEST(Program, StartsAtTheTitleCardAndReachesTheMainMenu) {
  auto settings = scenario::tempPath("settings.json");
  auto early = scenario::run({"--headless", "--frames", "60", "--report", "--settings", settings});
  ASSERT_EQ(early.status, 0) << early.out;
  EXPECT_EQ(early.report["scene"], "Start");
  auto r = scenario::run({"--headless", "--frames", "200", "--report", "--settings", settings});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.report["scene"], "MainMenu");
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
}

TEST(Program, ScriptedClicksGoFromTheMenuIntoLevel01) {
  auto settings = scenario::tempPath("settings.json");
  auto r = scenario::run({"--headless", "--frames", "360", "--report", "--settings", settings, "--input",
                          script("menu_to_level01.input")});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.report["scene"], "Level01");
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
}

TEST(Program, AScriptedRunFromLevel01ReachesTheGoal) {
  auto settings = scenario::tempPath("settings.json");
  auto shot = scenario::tempPath("goal.png");
  auto r = scenario::run({"--headless", "--scene", "Level01", "--frames", "1040", "--report", "--settings", settings,
                          "--input", script("level01_to_goal.input"), "--screenshot", shot});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
  host::Json saved = readSettings(settings);
  ASSERT_TRUE(saved.is_object()) << settings;
  EXPECT_EQ(saved["values"].value("levelReached", 0), 2) << saved.dump();
  // The level-complete panel covers the middle of the screen with its cream card.
  auto c = colourAt(shot, 480, 100);
  EXPECT_GT(c[0], 230);
  EXPECT_GT(c[1], 220);
  EXPECT_GT(c[2], 190);
}

}  // namespace
