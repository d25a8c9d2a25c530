// The order of hooks, deferred destroys and scene loads, kept entities, references that go
// empty, and faults that stop one hook only.
#include <gtest/gtest.h>

#include "TempAssets.h"
#include "TestComponents.h"
#include "host/core/Log.h"
#include "host/core/Project.h"

using namespace host;
using testing_core::journal;
using testing_core::Needy;
using testing_core::Recorder;
using testing_core::TempAssets;

namespace {

// The journal and the log outlive a single test, so both are emptied before each one. Quiet mode
// is also global and is switched off again afterwards; the assets folder is new for each test.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    Log::clear();
    Log::setQuiet(true);
  }
  void TearDown() override { Log::setQuiet(false); }
  TempAssets assets;
};

// Copies the journal and empties it, so each expectation sees only the hooks run since the
// previous take.
std::vector<std::string> take() {
  auto j = journal();
  journal().clear();
  return j;
}

}  // namespace

// Loading runs create and enable at once, entity by entity. Start waits for the first frame, and
// from there each pass goes over all entities before the next pass begins: a:start, b:start, then
// a:physics, b:physics.
TEST_F(Lifecycle, FirstFrameOrder) {
  assets.scene("A", R"([{"name": "a", "components": [{"type": "Recorder", "label": "a"}]},
                        {"name": "b", "components": [{"type": "Recorder", "label": "b"}]}])");
  Game game(assets.project());
  game.loadSceneNow("A");
  EXPECT_EQ(take(), (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));
  game.frame(1.0f / 60.0f);
  EXPECT_EQ(take(), (std::vector<std::string>{"a:start", "b:start", "a:physics", "b:physics", "a:frame", "b:frame",
                                              "a:late", "b:late"}));
}

TEST_F(Lifecycle, PhysicsTicksFollowTheFixedStep) {
  assets.scene("A", R"([{"name": "a", "components": [{"type": "Recorder"}]}])");
  Game game(assets.project());
  game.loadSceneNow("A");
  // Counts the physics entries since the last take and discards the rest. It matches the default
  // label "r", which this scene leaves unset.
  auto physicsTicks = [&] {
    int n = 0;
    for (auto& s : take()) n += s == "r:physics";
    return n;
  };
  // Drops the create and enable entries left by the load.
  take();
  game.frame(1.0f / 60.0f);
  EXPECT_EQ(physicsTicks(), 1);
  game.frame(2.0f / 60.0f);
  EXPECT_EQ(physicsTicks(), 2);
  // Time left over is carried between frames: half a step gives no tick, and the next half
  // completes one.
  game.frame(0.5f / 60.0f);
  EXPECT_EQ(physicsTicks(), 0);
  game.frame(0.5f / 60.0f);
  EXPECT_EQ(physicsTicks(), 1);
  // A stall is capped: no burst of hundreds of ticks.
  game.frame(5.0f);
  // Five seconds hold 300 steps of 1/60, but at most 7 may run.
  EXPECT_LE(physicsTicks(), 7);
}

// An entity under an inactive parent gets no hooks at all, not even create. The first activation
// runs create and enable inside setActive; start still waits for the next frame.
TEST_F(Lifecycle, InactiveEntityIsCreatedWhenFirstActivated) {
  assets.scene("A", R"([{"name": "p", "active": false, "children": [
                          {"name": "c", "components": [{"type": "Recorder", "label": "c"}]}]}])");
  Game game(assets.project());
  game.loadSceneNow("A");
  game.frame(1.0f / 60.0f);
  EXPECT_TRUE(take().empty());
  game.findByName("p")->setActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"c:create", "c:enable"}));
  game.frame(1.0f / 60.0f);
  auto j = take();
  ASSERT_FALSE(j.empty());
  // Only the first entry matters here, since the ticks of the same frame follow the start.
  EXPECT_EQ(j[0], "c:start");
  game.findByName("p")->setActive(false);
  EXPECT_EQ(take(), (std::vector<std::string>{"c:disable"}));
  game.frame(1.0f / 60.0f);
  EXPECT_TRUE(take().empty());
}

// Unlike an inactive entity, a disabled component on an active one does get its create at load;
// enable and start are held back until it is enabled.
TEST_F(Lifecycle, DisabledComponentGetsNoTicksAndStartsWhenEnabled) {
  assets.scene("A", R"([{"name": "a", "components": [{"type": "Recorder", "enabled": false}]}])");
  Game game(assets.project());
  game.loadSceneNow("A");
  EXPECT_EQ(take(), (std::vector<std::string>{"r:create"}));
  game.frame(1.0f / 60.0f);
  EXPECT_TRUE(take().empty());
  game.findByName("a")->findComponent<Recorder>()->setEnabled(true);
  game.frame(1.0f / 60.0f);
  auto j = take();
  ASSERT_GE(j.size(), 2u);
  EXPECT_EQ(j[0], "r:enable");
  EXPECT_EQ(j[1], "r:start");
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  // The "other" field names an entity of the same scene, here one listed later, and is resolved by
  // the time the load returns.
  assets.scene("A", R"([{"name": "a", "components": [{"type": "Recorder", "label": "a", "other": "b"}]},
                        {"name": "b", "components": [{"type": "Recorder", "label": "b"}]}])");
  Game game(assets.project());
  game.loadSceneNow("A");
  game.frame(1.0f / 60.0f);
  take();
  Entity* b = game.findByName("b");
  Recorder* a = game.findByName("a")->findComponent<Recorder>();
  ASSERT_TRUE(a->other);
  game.destroy(*b);
  EXPECT_TRUE(a->other) << "still there until the frame ends";
  game.frame(1.0f / 60.0f);
  auto j = take();
  // The destroy hook comes after every tick of the frame, so it is the last entry.
  EXPECT_EQ(j.back(), "b:destroy");
  EXPECT_FALSE(a->other) << "a reference to a destroyed entity reads empty";
  EXPECT_EQ(game.findByName("b"), nullptr);
  // Using the empty reference is a fault in that hook only.
  a->invoke("UseOther", 0);
  game.frame(1.0f / 60.0f);
  // The call queued with delay 0 ran within this frame, and its fault was counted and logged
  // instead of reaching the test.
  EXPECT_EQ(game.faultCount(), 1);
  EXPECT_TRUE(Log::contains("fault in Recorder (delayed call) on entity 'a'"));
}

TEST_F(Lifecycle, DelayedDestroy) {
  assets.scene("A", R"([{"name": "a", "components": [{"type": "Recorder"}]}])");
  Game game(assets.project());
  game.loadSceneNow("A");
  game.destroy(*game.findByName("a"), 0.5f);
  // At 1/60 a frame, 0.5 seconds is 30 frames. After 29 the entity must still exist and after 31
  // it must be gone; frame 30 itself is left open because rounding could tip it either way.
  game.runFrames(29, 1.0f / 60.0f);
  EXPECT_NE(game.findByName("a"), nullptr);
  game.runFrames(2, 1.0f / 60.0f);
  EXPECT_EQ(game.findByName("a"), nullptr);
}

TEST_F(Lifecycle, FaultInOneHookLeavesTheOthersRunning) {
  assets.scene("A", R"([{"name": "a", "components": [{"type": "Recorder", "label": "a"}]},
                        {"name": "b", "components": [{"type": "Recorder", "label": "b"}]}])");
  Game game(assets.project());
  game.loadSceneNow("A");
  auto* a = game.findByName("a")->findComponent<Recorder>();
  // Boom is queued ahead of Ping on the same component, so the ping proves that a fault does not
  // stop later calls, and b:late that the frame runs to its end.
  a->invoke("Boom", 0);
  a->invoke("Ping", 0);
  game.frame(1.0f / 60.0f);
  auto j = take();
  EXPECT_NE(std::find(j.begin(), j.end(), "a:ping"), j.end());
  EXPECT_NE(std::find(j.begin(), j.end(), "b:late"), j.end());
  EXPECT_EQ(game.faultCount(), 1);
  EXPECT_TRUE(Log::contains("boom"));
}

// A load asked for during play happens at the end of the next frame. Entities of the old scene are
// destroyed along with their delayed calls, while a kept entity stays the same object with its
// calls still pending.
TEST_F(Lifecycle, SceneLoadAfterTheFrameDropsDelayedCallsAndKeepsKeptEntities) {
  assets.scene("A", R"([{"name": "keep", "components": [{"type": "Recorder", "label": "k"}]},
                        {"name": "a", "components": [{"type": "Recorder", "label": "a"}]}])");
  assets.scene("B", R"([{"name": "b", "components": [{"type": "Recorder", "label": "b"}]}])");
  Game game(assets.project());
  game.loadSceneNow("A");
  game.frame(1.0f / 60.0f);
  Entity* keep = game.findByName("keep");
  game.keepAcrossLoads(*keep);
  auto* a = game.findByName("a")->findComponent<Recorder>();
  auto* k = keep->findComponent<Recorder>();
  a->invoke("Ping", 0.5f);
  k->invoke("Ping", 0.5f);
  game.loadScene("B");
  EXPECT_EQ(game.activeSceneName(), "A") << "the load waits for the end of the frame";
  take();
  game.frame(1.0f / 60.0f);
  EXPECT_EQ(game.activeSceneName(), "B");
  // B is second in the build order ["A", "B"], so its index is 1.
  EXPECT_EQ(game.activeSceneBuildIndex(), 1);
  auto j = take();
  EXPECT_NE(std::find(j.begin(), j.end(), "a:destroy"), j.end());
  EXPECT_EQ(std::find(j.begin(), j.end(), "k:destroy"), j.end());
  EXPECT_EQ(game.findByName("keep"), keep);
  EXPECT_EQ(game.findFirst<Recorder>(), k) << "kept entities come first in lookups";
  // The kept Recorder and the one that came with scene B.
  EXPECT_EQ(game.count<Recorder>(), 2);
  // Forty frames are about 0.67 seconds, past the 0.5 second delay, so a call that survived the
  // load has had time to run.
  game.runFrames(40, 1.0f / 60.0f);
  j = take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "k:ping"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "a:ping"), 0);
}

TEST_F(Lifecycle, LoadByBuildIndexAndBadLoads) {
  assets.scene("A", R"([{"name": "a"}])");
  assets.scene("B", R"([{"name": "b", "components": [{"type": "Nope"}]}])");
  Game game(assets.project());
  game.loadSceneNow("A");
  game.loadScene(1);  // B is damaged: reported, A goes on
  game.frame(1.0f / 60.0f);
  EXPECT_EQ(game.activeSceneName(), "A");
  EXPECT_TRUE(Log::contains("unknown component type 'Nope'"));
  // The build order holds two scenes, so index 7 is refused in the call itself, unlike the damaged
  // scene above, which is only logged when the frame ends.
  EXPECT_THROW(game.loadScene(7), Fault);
  EXPECT_THROW(game.loadSceneNow("../secret"), LoadError);
}

TEST_F(Lifecycle, DamagedTemplateReadDuringPlayIsAFaultAndTheGameGoesOn) {
  // A number no double holds, in a template first read when a scene change during play needs it,
  // and again when something spawns it.
  assets.scene("A", R"([{"name": "a"}])");
  assets.scene("B", R"([{"template": "Over"}])");
  assets.write("templates/Over.json", "{\"format\": 1,\n \"entity\": {\"position\": [1e400, 0]}}");
  Game game(assets.project());
  game.loadSceneNow("A");
  game.loadScene("B");
  game.frame(1.0f / 60.0f);
  EXPECT_EQ(game.activeSceneName(), "A");
  EXPECT_NE(game.findByName("a"), nullptr);
  EXPECT_TRUE(Log::contains("Over.json: line 2, column 26: not valid JSON (a number too large (1e400))"))
      << Log::lines().back().text;
  // Called outside any hook, so the Fault comes straight to the test. The game must still be able
  // to run a frame after it.
  EXPECT_THROW(game.spawn("Over", {0, 0, 0}), Fault);
  game.frame(1.0f / 60.0f);
  EXPECT_EQ(game.activeSceneName(), "A");
}

// Spawn returns with the create hooks already run. A companion is added when it is lacking, both
// for components from a template and for those added in code.
TEST_F(Lifecycle, SpawnCreatesAtOnceAndCompanionsComeAlong) {
  assets.scene("A", R"([])");
  assets.templ("Thing", R"({"name": "Thing", "tag": "Enemy", "components": [{"type": "Needy"}],
                            "children": [{"name": "Eye", "position": [0, 1, 0]}]})");
  Game game(assets.project());
  game.loadSceneNow("A");
  Entity& t = game.spawn("Thing", {3, 4, 0});
  auto* needy = t.findComponent<Needy>();
  ASSERT_NE(needy, nullptr);
  EXPECT_TRUE(needy->peer) << "the companion existed when on-create ran";
  // The child's local (0, 1, 0) is added to the spawn point (3, 4, 0).
  EXPECT_EQ(t.findChild("Eye")->position(), Vec3(3, 5, 0));
  EXPECT_EQ(game.findByTag("Enemy"), &t);
  EXPECT_THROW(game.spawn("Missing", {0, 0, 0}), Fault);
  Entity& e = game.createEntity("made");
  e.addComponent<Needy>();
  // Needy and the Recorder that came with it.
  EXPECT_EQ(e.components().size(), 2u);
}

TEST_F(Lifecycle, TransformsKeepWorldPlacementOnReparent) {
  Game game(Project::defaults());
  Entity& parent = game.createEntity("p");
  Entity& child = game.createEntity("c");
  parent.setPosition({10, 0, 0});
  parent.setLocalEulerAngles({0, 0, 90});
  parent.setLocalScale({2, 2, 2});
  child.setPosition({10, 2, 0});
  child.setParent(&parent);
  EXPECT_NEAR(child.position().x, 10, 1e-5f);
  EXPECT_NEAR(child.position().y, 2, 1e-5f);
  // The child is (0, 2, 0) from the parent in the world. Undoing the parent's 90 degree turn gives
  // (2, 0, 0), and dividing by its scale of 2 gives (1, 0, 0).
  EXPECT_NEAR(child.localPosition().x, 1, 1e-5f);
  EXPECT_NEAR(child.lossyScale().x, 1, 1e-5f);
  EXPECT_NEAR(child.right().x, 1, 1e-5f) << "the child kept its world rotation";
  child.setLocalRotation(Quat(1, 0, 0, 0));  // now turned with its parent
  // A move along the child's own axes is measured in world units: y goes from 2 to 3, not to 4,
  // although the parent's scale is 2.
  child.translate({1, 0, 0});                // along its own x: world up
  EXPECT_NEAR(child.position().y, 3, 1e-5f);
  child.translate({1, 0, 0}, Space::World);
  EXPECT_NEAR(child.position().x, 11, 1e-5f);
  // Turning up, (0, 1, 0), by 90 degrees about z gives (-1, 0, 0).
  EXPECT_NEAR(parent.up().x, -1, 1e-5f);
  child.setParent(nullptr);
  EXPECT_NEAR(child.position().y, 3, 1e-5f);
}
