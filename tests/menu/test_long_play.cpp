// Long play in one process, as a game left running plays it.
//  - A level started after a million frames (over four hours of game time) plays frame for frame
//    as it does from a fresh start: waits, timers and physics steps count the same.
//  - The whole campaign (tests/levels/campaign.input, every level to its goal and back to the
//    main menu) played again and again in one process completes every time, with the entities
//    and the memory of the first round. SKOKAN_CAMPAIGN_ROUNDS sets how many rounds (20 by
//    default; the sanitizer build plays fewer).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Session.h"
#include "flow/ManagerNummers.h"

namespace {

const std::filesystem::path kLevels = std::filesystem::path(SKOKAN_TEST_DATA_DIR) / ".." / "levels";

/// A script whose frames are shifted to start at `from`.
host::InputScript scriptFrom(const std::filesystem::path& file, std::uint64_t from) {
  host::InputScript script = host::InputScript::load(file);
  for (auto& e : script.events) e.frame += from;
  return script;
}

/// The '#@ FRAME SCENE' stops of a script: the last one is where the run ends.
int lastStop(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  int last = 0;
  while (std::getline(in, line))
    if (line.rfind("#@ ", 0) == 0) last = std::stoi(line.substr(3));
  return last;
}

struct Sample {
  float x, y;
  int live, score;
  bool operator==(const Sample&) const = default;
};

/// Level05 played by its script for `frames` frames, from whatever game time the game stands at.
std::vector<Sample> playLevel05(menu_test::Session& s, int frames) {
  auto& game = *s.game;
  game.loadSceneNow("Level05");
  s.input->setScript(scriptFrom(kLevels / "Level05.input", game.time().frame));
  std::vector<Sample> out;
  for (int i = 0; i < frames; ++i) {
    s.run(1);
    const host::Entity* p = game.findByTag("Player");
    const ManagerNummers* c = ManagerNummers::registered(game);
    out.push_back({p ? p->position().x : 0.0f, p ? p->position().y : 0.0f, c ? c->live : -1, c ? c->score : -1});
  }
  return out;
}

#if defined(__SANITIZE_ADDRESS__)
#define SKOKAN_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKOKAN_UNDER_ASAN 1
#endif
#endif

#ifdef SKOKAN_UNDER_ASAN
// The address checker keeps freed blocks back to catch their use: the heap bytes in use count.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
long residentKilobytes() { return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024); }
#else
long residentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}
#endif

}  // namespace

TEST(LongPlay, ALevelStartedAfterAMillionFramesPlaysAsFromAFreshStart) {
  host::Log::setQuiet(true);
  const int frames = 7300;  // Level05's script reaches the goal at frame 7259
  std::vector<Sample> fresh, late;
  {
    menu_test::Session s(320, 180, true);
    fresh = playLevel05(s, frames);
  }
  {
    menu_test::Session s(320, 180, true);
    s.run(1'000'000);  // no scene yet: only the clock goes on
    // A million frames of the float step 1/60, to one rounding.
    EXPECT_DOUBLE_EQ(s.game->time().time, 1'000'000 * static_cast<double>(1.0f / 60.0f));
    late = playLevel05(s, frames);
  }
  host::Log::setQuiet(false);
  ASSERT_EQ(late.size(), fresh.size());
  size_t firstDifference = fresh.size();
  for (size_t i = 0; i < fresh.size() && firstDifference == fresh.size(); ++i)
    if (!(late[i] == fresh[i])) firstDifference = i;
  EXPECT_EQ(firstDifference, fresh.size())
      << "frame " << firstDifference << ": fresh (" << fresh[firstDifference].x << ", " << fresh[firstDifference].y
      << "), late (" << late[firstDifference].x << ", " << late[firstDifference].y << ")";
  EXPECT_EQ(fresh.back().live, 5);
  EXPECT_GT(fresh.back().score, 0);
}

TEST(LongPlay, TheCampaignPlayedRoundAfterRoundInOneProcessCompletesEveryTimeInFlatMemory) {
  int rounds = 20;
  if (const char* r = std::getenv("SKOKAN_CAMPAIGN_ROUNDS")) rounds = std::max(2, std::atoi(r));
  const auto script = kLevels / "campaign.input";
  const int length = lastStop(script) + 2;
  ASSERT_GT(length, 20000);
  host::Log::setQuiet(true);
  menu_test::Session s(320, 180, true);
  auto& game = *s.game;
  long memoryAfterFirst = 0, memoryAtEnd = 0;
  int entitiesAfterFirst = -1;
  int completed = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    game.loadSceneNow(game.project().buildOrder[0]);
    s.input->setScript(scriptFrom(script, game.time().frame));
    s.run(length);
    // Back in the main menu with the run's score as the high score, every level reached.
    const bool done = game.activeSceneName() == "MainMenu" && s.store->getInt("levelReached", 0) == 7 &&
                      s.store->getInt("HighScore", 0) > 0 && ManagerNummers::registered(game)->live == 5;
    completed += done;
    EXPECT_TRUE(done) << "in " << game.activeSceneName() << ", level reached " << s.store->getInt("levelReached", 0);
    if (!done) break;
    int entities = 0;
    game.forEachEntity([&](host::Entity&) { ++entities; });
    if (round == 0) {
      memoryAfterFirst = residentKilobytes();
      entitiesAfterFirst = entities;
    } else {
      EXPECT_EQ(entities, entitiesAfterFirst);
    }
    memoryAtEnd = residentKilobytes();
  }
  host::Log::setQuiet(false);
  EXPECT_EQ(completed, rounds);
  EXPECT_EQ(game.faultCount(), 0);
  // The first round fills the caches (pictures, sounds, texts); the rounds after it add nothing.
  EXPECT_LT(memoryAtEnd - memoryAfterFirst, 8 * 1024) << "resident KB: " << memoryAfterFirst << " -> " << memoryAtEnd;
  std::printf("campaign: %d rounds of %d frames, %d entities, resident %ld KB after the first, %ld KB after the last\n",
              completed, length, entitiesAfterFirst, memoryAfterFirst, memoryAtEnd);
}
