// Power-ups: the single manager of a game and its log lines, the pickup queue and log, the
// parts a power-up builds, and taking it with the player's volume.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PowerUpWorld.h"
#include "host/core/Registry.h"
#include "host/render/Light.h"
#include "host/render/Renderer.h"
#include "host/render/Sprite.h"
#include "powerups/CustomizablePowerUp.h"
#include "powerups/PowerUpManager.h"
#include "powerups/PowerUpRotation.h"
#include "powerups/TakeablePowerUp.h"

using namespace host;
using poweruptest::Room;

namespace {

// A single-instance type whose on-create asks for the instance itself.
class SelfAsking : public Singleton<SelfAsking> {
 public:
  static inline SelfAsking* seen = nullptr;
  static void describe(TypeBuilder<SelfAsking>&) {}
  // This runs inside the outer Instance call that is still creating the component, so it stands
  // for a re-entrant request: it must get the same object, without blocking and without making a
  // second one.
  void onCreate() override { seen = Instance(game()); }
};
HOST_COMPONENT(SelfAsking);

// Counts lines, not occurrences, and sees only what was logged since the last Log::clear().
int linesWith(const std::string& text) {
  int n = 0;
  for (const auto& l : Log::lines())
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

std::string allLines() {
  std::string out;
  for (const auto& l : Log::lines()) out += l.text + "\n";
  return out;
}

class PowerUps : public ::testing::Test {
 protected:
  // The log is shared by the whole process, so it is emptied here for the exact line counts below.
  // The fixture's Room is built before SetUp runs, so lines from loading its first scene are
  // dropped too.
  void SetUp() override {
    Log::clear();
    Log::setQuiet(true);
  }
  void TearDown() override { Log::setQuiet(false); }

  // The entity stays inactive while the component is added and filled in, so activation sees the
  // finished name and colour. Tests that also set isTakeable, a hull or an item do so on the
  // returned reference before the next room.frames call.
  CustomizablePowerUp& powerUp(const std::string& name, Color color, Vec3 at = {0, 0, 0}) {
    Entity& e = room.game->createEntity(name);
    e.setActive(false);
    e.setPosition(at);
    auto& p = e.addComponent<CustomizablePowerUp>();
    p.powerUpName = name;
    p.lightColor = color;
    e.setActive(true);
    return p;
  }
  // Built anew for each test along with the fixture. Reset() replaces only the game and keeps the
  // assets folder, so pointers and references taken from the earlier game must not be used after
  // it.
  Room room;
};

TEST_F(PowerUps, SingletonCreatesOneKeptInstanceWhenNoneIsThere) {
  PowerUpManager* m = PowerUpManager::Instance(*room.game);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->entity().name(), "PowerUpManager (Singleton)");
  EXPECT_EQ(linesWith("[Singleton] An instance of PowerUpManager is needed in the scene, so 'PowerUpManager "
                      "(Singleton) (host::Entity)' was created with keepAcrossLoads."),
            1);
  EXPECT_EQ(PowerUpManager::Instance(*room.game), m);  // found again without a word
  // Still only the line from the creation: finding the existing instance must not log again.
  EXPECT_EQ(Log::lines().size(), 1u);
  room.game->loadSceneNow("Holder");  // kept across the load; the scene's own makes two
  EXPECT_TRUE(room.game->findService<PowerUpManager>() == m);
  EXPECT_EQ(room.game->count<PowerUpManager>(), 2);
}

TEST_F(PowerUps, SingletonUsesThePlacedOneAndComplainsAboutTwo) {
  room.game->loadSceneNow("Holder");
  PowerUpManager* m = PowerUpManager::Instance(*room.game);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->entity().name(), "Manager");
  EXPECT_EQ(linesWith("[Singleton] Using instance already created: Manager"), 1);

  // A new game for the second half, which needs two managers at once; m belongs to the old one and
  // is dead from here on.
  room.Reset();
  room.game->loadSceneNow("Holder");
  room.game->createEntity("Second").addComponent<PowerUpManager>();
  // Drops whatever the setup logged, so that the single line checked below can come only from the
  // next Instance call.
  Log::clear();
  PowerUpManager* first = PowerUpManager::Instance(*room.game);
  ASSERT_NE(first, nullptr);
  // Two managers are reported as an error, yet the caller still gets the placed one instead of
  // null.
  EXPECT_EQ(first->entity().name(), "Manager");
  ASSERT_EQ(Log::lines().size(), 1u);
  EXPECT_EQ(Log::lines()[0].level, LogLevel::Error);
  EXPECT_EQ(Log::lines()[0].text,
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning "
            "the scene might fix it.");
}

TEST_F(PowerUps, DestroyedInPlayTheManagerStaysGoneWithAWarning) {
  PowerUpManager* m = PowerUpManager::Instance(*room.game);
  ASSERT_NE(m, nullptr);
  room.game->destroy(m->entity());
  room.frames(1);
  EXPECT_EQ(PowerUpManager::Instance(*room.game), nullptr);
  EXPECT_EQ(linesWith("[Singleton] Instance 'PowerUpManager' already destroyed on application quit. Won't create "
                      "again - returning null."),
            1);
  EXPECT_EQ(room.game->count<PowerUpManager>(), 0);  // and none was made
  // Another game of the same process is not touched by it.
  room.Reset();
  // The refusal to create again belongs to one game. If it were kept per process, one destroyed
  // manager would leave every later game without one.
  EXPECT_NE(PowerUpManager::Instance(*room.game), nullptr);
}

// The counterpart of the test above: a manager that goes because its scene is replaced does not
// count as destroyed, so the next request makes a new one. The old pointer is not followed after
// the load.
TEST_F(PowerUps, UnloadingTheSceneThatHeldTheManagerDoesNotEndPickups) {
  room.game->loadSceneNow("Holder");
  PowerUpManager* placed = PowerUpManager::Instance(*room.game);
  ASSERT_NE(placed, nullptr);
  room.game->loadSceneNow("Empty");
  PowerUpManager* next = PowerUpManager::Instance(*room.game);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->entity().name(), "PowerUpManager (Singleton)");
  EXPECT_EQ(linesWith("already destroyed"), 0);
}

TEST_F(PowerUps, AnOnCreateHookThatAsksForTheInstanceGetsItWithoutDeadlock) {
  // The static outlives a single run of the test, so a stale pointer from a repeated run is
  // cleared first.
  SelfAsking::seen = nullptr;
  SelfAsking* s = SelfAsking::Instance(*room.game);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SelfAsking::seen, s);
  EXPECT_EQ(room.game->count<SelfAsking>(), 1);
  EXPECT_EQ(linesWith("[Singleton] An instance of SelfAsking"), 1);
  EXPECT_EQ(linesWith("Using instance"), 0);
}

TEST_F(PowerUps, FivePickupsLogTheLastThreeAndCountFive) {
  PowerUpManager& m = *PowerUpManager::Instance(*room.game);
  const char* names[] = {"Speed", "Shield", "Magnet", "Heart", "Star"};
  for (int i = 0; i < 5; ++i) {
    CustomizablePowerUp& p = powerUp(names[i], i == 4 ? Color{1, 0.5f, 0, 1} : Color::white());
    m.Add(p);
    // Every entry is read after its power-up has been destroyed, so the manager has to hold its
    // own copies of name and colour; a kept reference would dangle.
    room.game->destroy(p.entity());  // taken: the power-up itself goes
  }
  room.frames(1);
  EXPECT_EQ(m.Count(), 5);
  ASSERT_EQ(m.logEntries().size(), 3u);
  // The log is a window on the last three pickups, oldest first: of the five, indices 2, 3 and 4
  // remain as Magnet, Heart and Star. The pickups themselves still start at Speed.
  EXPECT_EQ(m.logEntries()[0].powerUpName, "Magnet");
  EXPECT_EQ(m.logEntries()[2].powerUpName, "Star");
  EXPECT_EQ(m.pickups()[0].powerUpName, "Speed");
  const auto lines = m.logLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "You picked up <color=#FFFFFF>Magnet</color>");
  // The green channel is 0.5 * 255 = 127.5, cut to 127, which is 7F; rounding would give 80.
  EXPECT_EQ(lines[2], "You picked up <color=#FF7F00>Star</color>");
  EXPECT_EQ(m.countText(), "PowerUp count: <color=yellow>5</color>");
}

TEST_F(PowerUps, TheLogIsDrawnTopLeftAndTheCountTopRight) {
  RendererOptions o;
  o.width = 400;
  o.height = 120;
  Renderer& screen = room.game->addSystem(std::make_unique<Renderer>(room.game->project(), o));
  PowerUpManager& m = *PowerUpManager::Instance(*room.game);
  m.Add(powerUp("Orange", Color{1, 0.5f, 0, 1}));
  room.frames(1);
  // Counts the pixels in a rectangle that satisfy pred. The right and bottom edges are exclusive:
  // {0, 0, 250, 24} covers x 0 to 249 and y 0 to 23.
  auto countIn = [&](Rect r, auto pred) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < r.y + r.height; ++y)
      for (int x = static_cast<int>(r.x); x < r.x + r.width; ++x) n += pred(screen.pixel(x, y));
    return n;
  };
  // Ranges instead of exact colours, since drawn text may blend with what is behind it. Green
  // below 0.65 here and above 0.8 for yellow means no pixel counts as both, and white text fails
  // both on blue.
  auto orange = [](Color c) { return c.r > 0.8f && c.g > 0.3f && c.g < 0.65f && c.b < 0.2f; };
  auto yellow = [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b < 0.2f; };
  // "You picked up Orange": the name in its light colour, in the first line at the top left.
  EXPECT_GT(countIn({0, 0, 250, 24}, orange), 10);
  EXPECT_EQ(countIn({0, 30, 400, 90}, orange), 0);
  // "PowerUp count: 1" with the number in yellow, within the 180 pixels at the right.
  EXPECT_GT(countIn({220, 0, 180, 20}, yellow), 3);
  // The count's area starts at 400 - 180 = 220, so no yellow may appear left of that column.
  EXPECT_EQ(countIn({0, 0, 220, 120}, yellow), 0);
  EXPECT_EQ(room.game->faultCount(), 0) << allLines();
}

TEST_F(PowerUps, ALevelWithItsOwnHudMovesTheLogAndTheCountDown) {
  RendererOptions o;
  o.width = 400;
  o.height = 120;
  Renderer& screen = room.game->addSystem(std::make_unique<Renderer>(room.game->project(), o));
  PowerUpManager& m = *PowerUpManager::Instance(*room.game);
  // A fraction of the screen height: 0.5 * 120 puts the start at row 60, so the rectangles of the
  // test above move down by 60.
  m.top = 0.5f;
  m.Add(powerUp("Orange", Color{1, 0.5f, 0, 1}));
  room.frames(1);
  auto countIn = [&](Rect r, auto pred) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < r.y + r.height; ++y)
      for (int x = static_cast<int>(r.x); x < r.x + r.width; ++x) n += pred(screen.pixel(x, y));
    return n;
  };
  auto orange = [](Color c) { return c.r > 0.8f && c.g > 0.3f && c.g < 0.65f && c.b < 0.2f; };
  auto yellow = [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b < 0.2f; };
  // Nothing in the top half; the log line and the count from the middle down.
  EXPECT_EQ(countIn({0, 0, 400, 60}, orange), 0);
  EXPECT_EQ(countIn({0, 0, 400, 60}, yellow), 0);
  EXPECT_GT(countIn({0, 60, 250, 24}, orange), 10);
  EXPECT_GT(countIn({220, 60, 180, 20}, yellow), 3);
  EXPECT_EQ(room.game->faultCount(), 0) << allLines();
}

TEST(PowerUpManagerHex, ChannelsAreTwoDigitsEach) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Color c;
    const char* hex;
  } cases[] = {
      {Color::white(), "#FFFFFF"},           {{0.5f, 0.25f, 1, 1}, "#7F3FFF"},
      {{1, 0.5f, 0, 1}, "#FF7F00"},          {{0, 0, 0, 0}, "#000000"},
      {{2, 1.5f, 300, 1}, "#FFFFFF"},        {{-1, 0.5f, nan, 1}, "#007F00"},
      {{0.999f, 0.01f, 0.1f, 1}, "#FE0219"},
  };
  for (const Case& k : cases) EXPECT_EQ(PowerUpManager::RGBToHex(k.c), k.hex) << k.hex;
}

TEST_F(PowerUps, PartsAreBuiltNamedPaintedAndSpinning) {
  Entity& e = room.game->createEntity("PowerUp");
  e.setActive(false);
  e.setPosition({2, 1, 0});
  auto& p = e.addComponent<CustomizablePowerUp>();
  p.isTakeable = true;
  p.externHull = {"Hull"};
  p.externHullRotSpeed = 30;
  p.externHullIsReverse = true;
  p.externHullMaterial.color = Color{0, 0, 1, 1};
  p.internHull = {"Inner"};
  p.internHullRotSpeed = 0;  // still
  p.item = {"Gem"};
  p.itemRotSpeed = 0.5f;
  p.effect = {"Glow"};
  p.effectRotSpeed = 45;
  p.lightColor = Color{1, 0.5f, 0, 1};
  e.setActive(true);
  room.frames(1);

  std::vector<std::string> names;
  for (Entity* c : e.children()) names.push_back(c->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Extern Hull", "Intern Hull", "Item", "Effect", "Light"}));
  for (Entity* c : e.children()) EXPECT_NEAR(glm::length(c->position() - Vec3(2, 1, 0)), 0, 1e-5f) << c->name();

  auto spinOf = [](Entity* part) { return part->findComponent<PowerUpRotation>(); };
  ASSERT_NE(spinOf(p.externHullPart()), nullptr);
  EXPECT_EQ(spinOf(p.externHullPart())->rotationSpeed, 30);
  EXPECT_TRUE(spinOf(p.externHullPart())->reverse);
  // A speed of zero adds no rotation component at all, instead of one that turns by nothing.
  EXPECT_EQ(spinOf(p.internHullPart()), nullptr);
  ASSERT_NE(spinOf(p.itemPart()), nullptr);
  EXPECT_EQ(spinOf(p.itemPart())->rotationSpeed, 0.5f);
  EXPECT_EQ(spinOf(p.effectPart())->rotationSpeed, 45);
  // Only the outer hull gets the component that makes the power-up takeable, which is why a
  // power-up without that hull cannot be picked up.
  EXPECT_NE(p.externHullPart()->findComponent<TakeablePowerUp>(), nullptr);
  EXPECT_EQ(p.internHullPart()->findComponent<TakeablePowerUp>(), nullptr);
  // The hull wears its material; the inner hull, left without one, keeps its template's look.
  EXPECT_EQ(p.externHullPart()->findComponent<Sprite>()->sharedMaterial.color, (Color{0, 0, 1, 1}));
  EXPECT_TRUE(p.internHullPart()->findComponent<Sprite>()->sharedMaterial.empty());

  Light* light = p.lightPart()->findComponent<Light>();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->type, LightType::Point);
  EXPECT_EQ(light->shadows, LightShadows::Hard);
  EXPECT_EQ(light->color, (Color{1, 0.5f, 0, 1}));
  // The test sets only the light's colour; intensity, range, type and shadows are what the
  // power-up gives by itself.
  EXPECT_EQ(light->intensity, 3.0f);
  EXPECT_EQ(light->range, 4.0f);

  // The item starts a quarter turn about x; each part turns about its own z at its own rate.
  const Quat item0 = p.itemPart()->rotation();
  // A frame of spin may already be included, but a turn of 0.5 / 60 degree about z, at right
  // angles to the quarter turn, changes the total angle far less than the tolerance.
  EXPECT_NEAR(glm::angle(item0), 90 * kDeg2Rad, 1e-4f);
  const Quat hull0 = p.externHullPart()->rotation();
  const Quat inner0 = p.internHullPart()->rotation();
  room.frames(120);  // two seconds
  // The angle of the rotation that leads from a to b, in degrees. It carries no direction, so the
  // reversed hull gives plain 60 (30 degrees a second for two seconds) and needs the separate
  // check of its up vector.
  auto turned = [](Quat a, Quat b) { return glm::angle(glm::inverse(a) * b) * kRad2Deg; };
  EXPECT_NEAR(turned(hull0, p.externHullPart()->rotation()), 60, 0.1f);
  EXPECT_NEAR(turned(item0, p.itemPart()->rotation()), 1.0f, 0.01f);
  EXPECT_NEAR(turned(inner0, p.internHullPart()->rotation()), 0, 1e-4f);
  // Reverse turns the other way about z.
  const Vec3 upNow = p.externHullPart()->up();
  EXPECT_GT(upNow.x, 0.4f);  // a negative turn about z: up leans to +x
}

struct TakeCase {
  const char* name;
  const char* hull;  // "" for none
  bool takeable;
  bool taken;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// struct's raw bytes.
void PrintTo(const TakeCase& k, std::ostream* os) { *os << k.name; }

class Taking : public PowerUps, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(Taking, ThePlayerTakesOnlyATakeablePowerUpWithAHullVolume) {
  const TakeCase& k = GetParam();
  CustomizablePowerUp& p = powerUp("Speed", Color::white(), {3, 1, 0});
  p.isTakeable = k.takeable;
  // Tests the first character, so the empty name leaves externHull unset.
  if (*k.hull) p.externHull = {k.hull};
  p.item = {"Gem"};
  // Reports empty once the entity is destroyed, so the outcome can be checked when p may already
  // be dangling.
  Ref<Entity> whole(p.entity());
  Entity& walker = room.player({0, 1, 0});
  room.frames(1);
  auto& mover = *walker.findComponent<CharacterMover>();
  // Sixty steps of 0.1 ask for 6 units from x = 0, enough to cross the hull's unit box around x =
  // 3.
  for (int i = 0; i < 60; ++i) {
    mover.move({0.1f, 0, 0});
    room.frames(1);
  }
  // Looks the manager up without creating one: where nothing was taken there may be none, and that
  // counts as zero pickups.
  PowerUpManager* m = room.game->findService<PowerUpManager>();
  EXPECT_EQ(whole.empty(), k.taken);
  EXPECT_EQ(m ? m->Count() : 0, k.taken ? 1 : 0);
  EXPECT_EQ(room.game->faultCount(), 0) << allLines();
}

// The first two cases show that the hull's volume matters and its picture does not; the other two
// each take away one condition, the flag or the hull.
INSTANTIATE_TEST_SUITE_P(Cases, Taking,
                         ::testing::Values(TakeCase{"takeable", "Hull", true, true},
                                           TakeCase{"hull_without_picture", "BareHull", true, true},
                                           TakeCase{"not_takeable", "Hull", false, false},
                                           TakeCase{"no_outer_hull", "", true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PowerUps, TwoPlayerVolumesInOneStepTakeItOnce) {
  CustomizablePowerUp& p = powerUp("Shield", Color::green(), {0, 1, 0});
  p.isTakeable = true;
  p.externHull = {"Hull"};
  room.frames(1);
  // Both walkers appear between two frames and overlap the hull around y = 1, so both can touch it
  // in the same physics step. The second frame would reveal a late double pickup.
  room.player({0, 1, 0});
  room.player({0, 1.2f, 0});
  room.frames(2);
  ASSERT_NE(room.game->findService<PowerUpManager>(), nullptr);
  EXPECT_EQ(room.game->findService<PowerUpManager>()->Count(), 1);
}

TEST_F(PowerUps, APickupAfterTheManagerWasDestroyedRecordsNothing) {
  PowerUpManager* m = PowerUpManager::Instance(*room.game);
  room.game->destroy(m->entity());
  CustomizablePowerUp& p = powerUp("Magnet", Color::white(), {0, 1, 0});
  p.isTakeable = true;
  p.externHull = {"Hull"};
  Ref<Entity> whole(p.entity());
  room.frames(1);
  room.player({0, 1, 0});
  room.frames(1);
  EXPECT_EQ(room.game->faultCount(), 1) << allLines();  // the pickup could not be recorded
  // The test's own Instance call came before the destroy, so this one line stems from the pickup
  // attempt.
  EXPECT_EQ(linesWith("already destroyed on application quit"), 1);
  EXPECT_FALSE(whole.empty());  // and the rest of the hook did nothing
}

}  // namespace
