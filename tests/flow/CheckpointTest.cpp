// Checkpoints, the winner screen and the first scene. Checkpoints are driven by real trigger
// contacts: a kinematic "Player"-tagged body moved into the trigger volumes.

#include "FlowGame.h"
#include "audio/AudioManager.h"
#include "flow/Checkpoint.h"
#include "flow/FirstSceneScript.h"
#include "flow/Winners.h"
#include "host/audio/SoundSource.h"

namespace {

// Moves tagged bodies into trigger volumes and checks the flag, the support entity, the sound and
// the run counters that the checkpoints change. moveTo places a body and steps one frame, and the
// trigger hooks run in that frame, so a check can follow at once. The last two tests use the plain
// flow fixture instead: they build the winner screen and the first scene's component in code on
// the Boot scene, then call their methods by name through the registry.
class Checkpoints : public FlowGame {
 protected:
  void SetUp() override {
    // This scene is not in the project's build order; it is opened by name.
    game().loadSceneNow("Checkpoints");
    game().runFrames(1, kDt);
  }
  // The bank builds its sound children when it becomes active, so it must have been on before this
  // is called.
  host::SoundSource& checkpointSound() {
    return *entity("Bank").findChild("Sound0_CheckPoint")->findComponent<host::SoundSource>();
  }
};

TEST_F(Checkpoints, FirstEntryRaisesTheFlagAndStoresTheRestartPointAndScore) {
  moveTo("Runner", 12, 3);
  host::Entity& flag = entity("Flag");
  EXPECT_FLOAT_EQ(flag.localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(flag.localScale().y, 3.0f);
  EXPECT_FLOAT_EQ(flag.localScale().z, 3.0f);
  EXPECT_NEAR(flag.position().y, 4.6f, 1e-5);
  EXPECT_NEAR(flag.position().x, 12.0f, 1e-5);
  EXPECT_TRUE(active("Support"));
  EXPECT_TRUE(checkpointSound().isPlaying());
  EXPECT_EQ(counters().CheckPointScore, 25);
  // The stored x lies 0.2 to the right of the flag's 12, so a restart does not use the flag's own
  // position.
  EXPECT_NEAR(counters().xPos, 12.2f, 1e-5);
  EXPECT_NEAR(counters().yPos, 3.0f, 1e-5);
  EXPECT_TRUE(entity("Checkpoint").findComponent<Checkpoint>()->taken());
  EXPECT_EQ(game().faultCount(), 0);
}

TEST_F(Checkpoints, ActsOncePerSceneLoad) {
  moveTo("Runner", 12, 3);
  runFor(game(), 0.5f);
  const float playedFor = checkpointSound().playbackPosition();
  // Makes sure the sound is well under way; if it were started over, the position read after the
  // two moves below would be far below this one.
  ASSERT_GT(playedFor, 0.3f);
  // Score, x and support are all moved away from what the first entry left, so a second action
  // would show: the stored score would become 60, x would return to 12.2 and the support would
  // come on.
  counters().score = 60;
  counters().xPos = -5;
  entity("Support").setActive(false);

  moveTo("Runner", -30, 0);  // leave
  moveTo("Runner", 12, 3);   // and come back
  EXPECT_FLOAT_EQ(entity("Flag").localScale().x, 1.0f);
  EXPECT_NEAR(entity("Flag").position().y, 4.6f, 1e-5);
  EXPECT_FALSE(active("Support"));
  EXPECT_GT(checkpointSound().playbackPosition(), playedFor);  // not started over
  EXPECT_EQ(counters().CheckPointScore, 25);
  EXPECT_FLOAT_EQ(counters().xPos, -5.0f);
}

TEST_F(Checkpoints, OnlyThePlayerTagCounts) {
  moveTo("Stranger", 12, 3);
  // The second volume, at x = 30, is the one that shows its support on every entry, so both kinds
  // are tried with the wrong tag.
  moveTo("Stranger", 30, 0);
  EXPECT_FALSE(active("Support"));
  EXPECT_FALSE(active("Shown"));
  EXPECT_EQ(counters().CheckPointScore, 0);
  EXPECT_FALSE(entity("Checkpoint").findComponent<Checkpoint>()->taken());
}

TEST_F(Checkpoints, WithTheSoundBankOffOnlyTheSoundIsSkipped) {
  // The sound bank is off (as for a few seconds after a game over): the checkpoint plays
  // nothing, and the flag, the support and the counters change as always.
  entity("Bank").setActive(false);
  moveTo("Runner", 12, 3);
  EXPECT_EQ(game().faultCount(), 0);
  EXPECT_TRUE(active("Support"));
  EXPECT_EQ(counters().CheckPointScore, 25);
  EXPECT_NEAR(counters().xPos, 12.2f, 1e-5);
}

TEST_F(Checkpoints, CheckedCheckPointShowsItsSupportOnEveryEntry) {
  for (int entry = 0; entry < 2; ++entry) {
    moveTo("Runner", 30, 0);
    EXPECT_TRUE(active("Shown")) << "entry " << entry;
    // Switched off by hand so that the next pass can only succeed through a new entry; the body
    // also has to leave first, or there would be no second entry.
    entity("Shown").setActive(false);
    moveTo("Runner", -30, 0);
  }
}

TEST_F(FlowGame, WinnersKeepThePlayOffAndGoBackToTheMenuWithCountersReset) {
  game().loadSceneNow("Boot");
  game().runFrames(1, kDt);
  counters().live = 2;
  counters().score = 99;
  counters().difficult = 3;
  host::Entity& screen = game().createEntity("WinnerScreen");
  host::Entity* play[4];
  const char* names[4] = {"P", "A", "G", "M"};
  for (int i = 0; i < 4; ++i) play[i] = &game().createEntity(names[i]);
  Winners& w = screen.addComponent<Winners>();
  w.player = play[0];
  w.audioManager = play[1];
  w.Games = play[2];
  w.Manager = play[3];
  game().runFrames(1, kDt);
  for (auto* e : play) EXPECT_FALSE(e->activeSelf()) << e->name();
  // Turning all four back on shows that the winner screen switches them off again on a later
  // frame, not just once at the start.
  for (auto* e : play) e->setActive(true);
  game().runFrames(1, kDt);
  for (auto* e : play) EXPECT_FALSE(e->activeSelf()) << e->name();

  // The music is turned on with no frame before the check, so only the method itself can have
  // switched it off.
  play[1]->setActive(true);
  host::Registry::of<Winners>().findMethod("BackMenuDeath")->call(w);
  EXPECT_FALSE(play[1]->activeSelf());
  EXPECT_EQ(counters().live, 5);
  EXPECT_EQ(counters().score, 0);
  // The difficulty is not part of the reset, unlike lives and score.
  EXPECT_FLOAT_EQ(counters().difficult, 3.0f);
  game().runFrames(1, kDt);
  EXPECT_EQ(game().activeSceneName(), "MainMenu");
}

TEST_F(FlowGame, FirstSceneOpensTheMainMenu) {
  game().loadSceneNow("Boot");
  auto& first = game().createEntity("First").addComponent<FirstSceneScript>();
  host::Registry::of<FirstSceneScript>().findMethod("next")->call(first);
  EXPECT_EQ(game().activeSceneName(), "Boot");  // after the frame
  game().runFrames(1, kDt);
  EXPECT_EQ(game().activeSceneName(), "MainMenu");
}

}  // namespace
