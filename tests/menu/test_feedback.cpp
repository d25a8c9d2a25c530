// What a player sees of a hit, of a fall, and of a level finished: the hopper blinks and the
// view shakes (and nothing the game plays by changes), a gap's death zone lies within one
// screen height of its edges in every level, and the level-complete panel sums up the level.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "Session.h"
#include "flow/DeathTrigger.h"
#include "flow/ManagerGame.h"
#include "host/physics/Collider.h"
#include "host/render/Camera.h"
#include "host/render/Sprite.h"
#include "host/render/TextLabel.h"
#include "host/render/TileMap.h"
#include "level/hud/GameOverView.h"
#include "level/hud/HitFeedback.h"
#include "level/hud/LevelSummary.h"
#include "movement/Player.h"

namespace {

// Level01 with the pond jumped and the spikes not: the spikes take 10 health at frame 785.
constexpr const char* kIntoTheSpikes = "185 +Right\n618 +Space\n650 -Space\n";
// Frames are counted from 1, while the vectors filled below are indexed from 0, so frame 785 is
// element 784.
constexpr int kHitFrame = 785;

// One frame's record of what the hit feedback must not alter; a health of -1 marks a frame in
// which no Player was found.
struct Frame {
  host::Vec3 at;
  float health;
};

std::vector<Frame> playIntoTheSpikes(menu_test::Session& s, bool feedback, std::vector<bool>* tinted = nullptr,
                                     std::vector<float>* shake = nullptr) {
  s.start("Level01");
  s.input->setScript(host::InputScript::parse(kIntoTheSpikes, "spikes"));
  std::vector<Frame> out;
  HitFeedback* fx = s.game->findFirst<HitFeedback>();
  if (fx) fx->setEnabled(feedback);
  host::Entity& lens = s.entity("Lens");
  host::Vec2 rest(lens.localPosition());
  for (int f = 1; f <= kHitFrame + 90; ++f) {
    s.run(1);
    Player* p = s.game->findFirst<Player>();
    if (!p) {
      out.push_back({{0, 0, 0}, -1});
      continue;
    }
    out.push_back({p->entity().position(), p->healthB});
    if (tinted)
      tinted->push_back(p->entity().findComponentInChildren<host::Sprite>(true)->color != host::Color::white());
    if (shake) shake->push_back(glm::length(host::Vec2(lens.localPosition()) - rest));
  }
  return out;
}

TEST(HitFeedback, AHitBlinksAndShakesThenAllIsAsItWasAndThePlayIsTheSame) {
  menu_test::Session plain(960, 540, true);
  const auto without = playIntoTheSpikes(plain, false);
  menu_test::Session s(960, 540, true);
  ASSERT_NE(s.game, nullptr);
  std::vector<bool> tinted;
  std::vector<float> shake;
  const auto with = playIntoTheSpikes(s, true, &tinted, &shake);
  ASSERT_NE(s.game->findFirst<HitFeedback>(), nullptr) << "the level kit has no hit feedback";

  // Elements 783 and 784 are frames 784 and 785: the last one at full health and the first one
  // after the hit.
  ASSERT_EQ(with[kHitFrame - 2].health, 100.0f);
  ASSERT_EQ(with[kHitFrame - 1].health, 90.0f) << "the spikes did not hit where this test expects";
  // Before the hit nothing blinks or shakes; just after it both do, the blink on and off.
  for (int f = 0; f < kHitFrame - 1; ++f) {
    ASSERT_FALSE(tinted[f]) << "frame " << f + 1;
    ASSERT_EQ(shake[f], 0.0f) << "frame " << f + 1;
  }
  int on = 0, off = 0;
  float most = 0;
  // Covers frames 785 to 815, about half a second. Asking for more than five tinted and more than
  // five plain frames rules out a steady tint.
  for (int f = kHitFrame - 1; f < kHitFrame + 30; ++f) {
    (tinted[f] ? on : off) += 1;
    most = std::max(most, shake[f]);
  }
  EXPECT_GT(on, 5);
  EXPECT_GT(off, 5);
  EXPECT_GT(most, 0.02f);
  EXPECT_LT(most, 0.3f) << "the shake is more than slight";
  // A second later the hopper has its own colour and the lens its place.
  EXPECT_FALSE(tinted.back());
  EXPECT_EQ(shake.back(), 0.0f);
  // Looks only: the hopper moved and lost health exactly as without the feedback.
  ASSERT_EQ(with.size(), without.size());
  // The comparison is exact, without a tolerance: both runs use the same script and the same frame
  // length, so any difference comes from the feedback.
  for (size_t f = 0; f < with.size(); ++f) {
    ASSERT_EQ(with[f].at, without[f].at) << "frame " << f + 1;
    ASSERT_EQ(with[f].health, without[f].health) << "frame " << f + 1;
  }
  EXPECT_EQ(s.game->faultCount(), 0);
}

// Level01 keeps its bottomless gap (a fall there ends the run in the death zone, seen on screen);
// from Level02 on no gap is bottomless: every pit holds water over a floor, and a fall into it
// costs one life (tests/levels: Pits).
TEST(DeathZones, EveryGapOfEveryLevelEndsInItsDeathZoneWithinOneScreenHeight) {
  for (int n = 1; n <= 7; ++n) {
    const std::string level = "Level0" + std::to_string(n);
    SCOPED_TRACE(level);
    menu_test::Session s(960, 540, true);
    s.start(level);
    s.run(1);
    // The view's height at the level's depth, the shorter one of the two layouts (landscape).
    host::Camera* camera = s.game->findFirst<host::Camera>();
    ASSERT_NE(camera, nullptr);
    const float distance = std::fabs(camera->entity().position().z);
    const float screen = 2.0f * distance * std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.0f);

    host::Entity* groundLayer = s.game->findByName("Ground");
    ASSERT_NE(groundLayer, nullptr);
    auto* ground = groundLayer->findComponent<host::TileMap>();
    ASSERT_NE(ground, nullptr);
    const host::Vec3 corner = groundLayer->position();
    std::map<int, float> top;  // column -> height of its highest ground tile's top
    for (int c = 0; c < ground->width; ++c)
      for (int r = 0; r < ground->height; ++r)
        if (ground->cell(c, r) != 0) {
          top[c] = corner.y - static_cast<float>(r) * ground->tileSize.y;
          break;
        }
    float lowest = 1e9f;
    for (auto& [c, y] : top) lowest = std::min(lowest, y);

    std::vector<host::Bounds> zones;
    for (host::Component* c : s.game->componentsOf<DeathTrigger>())
      if (auto* box = c->entity().findComponent<host::Collider>()) zones.push_back(box->bounds());
    ASSERT_FALSE(zones.empty());
    for (const host::Bounds& z : zones) EXPECT_LT(z.max().y, lowest) << "a death zone reaches the ground";

    int gaps = 0;
    for (int c = 1; c < ground->width; ++c) {
      if (top.count(c) || !top.count(c - 1)) continue;
      int end = c;
      while (end < ground->width && !top.count(end)) ++end;
      if (end >= ground->width) break;  // past the level's last ground
      ++gaps;
      const float x0 = corner.x + static_cast<float>(c) * ground->tileSize.x;
      const float x1 = corner.x + static_cast<float>(end) * ground->tileSize.x;
      const float edge = std::max(top[c - 1], top[end]);
      bool caught = false;
      for (const host::Bounds& z : zones)
        if (z.min().x <= x0 && z.max().x >= x1 && edge - z.max().y <= screen) caught = true;
      EXPECT_TRUE(caught) << "the gap from x " << x0 << " to " << x1 << " (edges at " << edge
                          << ") has no death zone within " << screen << " below it";
    }
    if (n == 1)
      EXPECT_GT(gaps, 0);
    else
      EXPECT_EQ(gaps, 0) << "a bottomless gap: put water over a floor at its bottom";
  }
}

TEST(GameOverView, AfterAFallIntoAGapTheViewStaysAtTheGapAndTheRunEndsAsBefore) {
  struct Run {
    // Frame numbers from 1, with 0 meaning that it has not happened.
    int overAt = 0, menuAt = 0;
    std::vector<host::Vec3> camera, hopper;  // from the frame the run ended
  };
  auto play = [](bool hold) {
    menu_test::Session s(960, 540, true);
    s.start("Level01");
    s.play("level01_into_the_gap.input");
    if (auto* v = s.game->findFirst<GameOverView>()) v->setEnabled(hold);
    Run r;
    for (int f = 1; f <= 1400 && !r.menuAt; ++f) {
      s.run(1);
      // Checked before the lookups below, because Session::entity throws when the named entity
      // does not exist.
      if (s.game->activeSceneName() != "Level01") {
        r.menuAt = f;
        break;
      }
      auto* m = s.game->findFirst<ManagerGame>();
      // Only the first frame with the game over is kept; recording starts in that same frame.
      if (!r.overAt && m && m->gameOver()) r.overAt = f;
      if (r.overAt) {
        r.camera.push_back(s.entity("Level Camera").position());
        Player* p = s.game->findFirst<Player>();
        r.hopper.push_back(p ? p->entity().position() : host::Vec3(0, 0, 0));
      }
    }
    return r;
  };
  const Run held = play(true), followed = play(false);
  ASSERT_GT(held.overAt, 0) << "the hopper never met the death zone";
  EXPECT_EQ(held.overAt, followed.overAt);
  EXPECT_EQ(held.menuAt, followed.menuAt) << "the way back to the menu changed";
  ASSERT_GT(held.camera.size(), 60u);
  // Element 0, the frame in which the run ended, is left out, so the camera may still move between
  // it and the next one; from element 1 on it must stand still.
  for (size_t i = 1; i < held.camera.size(); ++i) ASSERT_EQ(held.camera[i], held.camera[1]) << "frame " << i;
  // Comparing whole vectors also requires the same number of recorded frames.
  EXPECT_EQ(held.hopper, followed.hopper) << "the hopper fell otherwise";
  EXPECT_LT(followed.camera.back().y, held.camera.back().y - 20) << "without it the view followed the fall";
}

TEST(LevelSummary, TheLevelCompletePanelShowsTheLevelsScoreAndCherries) {
  menu_test::Session s(960, 540, true);
  s.start("Level01");
  s.play("level01_to_goal.input");
  s.run(1150);
  ASSERT_TRUE(s.entity("Level CompleteA").activeSelf());
  auto* summary = s.game->findFirst<LevelSummary>();
  ASSERT_NE(summary, nullptr);
  Player* p = s.game->findFirst<Player>();
  const int score = p ? p->score : summary->levelScore();
  EXPECT_GT(summary->cherriesPicked(), 0);
  EXPECT_EQ(summary->levelScore(), score) << "a new run starts at 0";
  // Each cherry is worth 5 points, so 3 cherries make 15.
  EXPECT_EQ(summary->levelScore(), summary->cherriesPicked() * 5);
  // For 3 cherries picked out of 8 the label reads "Score 15", then "Cherries 3 of 8" on a second
  // line.
  const std::string expected = "Score " + std::to_string(summary->levelScore()) + "\nCherries " +
                               std::to_string(summary->cherriesPicked()) + " of " +
                               std::to_string(summary->cherriesAtStart());
  EXPECT_EQ(s.entity("Summary").findComponent<host::TextLabel>()->text, expected);
  EXPECT_GE(summary->cherriesAtStart(), summary->cherriesPicked());
}

}  // namespace
