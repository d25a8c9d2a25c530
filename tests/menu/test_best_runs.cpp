// Best runs in the shipped game: Level01 finished twice (the second time faster) keeps the best
// time, score and cherries, says "New best!", draws the first run's ghost in the second, shows
// the time in the level selection, and plays the kept run back to the goal at its frame. A
// damaged or foreign ghost is passed over with a warning and the level plays on.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "Session.h"
#include "flow/BestRuns.h"
#include "flow/ManagerNummers.h"
#include "host/physics/Collider.h"
#include "host/render/Sprite.h"
#include "host/render/TextLabel.h"
#include "movement/Player.h"
#include "support/TempDir.h"

namespace {

using menu_test::Session;

// The first entity of that name below `under` (itself included), depth first.
host::Entity* below(host::Entity& under, const std::string& name) {
  if (under.name() == name) return &under;
  for (host::Entity* c : under.children())
    if (host::Entity* e = below(*c, name)) return e;
  return nullptr;
}

// The text of the label named `label` on the panel (or other entity) named `panel`.
std::string labelText(Session& s, const std::string& panel, const std::string& label) {
  host::Entity* e = below(s.entity(panel), label);
  auto* l = e ? e->findComponent<host::TextLabel>() : nullptr;
  return l ? l->text : "(no label " + label + " on " + panel + ")";
}

struct Seen {
  host::Vec3 hopperAt700;  // the hopper's picture at frame 700
  int ticks = 0;
  std::uint64_t goalFrame = 0;
};

// One run of Level01 with a script of this folder, on the settings file given.
Seen playLevel01(const std::filesystem::path& settings, const char* script, int frames) {
  Session s(960, 540, true, settings);
  s.start("Level01");
  s.play(script);
  Seen seen;
  s.run(700);
  seen.hopperAt700 = s.entity("Hopper Model").position();
  s.run(frames - 700);
  const auto* log = s.game->findService<RunLog>();
  EXPECT_TRUE(log && log->finished) << script;
  if (log) {
    seen.ticks = log->ticks;
    seen.goalFrame = log->finishFrame;
  }
  EXPECT_EQ(s.game->faultCount(), 0);
  return seen;
}

}  // namespace

TEST(BestRuns, Level01TwiceKeepsTheFasterRunAndItsGhostFollowsTheFirst) {
  testsupport::TempDir tmp("best-runs");
  const auto settings = tmp / "settings.json";
  const Seen first = playLevel01(settings, "level01_late.input", 1160);
  {
    host::SettingsStore store(settings);
    const bestrun::LevelBest best = bestrun::load(store, "Level01");
    EXPECT_EQ(best.ticks, first.ticks);
    EXPECT_EQ(best.score, 55);
    EXPECT_EQ(best.cherries, 11);
  }
  const auto ghostFile = tmp / "ghosts" / "Level01.ghost";
  ASSERT_TRUE(std::filesystem::exists(ghostFile));
  EXPECT_LT(std::filesystem::file_size(ghostFile), 20u * 1024);
  ASSERT_TRUE(std::filesystem::exists(tmp / "replays" / "Level01.replay"));

  // The second try, a second sooner off the mark: the first run's hopper runs beside it.
  {
    Session s(960, 540, true, settings);
    s.start("Level01");
    s.play("level01_to_goal.input");
    s.run(700);
    host::Entity& ghost = s.entity("Ghost Hopper");
    ASSERT_TRUE(ghost.activeInHierarchy());
    EXPECT_NEAR(ghost.position().x, first.hopperAt700.x, 1.0f / 256);
    EXPECT_NEAR(ghost.position().y, first.hopperAt700.y, 1.0f / 256);
    EXPECT_GT(s.entity("Hopper Model").position().x, ghost.position().x + 3) << "a second ahead of it";
    auto* sprite = ghost.findComponent<host::Sprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_LT(sprite->color.a, 0.75f) << "drawn translucent";
    EXPECT_FALSE(ghost.findComponent<host::Collider>()) << "it touches nothing";
    s.run(400);
    const auto* log = s.game->findService<RunLog>();
    ASSERT_TRUE(log && log->finished);
    EXPECT_LT(log->ticks, first.ticks);
    EXPECT_EQ(labelText(s, "Level CompleteA", "Sub Text"),
              "Time " + bestrun::formatTime(log->ticks, 1.0f / 60) + "   New best!");
    EXPECT_FALSE(ghost.activeSelf()) << "the ghost goes with the run";
    EXPECT_EQ(bestrun::load(*s.store, "Level01").ticks, log->ticks);
  }
  // A slower third run keeps the best and says what it is.
  {
    Session s(960, 540, true, settings);
    s.start("Level01");
    s.play("level01_late.input");
    s.run(1160);
    const int best = bestrun::load(*s.store, "Level01").ticks;
    EXPECT_LT(best, first.ticks);
    EXPECT_EQ(labelText(s, "Level CompleteA", "Sub Text"), "Time " + bestrun::formatTime(first.ticks, 1.0f / 60) +
                                                               "   Best " + bestrun::formatTime(best, 1.0f / 60));
  }
  // The level selection shows the best time under the level's button, in both layouts.
  {
    Session s(960, 540, true, settings);
    s.start("MainMenu1");
    s.run(3);
    const std::string shown = bestrun::formatTime(bestrun::load(*s.store, "Level01").ticks, 1.0f / 60);
    EXPECT_EQ(labelText(s, "Level 1", "Best Time 1 Text"), shown);
    EXPECT_EQ(labelText(s, "Level 1B", "Best Time 1B Text"), shown);
    EXPECT_EQ(labelText(s, "Level 2", "Best Time 2 Text"), "") << "a level never finished shows no time";
  }
}

TEST(BestRuns, TheMenusBestRunPlaysBackToTheGoalAtItsFrame) {
  testsupport::TempDir tmp("best-replay");
  const auto settings = tmp / "settings.json";
  const Seen run = playLevel01(settings, "level01_to_goal.input", 1100);
  Session s(960, 540, true, settings);
  s.start("MainMenu1");
  s.input->setScript(host::InputScript::parse("5 click Level 1\n10 click OK 1\n15 click Best Run 1\n", "menu"));
  s.run(14);
  ASSERT_TRUE(s.entity("Best Run 1").activeInHierarchy()) << "offered while a run is kept";
  ASSERT_TRUE(s.runUntilScene("Level01", 30));
  // Keys of the player's own change nothing while the run plays back.
  s.input->press(host::Key::Left);
  s.run(1100);
  const auto* log = s.game->findService<RunLog>();
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(log->replay);
  EXPECT_TRUE(log->finished);
  EXPECT_EQ(log->finishFrame, run.goalFrame);
  EXPECT_EQ(log->ticks, run.ticks);
  EXPECT_EQ(labelText(s, "Level CompleteA", "Sub Text"), "Replay: Time " + bestrun::formatTime(run.ticks, 1.0f / 60));
  EXPECT_EQ(bestrun::load(*s.store, "Level01").ticks, run.ticks) << "a replay keeps nothing";
  EXPECT_EQ(s.game->faultCount(), 0);
}

TEST(BestRuns, ADamagedOrForeignGhostIsPassedOverAndTheLevelPlays) {
  std::string damaged = GhostTrack{"Level01", bestrun::gameVersion(), {{1, 2, false, 0}, {3, 4, true, 1}}}.encode();
  damaged[damaged.size() - 3] = static_cast<char>(damaged[damaged.size() - 3] ^ 0x40);
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"damaged", damaged, "damaged"},
      {"not a ghost", "a text file, renamed", "not a ghost file"},
      {"foreign", GhostTrack{"Level02", bestrun::gameVersion(), {{1, 2, false, 0}}}.encode(), "a ghost of Level02"},
      {"from another version", GhostTrack{"Level01", "0.0.1-other", {{1, 2, false, 0}}}.encode(), "skokan 0.0.1-other"},
  };
  for (const auto& c : cases) {
    testsupport::TempDir tmp("best-damaged");
    tmp.write("ghosts/Level01.ghost", c.bytes);
    host::Log::clear();
    Session s(960, 540, true, tmp / "settings.json");
    s.start("Level01");
    EXPECT_TRUE(host::Log::contains("Level01.ghost")) << c.what;
    EXPECT_TRUE(host::Log::contains(c.says)) << c.what;
    EXPECT_TRUE(host::Log::contains("the level plays without it")) << c.what;
    s.play("level01_to_goal.input");
    s.run(1100);
    const auto* log = s.game->findService<RunLog>();
    ASSERT_TRUE(log && log->finished) << c.what;
    EXPECT_FALSE(s.entity("Ghost Hopper").activeSelf());
    EXPECT_EQ(s.game->faultCount(), 0) << c.what;
    std::string why;
    EXPECT_TRUE(GhostTrack::load(tmp / "ghosts" / "Level01.ghost", why)) << "the run's own ghost replaced it: " << why;
  }
}

TEST(BestRuns, TheOptionsHideTheGhostAndShowTheRunTimer) {
  testsupport::TempDir tmp("best-options");
  const auto settings = tmp / "settings.json";
  playLevel01(settings, "level01_to_goal.input", 1100);
  Session s(960, 540, true, settings);
  GameOptions o = s.options->options();
  o.hideGhost = true;
  o.runTimer = true;
  s.options->set(o);
  s.start("Level01");
  s.play("level01_to_goal.input");
  s.run(480);  // five seconds after the start panel
  EXPECT_FALSE(s.entity("Ghost Hopper").activeSelf());
  host::Entity* timer = below(s.entity("HUDA"), "Run Timer Text");
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(timer->activeSelf());
  EXPECT_TRUE(below(s.entity("HUDB"), "Run Timer Text")->activeSelf()) << "both layouts together";
  const std::string shown = labelText(s, "HUDA", "Run Timer Text");
  EXPECT_EQ(shown, bestrun::formatTime(s.game->findService<RunLog>()->ticks, 1.0f / 60));
  EXPECT_EQ(shown, "0:05.00") << "300 ticks since the start panel went";
  // Off again: the timer goes from the HUD.
  o.runTimer = false;
  s.options->set(o);
  s.run(2);
  EXPECT_EQ(s.store->getInt("options.runTimer", -1), 0) << "kept in the store";
  EXPECT_FALSE(timer->activeSelf());
}

TEST(BestRuns, ADamagedReplayIsNotOfferedAndTheLevelStillStarts) {
  testsupport::TempDir tmp("best-replay-damaged");
  tmp.write("replays/Level01.replay",
            "#@ skokan " + std::string(bestrun::gameVersion()) + "\n#@ level Level01\n7 +Nokey\n");
  host::Log::clear();
  Session s(960, 540, true, tmp / "settings.json");
  s.start("MainMenu1");
  s.input->setScript(host::InputScript::parse("5 click Level 1\n10 click OK 1\n15 click Play 1\n", "menu"));
  s.run(12);
  EXPECT_FALSE(s.entity("Best Run 1").activeSelf());
  EXPECT_TRUE(host::Log::contains("Level01.replay")) << "the damaged file is named";
  EXPECT_TRUE(host::Log::contains("it is not offered"));
  EXPECT_TRUE(s.runUntilScene("Level01", 30));
  EXPECT_EQ(s.game->faultCount(), 0);
}

TEST(BestRuns, ARunGoesOnThroughALostLifeAndReplaysWithIt) {
  testsupport::TempDir tmp("best-restart");
  const auto settings = tmp / "settings.json";
  std::uint64_t goal = 0;
  int ticks = 0;
  {
    Session s(960, 540, true, settings);
    s.start("Level01");
    s.play("level01_pond_then_goal.input");
    s.run(760);  // the life lost in the pond, the level reloaded at the checkpoint
    const auto* log = s.game->findService<RunLog>();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(s.game->require<ManagerNummers>().live, 4);
    EXPECT_EQ(log->startFrame, 0u) << "the same run after the reload";
    const int before = log->ticks;
    EXPECT_GT(before, 400);
    s.run(640);
    ASSERT_TRUE(log->finished);
    goal = log->finishFrame;
    ticks = log->ticks;
    // The two start panels (3 s each) do not count: the timer ran only while the hopper could move.
    EXPECT_EQ(static_cast<std::uint64_t>(ticks), goal - 2 * 180);
    const bestrun::LevelBest best = bestrun::load(*s.store, "Level01");
    EXPECT_EQ(best.ticks, ticks);
    EXPECT_EQ(best.score, s.entity("Hopper").findComponent<Player>()->score) << "the whole run's score";
  }
  // Played back from its file, the lost life and all, it reaches the goal at the same frame.
  Session s(960, 540, true, settings);
  Replay::Refusal refusal;
  std::string why;
  auto replay = Replay::load(tmp / "replays" / "Level01.replay", "Level01", refusal, why);
  ASSERT_TRUE(replay) << why;
  RunLog::of(*s.game).playReplay(std::move(*replay), 0);
  s.start("Level01");
  s.run(static_cast<int>(goal) + 5);
  const auto* log = s.game->findService<RunLog>();
  ASSERT_TRUE(log->finished);
  EXPECT_EQ(log->finishFrame, goal);
  EXPECT_EQ(log->ticks, ticks);
  EXPECT_EQ(s.game->require<ManagerNummers>().live, 4);
  EXPECT_EQ(s.game->faultCount(), 0);
}
