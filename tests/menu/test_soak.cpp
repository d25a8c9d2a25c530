// One hour of Level01 as the game runs it (216,000 frames of 1/60 s), played by a bot that takes
// its turns in order: a run to the goal, a run into the pond (a life lost, the level reloaded at
// the flag), and a run into the gap (the run over, the main menu). After the hour the level holds
// the entities it held at the start, and the process has not grown by more than a few megabytes.
// SKOKAN_SOAK_FRAMES runs a shorter soak (the sanitizer build uses one).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "Session.h"
#include "flow/ManagerNummers.h"

#if defined(__SANITIZE_ADDRESS__)
#define SKOKAN_SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKOKAN_SOAK_UNDER_ASAN 1
#endif
#endif

#ifdef SKOKAN_SOAK_UNDER_ASAN
// The address checker's count of the bytes the program holds on the heap.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// What the process holds: its resident memory, or under the address checker, which keeps freed
// blocks back (a quarantine of up to 256 MB) to catch their use, the heap bytes still in use.
long memoryKilobytes() {
#ifdef SKOKAN_SOAK_UNDER_ASAN
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;  // 4 KB pages
#endif
}

#ifdef SKOKAN_SOAK_UNDER_ASAN
constexpr const char* kMemoryKind = "in use on the heap";
#else
constexpr const char* kMemoryKind = "resident";
#endif

int entityCount(host::Game& game) {
  int n = 0;
  game.forEachEntity([&](host::Entity&) { ++n; });
  if (std::getenv("SKOKAN_SOAK_NAMES")) {
    std::map<std::string, int> names;
    game.forEachEntity([&](host::Entity& e) { ++names[e.name()]; });
    for (auto& [k, v] : names) std::printf("  %s %d\n", k.c_str(), v);
    std::printf("--\n");
  }
  return n;
}

struct Turn {
  const char* script;
  int frames;  // long enough for what follows the script's end (the reload, the panels)
};
// To the goal; into the pond and on from the flag; into the gap and out to the main menu.
const Turn kTurns[] = {
    {"level01_to_goal.input", 1200}, {"level01_into_the_pond.input", 1000}, {"level01_into_the_gap.input", 1300}};

}  // namespace

TEST(Soak, AnHourOfLevel01KeepsItsEntitiesAndItsMemory) {
  long total = 216000;
  if (const char* f = std::getenv("SKOKAN_SOAK_FRAMES")) total = std::max(1L, std::atol(f));
  host::Log::setQuiet(true);
  // Frames are not drawn: drawing is not what this measures, and the hour stays quick.
  menu_test::Session s(960, 540, true);
  auto& game = *s.game;
  const int keys[] = {host::Key::Right, host::Key::Left, host::Key::Space};

  long played = 0;
  int turnsTaken = 0, goals = 0, livesLost = 0, runsOver = 0;
  int entitiesAtStart = -1, entitiesAtEnd = -1;
  long memoryAtStart = 0;
  while (played < total || turnsTaken % 3 != 0 || turnsTaken < 9) {
    const Turn& turn = kTurns[turnsTaken % 3];
    // Each turn starts as a new run from the menu would: the level afresh, five lives, no key held.
    for (int k : keys) s.input->release(k);
    if (ManagerNummers* counters = ManagerNummers::registered(game)) counters->resetCounters();
    game.loadSceneNow("Level01");
    host::InputScript script = host::InputScript::load(std::filesystem::path(SKOKAN_TEST_DATA_DIR) / turn.script);
    for (auto& e : script.events) e.frame += game.time().frame;
    s.input->setScript(std::move(script));

    s.run(10);
    // Counted from the second round on: the first opens Level01 with no run counters kept from a
    // scene before it, so it holds one entity fewer than every later one.
    if (turnsTaken == 3)
      entitiesAtStart = entityCount(game);
    else if (turnsTaken > 3 && turnsTaken % 3 == 0)
      entitiesAtEnd = entityCount(game);
    s.run(turn.frames - 10);
    played += turn.frames;

    switch (turnsTaken % 3) {
      case 0:
        goals += s.game->findByName("Level CompleteA")->activeInHierarchy();
        break;
      case 1:
        livesLost += ManagerNummers::registered(game)->live == 4;
        break;
      case 2:
        runsOver += game.activeSceneName() == "MainMenu";
        break;
    }
    ++turnsTaken;
    // The first round fills the caches (pictures, sounds, texts): memory is measured from there.
    if (turnsTaken == 3) memoryAtStart = memoryKilobytes();
  }
  const long memoryAtEnd = memoryKilobytes();
  host::Log::setQuiet(false);

  const int rounds = turnsTaken / 3;
  EXPECT_GE(played, total);
  EXPECT_EQ(goals, rounds) << "every run to the goal reached it";
  EXPECT_EQ(livesLost, rounds) << "every run into the pond cost one life";
  EXPECT_EQ(runsOver, rounds) << "every run into the gap ended in the main menu";
  EXPECT_EQ(game.faultCount(), 0);
  ASSERT_GT(entitiesAtStart, 100);
  EXPECT_EQ(entitiesAtEnd, entitiesAtStart);
  EXPECT_LT(memoryAtEnd - memoryAtStart, 4 * 1024)
      << "kilobytes " << kMemoryKind << ": from " << memoryAtStart << " to " << memoryAtEnd;
  RecordProperty("frames", std::to_string(played));
  RecordProperty("entities", std::to_string(entitiesAtStart));
  RecordProperty("memory_start_kb", std::to_string(memoryAtStart));
  RecordProperty("memory_end_kb", std::to_string(memoryAtEnd));
  std::printf("soak: %ld frames, %d rounds, %d entities at the start and %d at the end, %ld KB -> %ld KB %s\n", played,
              rounds, entitiesAtStart, entitiesAtEnd, memoryAtStart, memoryAtEnd, kMemoryKind);
}
