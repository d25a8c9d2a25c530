// Two games in one process: each finds its own run counters, sound bank and level manager, and
// stepping one never changes the other.
#include <memory>

#include "FlowGame.h"
#include "audio/AudioManager.h"
#include "flow/GameSetup.h"
#include "flow/ManagerGame.h"
#include "flow/ManagerNummers.h"
#include "host/audio/Audio.h"
#include "host/input/Input.h"
#include "host/physics/World2D.h"
#include "host/store/SettingsStore.h"

namespace {

std::unique_ptr<host::Game> makeGame(TempAssets& assets, const char* settings) {
  auto game = ::makeGame(host::Project::load(assets.dir()),
                         {.input = true, .physics2D = true, .sound = true, .settings = assets.dir() / settings});
  game->loadSceneNow("Boot");
  game->runFrames(1, kDt);
  game->loadSceneNow("Level");
  runFor(*game, 3.5f);  // past the start sequence: the bank is on, the player plays
  return game;
}

TEST(TwoGames, EachKeepsItsOwnServicesWhileSteppingAlternately) {
  TempAssets assets;
  writeFlowAssets(assets);

  auto a = makeGame(assets, "a.json");
  auto b = makeGame(assets, "b.json");

  ManagerNummers* countersA = ManagerNummers::registered(*a);
  ManagerNummers* countersB = ManagerNummers::registered(*b);
  ASSERT_NE(countersA, nullptr);
  ASSERT_NE(countersB, nullptr);
  EXPECT_NE(countersA, countersB);
  EXPECT_EQ(&countersA->game(), a.get());
  EXPECT_EQ(&countersB->game(), b.get());
  ASSERT_NE(AudioManager::instante(*a), nullptr);
  ASSERT_NE(AudioManager::instante(*b), nullptr);
  EXPECT_NE(AudioManager::instante(*a), AudioManager::instante(*b));
  EXPECT_EQ(&AudioManager::instante(*a)->game(), a.get());
  EXPECT_NE(&a->require<ManagerGame>(), &b->require<ManagerGame>());
  EXPECT_EQ(&a->require<ManagerGame>().game(), a.get());

  // A loses a life (the level reloads a second later); B only scores.
  countersA->score = 10;
  countersB->score = 70;
  a->require<ManagerGame>().Restarting();
  for (int i = 0; i < 120; ++i) {
    a->frame(kDt);
    b->frame(kDt);
  }
  EXPECT_EQ(ManagerNummers::registered(*a)->live, 2);
  EXPECT_EQ(ManagerNummers::registered(*b)->live, 3);
  EXPECT_EQ(ManagerNummers::registered(*a)->score, 10);
  EXPECT_EQ(ManagerNummers::registered(*b)->score, 70);
  EXPECT_EQ(a->faultCount(), 0);
  EXPECT_EQ(b->faultCount(), 0);

  // A game that ends takes its services with it; the other keeps its own.
  a.reset();
  ASSERT_NE(ManagerNummers::registered(*b), nullptr);
  EXPECT_EQ(ManagerNummers::registered(*b)->live, 3);
  ASSERT_NE(AudioManager::instante(*b), nullptr);
  b->runFrames(5, kDt);
  EXPECT_EQ(b->faultCount(), 0);
}

}  // namespace
