// The pause panel of a level: time, the player and the sounds stand still while it is open,
// and the level plays on exactly where it was once it closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Session.h"
#include "flow/ManagerGame.h"
#include "menu/PauseMenu.h"
#include "movement/Player.h"

namespace {

float loudest(const std::vector<float>& mix) {
  float m = 0;
  for (float v : mix) m = std::max(m, std::fabs(v));
  return m;
}

struct Sample {
  host::Vec3 at;
  double time;
};

// Level01 with the right key held from frame 200; `pauseAt` > 0 presses Escape there and again
// `pausedFrames` later.
std::vector<Sample> play(int frames, int pauseAt, int pausedFrames, menu_test::Session& s) {
  std::vector<Sample> out;
  s.start("Level01");
  Player* player = nullptr;
  for (int f = 1; f <= frames; ++f) {
    if (f == 200) s.input->press(host::Key::Right);
    if (pauseAt > 0 && (f == pauseAt || f == pauseAt + pausedFrames)) {
      s.input->press(host::Key::Escape);
    }
    if (pauseAt > 0 && (f == pauseAt + 1 || f == pauseAt + pausedFrames + 1)) s.input->release(host::Key::Escape);
    s.run(1);
    if (!player) player = s.game->findFirst<Player>();
    out.push_back({player ? player->entity().position() : host::Vec3(0, 0, 0), s.game->time().time});
  }
  return out;
}

TEST(Pause, TimeAndThePlayerStandStillThenPlayOnExactly) {
  constexpr int kPauseAt = 240, kPaused = 300, kAfter = 120;
  menu_test::Session ref(960, 540);
  const auto plain = play(kPauseAt + kAfter, 0, 0, ref);

  menu_test::Session s(960, 540);
  s.game->system<host::Audio>().setCapture(false);
  // Played up to the frame before the pause.
  play(kPauseAt - 1, 0, 0, s);
  PauseMenu* pause = s.game->findService<PauseMenu>();
  ASSERT_NE(pause, nullptr);
  s.input->press(host::Key::Escape);
  s.run(1);  // the frame Escape is pressed in still runs its physics
  s.input->release(host::Key::Escape);
  EXPECT_TRUE(pause->paused());
  EXPECT_TRUE(s.entity("Pause Panel").activeSelf());
  Player* player = s.game->findFirst<Player>();
  const host::Vec3 held = player->entity().position();
  const double time = s.game->time().time;
  auto& audio = s.game->system<host::Audio>();
  audio.clearCaptured();
  audio.setCapture(true);
  for (int i = 0; i < kPaused; ++i) {
    s.run(1);
    ASSERT_EQ(player->entity().position(), held) << "frame " << i << " of the pause";
    ASSERT_EQ(s.game->time().time, time);
  }
  audio.setCapture(false);
  EXPECT_EQ(loudest(audio.captured()), 0.0f) << "sound went on during the pause";
  EXPECT_EQ(plain[kPauseAt - 1].at, held);

  // Resume from the panel: from the next frame on the run is the one never paused.
  s.renderer->queueClick("Resume Button");
  s.run(1);
  EXPECT_FALSE(pause->paused());
  EXPECT_FALSE(s.entity("Pause Panel").activeSelf());
  audio.clearCaptured();
  audio.setCapture(true);
  for (int i = 0; i < kAfter; ++i) {
    s.run(1);
    ASSERT_EQ(player->entity().position(), plain[kPauseAt + i].at) << "frame " << i << " after the pause";
  }
  EXPECT_GT(loudest(audio.captured()), 0.0f) << "the music did not play on";
  EXPECT_EQ(s.game->faultCount(), 0);
}

TEST(Pause, OpensFromKeysPadButtonAndFocusLossAndQuitsOnlyAfterConfirming) {
  menu_test::Session s(960, 540);
  s.start("Level01");
  s.run(200);
  PauseMenu* pause = s.game->findService<PauseMenu>();
  ASSERT_NE(pause, nullptr);
  for (int code : {host::Key::Escape, host::Key::PadStart, host::Key::Back}) {
    SCOPED_TRACE(host::Key::name(code));
    s.input->press(code);
    s.run(1);
    s.input->release(code);
    s.run(1);
    EXPECT_TRUE(pause->paused());
    s.input->press(code);
    s.run(1);
    s.input->release(code);
    s.run(1);
    EXPECT_FALSE(pause->paused());
  }
  s.input->loseFocus();
  s.run(1);
  EXPECT_TRUE(pause->paused());
  s.renderer->queueClick("Resume Button");
  s.run(1);
  EXPECT_FALSE(pause->paused());

  // The on-screen button pauses; Quit asks first, "Stay" goes back to the panel.
  s.renderer->queueClick("Menu ButtonA");
  s.run(1);
  EXPECT_TRUE(pause->paused());
  s.renderer->queueClick("Quit Button");
  s.run(1);
  EXPECT_TRUE(s.entity("Quit Confirm").activeSelf());
  EXPECT_FALSE(s.entity("Pause Panel").activeSelf());
  s.renderer->queueClick("Quit No");
  s.run(1);
  EXPECT_TRUE(s.entity("Pause Panel").activeSelf());
  EXPECT_EQ(s.game->activeSceneName(), "Level01");
  s.renderer->queueClick("Quit Button");
  s.run(1);
  s.renderer->queueClick("Quit Yes");
  s.run(1);
  EXPECT_TRUE(s.runUntilScene("MainMenu", 600));
  EXPECT_EQ(s.game->time().timeScale, 1.0f);
  EXPECT_EQ(s.game->faultCount(), 0);
}

}  // namespace
