// Spawned copies never pile up: 10,000 barrels and 10,000 dust effects are spawned and taken
// away again, and the entity count and the heap come back to where they were.

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>

#include "LevelWorld.h"
#include "host/core/Entity.h"

namespace {

using host::Json;
using leveltest::box;
using leveltest::entity;
using leveltest::Lab;
using leveltest::tagged;

std::size_t heapInUse() { return mallinfo2().uordblks; }

TEST(PileUp, TenThousandBarrelsAndEffectsLeaveNothingBehind) {
  // A spawner whose spout lies inside the arena's end, and a dust zone: both spawn every frame
  // while the player stands in them. Each barrel goes at the arena's end in its first physics
  // tick; each puff after 0.05 s.
  const Json barrel = {
      {"name", "Barrel"},
      {"components", Json::array({Json{{"type", "Body2D"}, {"bodyType", "dynamic"}},
                                  Json{{"type", "CircleCollider"}, {"radius", 0.3}}, Json{{"type", "Destroy_Sud"}}})}};
  const Json dust = {{"name", "Dust"},
                     {"components", Json::array({Json{{"type", "DestroyAtTime"}, {"time", 0.05}},
                                                 Json{{"type", "Shape"}, {"size", {0.2, 0.2}}}})}};
  Lab lab(
      Json::array({
          leveltest::ground({0, -1, 0}, {40, 1}),
          tagged(entity("Spawner", {0, 1, 0},
                        Json::array(
                            {box({4, 4}, true),
                             Json{{"type", "Sudy_Valej"}, {"Sud", "Barrel"}, {"place", "Spout"}, {"targetTimes", 0}},
                             Json{{"type", "ActivZoneSudy"}}}),
                        Json::array({entity("Spout", {5, 0, 0})})),
                 "SudyValej"),
          tagged(entity("Arena End", {5, 1, 0}, Json::array({box({2, 2}, true)})), "DestroyArena"),
          entity("Dust Zone", {0, 1, 0},
                 Json::array({box({4, 4}, true), Json{{"type", "enemyRunEffect"},
                                                      {"RunEffect", "Dust"},
                                                      {"PlaceEffect", "Feet"},
                                                      {"targetTimes", 0}}}),
                 Json::array({entity("Feet", {0, -1, 0})})),
          leveltest::player({20, 1, 0}),
      }),
      {{"Barrel", barrel}, {"Dust", dust}});

  int seenBarrels = 0, seenDust = 0;
  auto cycle = [&](int frames, int* peak) {
    lab.place("Player", {0, 1, 0});
    for (int i = 0; i < frames; ++i) {
      lab.frames(1);
      *peak = std::max(*peak, lab.entityCount());
      seenBarrels += lab.countNamed("Barrel");
      seenDust += lab.countNamed("Dust");
    }
    lab.place("Player", {20, 1, 0});
    lab.frames(6);  // the last copies go
  };

  // A first round lets every cache and pool reach its working size.
  int peak = 0;
  cycle(500, &peak);
  const int entitiesBefore = lab.entityCount();
  const std::size_t heapBefore = heapInUse();

  peak = 0;
  const int barrelsBefore = lab.countNamed("Barrel");
  cycle(10000, &peak);
  EXPECT_EQ(lab.countNamed("Barrel"), barrelsBefore);
  EXPECT_EQ(lab.countNamed("Dust"), 0);
  EXPECT_EQ(lab.entityCount(), entitiesBefore);
  // Never more than a barrel and a few puffs alive at once.
  EXPECT_LE(peak, entitiesBefore + 5);
  const long long grown = static_cast<long long>(heapInUse()) - static_cast<long long>(heapBefore);
  // 20,000 copies of a few hundred bytes each would be megabytes; what is left is noise.
  EXPECT_LT(grown, 64 * 1024) << "heap grew by " << grown << " bytes";
  EXPECT_EQ(lab.game->faultCount(), 0);
  // Every frame of the round had a fresh barrel and a few puffs alive: they were made.
  EXPECT_EQ(seenBarrels, 10500);
  EXPECT_GE(seenDust, 2 * 10500);
  std::printf("entities %d before, %d after, peak %d; heap %+lld bytes over 20,000 spawns\n", entitiesBefore,
              lab.entityCount(), peak, grown);
}

}  // namespace
