// The run counters: one record registers and survives scene loads; a later one does not.

#include "FlowFixture.h"
#include "flow/ManagerNummers.h"

namespace {

const char* kCounters = R"({"format":1,"entities":[
  {"name":"%NAME%","components":[{"type":"ManagerNummers","live":%LIVE%,"score":7,"xPos":1.5,"yPos":2,
   "CheckPointScore":3,"difficult":1.5}]}]})";

std::string counters(const std::string& name, int live) {
  std::string s = kCounters;
  s.replace(s.find("%NAME%"), 6, name);
  s.replace(s.find("%LIVE%"), 6, std::to_string(live));
  return s;
}

TEST(ManagerNummers, FirstRecordIsKeptAcrossLoadsAndALaterOneIsLeftAlone) {
  TempAssets a;
  a.project({"First", "Second", "Third"});
  a.scene("First", counters("Counters", 4));
  a.scene("Second", counters("Other", 9));
  a.scene("Third", R"({"format":1,"entities":[{"name":"Empty"}]})");
  host::Game g(host::Project::load(a.dir()));

  g.loadSceneNow("First");
  g.runFrames(1, kDt);
  ManagerNummers* first = ManagerNummers::registered(g);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->entity().name(), "Counters");

  g.loadSceneNow("Second");
  g.runFrames(1, kDt);
  // The later record is neither registered nor removed: both exist, the first still wins
  // the lookup by type, and the later one keeps its own values.
  EXPECT_EQ(ManagerNummers::registered(g), first);
  EXPECT_EQ(g.count<ManagerNummers>(), 2);
  EXPECT_EQ(&g.require<ManagerNummers>(), first);
  host::Entity* other = g.findByName("Other");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->findComponent<ManagerNummers>()->live, 9);
  EXPECT_EQ(first->live, 4);

  // The later record lives only as long as its own scene.
  g.loadSceneNow("Third");
  g.runFrames(1, kDt);
  EXPECT_EQ(g.findByName("Other"), nullptr);
  EXPECT_EQ(g.count<ManagerNummers>(), 1);
  EXPECT_EQ(ManagerNummers::registered(g), first);
}

TEST(ManagerNummers, UnsetFieldsStartAtZero) {
  host::Game g(host::Project::defaults());
  auto& n = g.createEntity("Counters").addComponent<ManagerNummers>();
  EXPECT_EQ(n.live, 0);
  EXPECT_EQ(n.score, 0);
  EXPECT_EQ(n.xPos, 0.0f);
  EXPECT_EQ(n.yPos, 0.0f);
  EXPECT_EQ(n.CheckPointScore, 0);
  EXPECT_EQ(n.difficult, 0.0f);
}

TEST(ManagerNummers, CounterResetKeepsTheDifficulty) {
  host::Game g(host::Project::defaults());
  auto& n = g.createEntity("Counters").addComponent<ManagerNummers>();
  n.live = -1;
  n.score = 80;
  n.xPos = 33;
  n.yPos = -4;
  n.CheckPointScore = 60;
  n.difficult = 4.5f;
  n.resetCounters();
  EXPECT_EQ(n.live, 5);
  EXPECT_EQ(n.score, 0);
  EXPECT_FLOAT_EQ(n.xPos, -5.0f);
  EXPECT_FLOAT_EQ(n.yPos, 0.7f);
  EXPECT_EQ(n.CheckPointScore, 0);
  EXPECT_FLOAT_EQ(n.difficult, 4.5f);
}

TEST(ManagerNummers, ANewGameRegistersAfresh) {
  // The registration goes with the record: a record of a game that ended does not linger.
  {
    host::Game g(host::Project::defaults());
    g.createEntity("Old").addComponent<ManagerNummers>();
    ASSERT_NE(ManagerNummers::registered(g), nullptr);
  }
  host::Game g(host::Project::defaults());
  EXPECT_EQ(ManagerNummers::registered(g), nullptr);
  auto& n = g.createEntity("New").addComponent<ManagerNummers>();
  EXPECT_EQ(ManagerNummers::registered(g), &n);
}

}  // namespace
