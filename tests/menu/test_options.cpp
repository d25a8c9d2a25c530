// The player's options: kept in the settings store apart from the progress, damaged values
// falling back, and each one doing what it says in the running game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Session.h"
#include "flow/OptionsService.h"
#include "host/render/LayoutRect.h"
#include "movement/Player.h"
#include "support/TempDir.h"

namespace {

float loudest(const std::vector<float>& mix) {
  float m = 0;
  for (float v : mix) m = std::max(m, std::fabs(v));
  return m;
}

TEST(Options, SurviveARestartAndDamagedValuesFallBack) {
  testsupport::TempDir tmp("options");
  auto file = tmp / "options.json";
  {
    host::SettingsStore store(file);
    GameOptions o;
    o.musicVolume = 40;
    o.effectsVolume = 0;
    o.controlSize = 130;
    o.controlOpacity = 60;
    o.showFrameRate = true;
    o.coyoteGrace = true;
    o.jumpBuffer = false;  // the assists are on unless turned off
    o.bindings["Jump"] = {"J", "Pad:b"};
    o.save(store);
    // The progress keys are never touched by the options.
    EXPECT_FALSE(store.has("levelReached"));
    EXPECT_FALSE(store.has("HighScore"));
  }
  {
    host::SettingsStore store(file);  // the next launch
    GameOptions o = GameOptions::load(store);
    EXPECT_EQ(o.musicVolume, 40);
    EXPECT_EQ(o.effectsVolume, 0);
    EXPECT_EQ(o.controlSize, 130);
    EXPECT_EQ(o.controlOpacity, 60);
    EXPECT_TRUE(o.showFrameRate);
    EXPECT_TRUE(o.coyoteGrace);
    EXPECT_FALSE(o.jumpBuffer);
    EXPECT_EQ(o.bindings["Jump"], (std::vector<std::string>{"J", "Pad:b"}));

    // Damaged by hand or by an older version: each bad value reads as its default.
    store.setString("options.musicVolume", "loud");
    store.setInt("options.effectsVolume", 250);
    store.setInt("options.controlSize", -3);
    store.setInt("options.coyoteGrace", 7);
    store.setString("options.keys.Jump", "Nokey,J");
    store.setString("options.keys.Left", "");
    o = GameOptions::load(store);
    EXPECT_EQ(o.musicVolume, 100);
    EXPECT_EQ(o.effectsVolume, 100);
    EXPECT_EQ(o.controlSize, 100);
    EXPECT_TRUE(o.coyoteGrace) << "a damaged switch reads as its default: on";
    EXPECT_EQ(o.bindings.count("Jump"), 0u);
    EXPECT_EQ(o.bindings.count("Left"), 0u);

    GameOptions::reset(store);
    o = GameOptions::load(store);
    EXPECT_EQ(o.musicVolume, 100);
    EXPECT_FALSE(o.showFrameRate);
    EXPECT_TRUE(o.bindings.empty());
  }
}

TEST(Options, EffectsAtZeroAreSilentWhileTheMusicPlays) {
  // Two runs of the main menu, its music playing; one plays a click on top. With the effects
  // at zero both mixes are the same sample for sample, and the music is heard.
  std::vector<float> mixes[2];
  for (int withClick = 0; withClick < 2; ++withClick) {
    menu_test::Session s(960, 540);
    GameOptions o;
    o.effectsVolume = 0;
    o.save(*s.store);
    s.options->reload();
    s.start("MainMenu");
    s.run(10);
    auto& audio = s.game->system<host::Audio>();
    audio.setCapture(true);
    if (withClick) audio.playClipAt("ButtonClick", host::Vec3(0, 0, 0), 1.0f);
    s.run(30);
    mixes[withClick] = audio.captured();
  }
  EXPECT_GT(loudest(mixes[0]), 0.01f) << "no music";
  ASSERT_EQ(mixes[0].size(), mixes[1].size());
  EXPECT_EQ(mixes[0], mixes[1]) << "the click was heard with the effects at zero";

  // And the click is heard at full effects volume with the music off.
  menu_test::Session s(960, 540);
  GameOptions o;
  o.musicVolume = 0;
  o.save(*s.store);
  s.options->reload();
  s.start("MainMenu");
  s.run(10);
  auto& audio = s.game->system<host::Audio>();
  audio.setCapture(true);
  s.run(10);
  EXPECT_EQ(loudest(audio.captured()), 0.0f) << "music at zero is heard";
  audio.playClipAt("ButtonClick", host::Vec3(0, 0, 0), 1.0f);
  s.run(20);
  EXPECT_GT(loudest(audio.captured()), 0.01f);
}

TEST(Options, AReboundJumpKeyJumpsInAScriptedRunAndTheOldOneNoLonger) {
  for (bool rebound : {false, true}) {
    SCOPED_TRACE(rebound ? "Jump on J" : "Jump on Space");
    menu_test::Session s(960, 540);
    if (rebound) s.store->setString("options.keys.Jump", "J");
    s.options->reload();
    s.start("Level01");
    s.input->setScript(host::InputScript::parse("250 +J\n262 -J\n300 +Space\n312 -Space\n", "rebound"));
    s.run(249);
    Player* player = s.game->findFirst<Player>();
    ASSERT_NE(player, nullptr);
    auto rise = [&](int frames) {
      const float y0 = player->entity().position().y;
      float top = y0;
      for (int i = 0; i < frames; ++i) {
        s.run(1);
        top = std::max(top, player->entity().position().y);
      }
      return top - y0;
    };
    const float onJ = rise(50);      // frames 250..299
    const float onSpace = rise(50);  // frames 300..349
    EXPECT_EQ(onJ > 0.5f, rebound);
    EXPECT_EQ(onSpace > 0.5f, !rebound);
  }
}

TEST(Options, AChangeInALevelReachesItsPlayerAndControlsAtTheNextFrameAndNoOtherGame) {
  // Two games in one process, both in a level; the options change in one of them only.
  menu_test::Session a(960, 540), b(960, 540);
  for (auto* s : {&a, &b}) {
    s->start("Level01");
    s->run(200);  // past the level's opening, the player running its ticks
  }
  auto width = [](menu_test::Session& s) {
    auto* r = s.entity("Left ArrowA").findComponent<host::LayoutRect>();
    return r->anchorMax.x - r->anchorMin.x;
  };
  const float authored = width(a);
  GameOptions o = a.options->options();
  o.coyoteGrace = !o.coyoteGrace;
  o.jumpBuffer = !o.jumpBuffer;
  o.controlSize = 50;
  a.options->set(o);
  a.run(1);
  b.run(1);
  const Player* pa = a.game->findFirst<Player>();
  const Player* pb = b.game->findFirst<Player>();
  EXPECT_EQ(pa->coyoteTime, o.coyoteGrace ? GameOptions::kCoyoteSeconds : 0.0f);
  EXPECT_EQ(pa->jumpBufferTime, o.jumpBuffer ? GameOptions::kJumpBufferSeconds : 0.0f);
  EXPECT_NEAR(width(a), authored * 0.5f, 1e-4f);
  EXPECT_EQ(a.store->getInt("options.controlSize", -1), 50);
  // The other game keeps what it had.
  EXPECT_EQ(pb->coyoteTime, o.coyoteGrace ? 0.0f : GameOptions::kCoyoteSeconds);
  EXPECT_NEAR(width(b), authored, 1e-4f);
  EXPECT_FALSE(b.store->has("options.controlSize"));
  EXPECT_EQ(a.game->faultCount() + b.game->faultCount(), 0);
}

}  // namespace
