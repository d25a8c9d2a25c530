// Authored values of every kind, references, templates, and damaged files.
#include <gtest/gtest.h>

#include "TempAssets.h"
#include "TestComponents.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/core/SceneLoader.h"

using namespace host;
using testing_core::Recorder;
using testing_core::TempAssets;

// These tests write small scene, template and project files into a temporary folder, load them
// through a real Game or Project, and check either the resulting entities or the text of the
// error. Successful loads are read back through the Recorder component, whose fields cover the
// kinds of value a file can hold. Failing loads follow a common pattern: a good scene is loaded
// first, the bad one must throw an error naming file and place, and the good scene must still be
// active afterwards. The last test loads the game's real assets instead.
TEST(SceneLoader, AppliesAuthoredValuesOfEveryKind) {
  TempAssets assets;
  assets.templ("Bit", R"({"name": "Bit"})");
  assets.scene("A", R"([
    {"id": "hero", "name": "Hero", "tag": "Player", "layer": "Ground", "position": [1, 2],
     "rotation": [0, 180, 0], "scale": 2,
     "components": [{"type": "Recorder", "label": "h", "count": 3, "speed": 2.5, "other": "box",
                     "numbers": [1, 2, 3], "at": [0.5, -1], "tint": "#FF7F00", "mask": ["Ground", "Default"],
                     "spawnThis": "Bit"}]},
    {"id": "box", "name": "Box", "active": false}
  ])");
  Game game(assets.project());
  // The hero's "other" field names "box", an entity listed after it in the file, so references can
  // be resolved only once the entities of the scene exist.
  game.loadSceneNow("A");
  Entity* hero = game.findByName("Hero");
  ASSERT_NE(hero, nullptr);
  auto* r = hero->findComponent<Recorder>();
  EXPECT_EQ(r->label, "h");
  EXPECT_EQ(r->count, 3);
  EXPECT_FLOAT_EQ(r->speed, 2.5f);
  EXPECT_EQ(r->other.get(), game.findByName("Box"));
  EXPECT_EQ(r->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(r->at, Vec2(0.5f, -1));
  // The hex pair 7F is 127, and a channel is stored as a fraction of 255, so green comes to about
  // 0.498.
  EXPECT_NEAR(r->tint.g, 127 / 255.0f, 1e-6f);
  // A mask sets one bit per named layer. Ground is layer 8 and Default is layer 0, so the bits are
  // 256 + 1 = 257, whatever order the file lists them in.
  EXPECT_EQ(r->mask.bits, (1u << 8) | 1u);
  EXPECT_EQ(r->spawnThis.name, "Bit");
  EXPECT_EQ(hero->tag(), "Player");
  EXPECT_EQ(hero->layer(), 8);
  // The file gives two numbers, and the missing z becomes 0. The single number given for scale
  // fills all three axes instead.
  EXPECT_EQ(hero->position(), Vec3(1, 2, 0));
  EXPECT_EQ(hero->localScale(), Vec3(2));
  // Half a turn about the y axis points the entity's right side to -x. The tolerance absorbs the
  // rounding of the rotation.
  EXPECT_NEAR(hero->right().x, -1, 1e-5f);
  EXPECT_FALSE(game.findByName("Box")->activeSelf());
}

TEST(SceneLoader, TemplateInstancesMergeOverTheirTemplate) {
  TempAssets assets;
  // The child carries a fixed id, and the scene below makes two copies of this template. Both must
  // load without the duplicate id error, which works only if that id counts within its own copy.
  assets.templ("Cherry", R"({"name": "Cherry", "tag": "Enemy",
                             "components": [{"type": "Recorder", "label": "plain", "count": 5}],
                             "children": [{"id": "glow", "name": "Glow"}]})");
  assets.scene("A", R"([
    {"template": "Cherry", "position": [4, 0]},
    {"template": "Cherry", "id": "second", "name": "Cherry2", "position": [6, 0],
     "components": [{"type": "Recorder", "label": "special"}]}
  ])");
  Game game(assets.project());
  game.loadSceneNow("A");
  // The checks below index this list, so they rely on findAll returning the components in the
  // order the scene lists their entities.
  auto all = game.findAll<Recorder>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->label, "plain");
  // The second instance repeats the component type with only a label. That entry has to merge into
  // the template's Recorder rather than add another, or the count of two above would be three.
  EXPECT_EQ(all[1]->label, "special");
  EXPECT_EQ(all[1]->count, 5) << "fields the instance does not name keep the template's values";
  EXPECT_EQ(all[1]->entity().name(), "Cherry2");
  EXPECT_EQ(all[1]->entity().position().x, 6);
  EXPECT_NE(all[0]->entity().findChild("Glow"), nullptr) << "ids inside a template are scoped per copy";
}

TEST(SceneLoader, CopiesOfATemplateWhoseRootNamesItselfEachFindTheirOwnRoot) {
  TempAssets assets;
  // The root refers to itself by the id written in the template. The scene's copies replace that
  // id with "first" and "second", so "loop" still has to lead to the root of the copy it was
  // written in.
  assets.templ("Loop", R"({"id": "loop", "name": "Loop", "components": [{"type": "Recorder", "other": "loop"}]})");
  assets.scene("A", R"([
    {"template": "Loop", "id": "first", "name": "First"},
    {"template": "Loop", "id": "second", "name": "Second"},
    {"name": "Watcher", "components": [{"type": "Recorder", "other": "second"}]}
  ])");
  Game game(assets.project());
  game.loadSceneNow("A");
  for (const char* name : {"First", "Second"}) {
    Entity* e = game.findByName(name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->findComponent<Recorder>()->other.get(), e) << name << " refers to its own root";
  }
  // From outside the copies, the root is reached by the id its instance was given.
  EXPECT_EQ(game.findByName("Watcher")->findComponent<Recorder>()->other.get(), game.findByName("Second"));

  // Two copies that keep the template's id are two entities under one id: refused, by name.
  assets.scene("B", R"([{"template": "Loop"}, {"template": "Loop"}])");
  try {
    // Neither entry gives an id of its own, so both roots keep "loop" in the same scene. The load
    // has to stop here, as a reference to "loop" could mean either.
    game.loadSceneNow("B");
    ADD_FAILURE() << "two entities under one id loaded";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("id 'loop' is used twice"), std::string::npos) << e.what();
  }
}

namespace {
// One broken scene file and a piece of text its error must contain. A null scene stands for the
// one case whose text is too long to write out, which the test builds itself.
struct Damaged {
  const char* name;
  const char* scene;     // the scene file's whole text
  const char* mentions;  // the error names this
};
}  // namespace

TEST(SceneLoader, DamagedFilesAreReportedWithFileAndPlace) {
  const Damaged cases[] = {
      {"not json", R"({"format": 1, "entities": [ {"name": "a",, } ]})", "line 1, column"},
      {"truncated", R"({"format": 1, "entities": [)", "not valid JSON"},
      // A number no double holds is a damaged file like any other, with its place.
      {"number overflow", "{\"format\": 1,\n \"entities\": [{\"name\": \"a\", \"position\": [1e400, 0]}]}",
       "line 2, column 42: not valid JSON (a number too large (1e400))"},
      {"wrong format", R"({"format": 2, "entities": []})", "format"},
      {"no entities", R"({"format": 1})", "entities"},
      {"unknown top key", R"({"format": 1, "entities": [], "extra": 1})", "unknown key 'extra'"},
      {"entity not object", R"({"format": 1, "entities": [3]})", "expected an object"},
      {"unknown entity key", R"({"format": 1, "entities": [{"name": "a", "colour": 1}]})",
       "entity 'a': unknown key 'colour'"},
      {"unknown component", R"({"format": 1, "entities": [{"name": "a", "components": [{"type": "Nope"}]}]})",
       "unknown component type 'Nope'"},
      {"component without type", R"({"format": 1, "entities": [{"name": "a", "components": [{}]}]})",
       "needs a \"type\""},
      {"unknown field", R"({"format": 1, "entities": [{"name": "a", "components": [{"type": "Recorder", "lbl": 1}]}]})",
       "entity 'a', Recorder.lbl: unknown field"},
      {"wrong kind int",
       R"({"format": 1, "entities": [{"name": "a", "components": [{"type": "Recorder", "count": "3"}]}]})",
       "Recorder.count: expected an integer, got a string"},
      {"fraction for int",
       R"({"format": 1, "entities": [{"name": "a", "components": [{"type": "Recorder", "count": 2.5}]}]})",
       "expected an integer"},
      {"wrong kind list item",
       R"({"format": 1, "entities": [{"name": "a", "components": [{"type": "Recorder", "numbers": [1, "x"]}]}]})",
       "Recorder.numbers[1]"},
      {"short vector", R"({"format": 1, "entities": [{"name": "a", "components": [{"type": "Recorder", "at": [1]}]}]})",
       "Recorder.at"},
      {"bad colour",
       R"({"format": 1, "entities": [{"name": "a", "components": [{"type": "Recorder", "tint": "#GG0000"}]}]})",
       "unknown colour"},
      {"unknown layer in mask",
       R"({"format": 1, "entities": [{"name": "a", "components": [{"type": "Recorder", "mask": ["Lava"]}]}]})",
       "unknown layer 'Lava'"},
      {"missing reference",
       R"({"format": 1, "entities": [{"name": "a", "components": [{"type": "Recorder", "other": "ghost"}]}]})",
       "entity 'a', Recorder.other: no entity with id or name 'ghost'"},
      {"ambiguous reference",
       R"({"format": 1, "entities": [{"name": "a", "components": [{"type": "Recorder", "other": "x"}]}, {"name": "x"}, {"name": "x"}]})",
       "'x' names 2 entities"},
      {"missing template",
       R"({"format": 1, "entities": [{"name": "a", "components": [{"type": "Recorder", "spawnThis": "Ghost"}]}]})",
       "no template 'Ghost'"},
      {"unsafe template name", R"({"format": 1, "entities": [{"template": "../../etc/passwd"}]})", "not a plain name"},
      {"unknown tag", R"({"format": 1, "entities": [{"name": "a", "tag": "Dragon"}]})", "unknown tag 'Dragon'"},
      {"duplicate id", R"({"format": 1, "entities": [{"id": "a"}, {"id": "a"}]})", "id 'a' is used twice"},
      {"bad layer", R"({"format": 1, "entities": [{"name": "a", "layer": 40}]})", "layer"},
      {"bad children", R"({"format": 1, "entities": [{"name": "a", "children": 5}]})", "children"},
      {"nested too deeply", nullptr, "nested deeper than 256 levels"},
      // Numbers a double holds but a float does not: refused with their place, never endless.
      {"position beyond a float", R"({"format": 1, "entities": [{"name": "a", "position": [1e39, 0]}]})",
       "entity 'a', position: the number 1e+39 is outside the range of a float"},
      {"rotation beyond a float", R"({"format": 1, "entities": [{"name": "a", "rotation": -1e39}]})",
       "entity 'a', rotation: the number -1e+39 is outside the range of a float"},
      {"field beyond a float",
       R"({"format": 1, "entities": [{"name": "a", "components": [{"type": "Recorder", "speed": 3.5e38}]}]})",
       "entity 'a', Recorder.speed: the number 3.5e+38 is outside the range of a float"},
      // Collision outlines that are no shapes.
      {"polygon on one line",
       R"({"format": 1, "entities": [{"name": "a", "components": [{"type": "PolygonCollider", "points": [[0, 0], [1, 1], [2, 2]]}]}]})",
       "entity 'a', PolygonCollider.points: its corners lie on one line"},
      {"polygon with a corner twice",
       R"({"format": 1, "entities": [{"name": "a", "components": [{"type": "PolygonCollider", "points": [[0, 0], [1, 0], [1, 0], [0, 1]]}]}]})",
       "PolygonCollider.points: corners 2 and 3 are the same point (1, 0)"},
      {"polygon crossing itself",
       R"({"format": 1, "entities": [{"name": "a", "components": [{"type": "PolygonCollider", "points": [[0, 0], [1, 1], [1, 0], [0, 1]]}]}]})",
       "PolygonCollider.points: its edges cross"},
      {"polygon of two corners",
       R"({"format": 1, "entities": [{"name": "a", "components": [{"type": "PolygonCollider", "points": [[0, 0], [1, 0]]}]}]})",
       "PolygonCollider.points: a polygon needs at least 3 corners"},
      {"template name too long",
       R"({"format": 1, "entities": [{"template": "TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT"}]})",
       "characters long (at most 200)"},
      {"deep error path",
       R"({"format": 1, "entities": [{"name": "p", "children": [{"name": "c", "components": [{"type": "Recorder", "speed": true}]}]}]})",
       "entity 'p/c', Recorder.speed: expected a number"},
  };
  // Each case gets its own folder and Game, so what one failed load leaves behind cannot affect
  // the next.
  for (const Damaged& c : cases) {
    TempAssets assets;
    // This scene is loaded before the damaged one, so that the checks at the end of the loop have
    // something a failed load could destroy.
    assets.scene("Good", R"([{"name": "survivor"}])");
    if (c.scene) {
      // The raw text is written as it stands, header included, since several cases damage the
      // header itself.
      assets.write("scenes/Bad.json", c.scene);
    } else {  // an entity tree 100,000 levels deep
      std::string deep = R"({"format": 1, "entities": [)";
      // A level opens one object and one list, so it takes "]}" to close, and the last "]}" closes
      // the entity list and the file's top object. The JSON is therefore well formed, and depth is
      // its one fault. At 100,000 levels, code that recursed to the bottom before checking the
      // limit of 256 would risk running out of stack.
      for (int i = 0; i < 100000; ++i) deep += R"({"children": [)";
      for (int i = 0; i < 100000; ++i) deep += "]}";
      assets.write("scenes/Bad.json", deep + "]}");
    }
    Game game(assets.project());
    game.loadSceneNow("Good");
    try {
      game.loadSceneNow("Bad");
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const LoadError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("Bad.json"), std::string::npos) << c.name << ": " << what;
      EXPECT_NE(what.find(c.mentions), std::string::npos) << c.name << ": " << what;
    }
    // A load is all or nothing: the running scene may be replaced only once the new one has been
    // read without error.
    EXPECT_EQ(game.activeSceneName(), "Good") << c.name;
    EXPECT_NE(game.findByName("survivor"), nullptr) << c.name;
  }
}

// A template holding a copy of itself, at once or through others, at load and when spawned in
// play: refused with the cycle named. A template whose copies spawn another copy as they are made
// stops at the spawn depth, the fault naming the chain, and the game goes on.
TEST(SceneLoader, TemplateCyclesAreNamedAndSpawnsInsideSpawnsStop) {
  TempAssets assets;
  assets.scene("Good", R"([{"name": "survivor"}])");
  assets.write("templates/Self.json", R"({"format": 1, "entity": {"name": "s", "children": [{"template": "Self"}]}})");
  assets.write("templates/Ping.json", R"({"format": 1, "entity": {"name": "p", "children": [{"template": "Pong"}]}})");
  assets.write("templates/Pong.json", R"({"format": 1, "entity": {"name": "q", "children": [{"template": "Ping"}]}})");
  // This cycle is not in the file's entity tree. The template is only named in a component field,
  // so it loads normally and the repetition starts when a copy is created.
  assets.write(
      "templates/Breeder.json",
      R"({"format": 1, "entity": {"name": "b", "components": [{"type": "SpawnOnCreate", "what": "Breeder"}]}})");
  assets.scene("SelfScene", R"([{"name": "a", "template": "Self"}])");
  assets.scene("PingScene", R"([{"name": "a", "children": [{"template": "Ping"}]}])");
  Game game(assets.project());
  game.loadSceneNow("Good");
  // The path in the second message shows where the cycle closes: scene entity "a" holds the Ping
  // copy "p", that holds the Pong copy "q", and the child of "q" asks for Ping again.
  const std::pair<const char*, const char*> loads[] = {
      {"SelfScene", "template 'Self' holds a copy of itself ('Self' -> 'Self')"},
      {"PingScene", "entity 'a/p/q': template 'Ping' holds a copy of itself ('Ping' -> 'Pong' -> 'Ping')"},
  };
  for (const auto& [scene, said] : loads) {
    try {
      game.loadSceneNow(scene);
      ADD_FAILURE() << scene << " loaded";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string(scene) + ".json: "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(said), std::string::npos) << e.what();
    }
    EXPECT_EQ(game.activeSceneName(), "Good");
  }
  try {
    // Spawning in play reports a Fault where loading a scene reports a LoadError. The chain begins
    // with the template that was asked for, so here it reads from Pong.
    game.spawn("Pong", {0, 0, 0});
    ADD_FAILURE() << "spawned";
  } catch (const Fault& f) {
    EXPECT_NE(std::string(f.what()).find("'Pong' -> 'Ping' -> 'Pong'"), std::string::npos) << f.what();
  }
  auto entities = [&] {
    int n = 0;
    game.forEachEntity([&](Entity&) { ++n; });
    return n;
  };
  // The baseline is taken after the refused spawn above, and the log is emptied next, so the
  // checks below see only what Breeder does.
  const int before = entities();
  Log::clear();
  game.spawn("Breeder", {0, 0, 0});
  // The spawn asked for here counts as the first level. Each copy creates the next until the limit
  // is reached, and the copies already made stay. The refusal ends up in the log, so this outer
  // call returns normally.
  EXPECT_EQ(entities() - before, kMaxSpawnDepth);
  EXPECT_TRUE(Log::contains("spawns nest deeper than 16 ('Breeder' -> 'Breeder'")) << Log::lines().back().text;
  // Further frames must neither continue the chain nor remove its copies.
  game.runFrames(2, 1.0f / 60);
  EXPECT_EQ(entities() - before, kMaxSpawnDepth);
}

TEST(SceneLoader, DamagedProjectFiles) {
  // Each pair is the whole text of a project file and a part of the error it must cause. Bounds
  // are tested at their edge too: maxFrameDelta must be above 0, so 0 itself is refused.
  const std::pair<const char*, const char*> cases[] = {
      {"{", "not valid JSON"},
      {R"({"format": 1, "buildOrder": "A"})", "buildOrder"},
      {R"({"format": 1, "tags": [1]})", "tags"},
      {R"({"format": 1, "physics": {"step": 0}})", "physics.step"},
      // So small (or a frame so long) that one frame would never finish its physics ticks.
      {R"({"format": 1, "physics": {"step": 1e-10}})", "physics.step"},
      {R"({"format": 1, "time": {"maxFrameDelta": 1e9}})", "time.maxFrameDelta"},
      // Sections are described records: unknown keys, bounds and kinds are named with the place.
      {R"({"format": 1, "time": {"maxFrameDelta": 0}})",
       "time.maxFrameDelta: expected a number above 0, at most 1, got 0"},
      {R"({"format": 1, "physics": {"stepp": 0.02}})",
       "physics.stepp: unknown field 'stepp' of PhysicsSettings (its fields: step, gravity,"},
      {R"({"format": 1, "physics": {"velocityIterations": 2.5}})",
       "physics.velocityIterations: expected a whole number from 1 to 100, got 2.5"},
      {R"({"format": 1, "physics": [0.02]})", "physics: expected an object, got a list"},
      {R"({"format": 1, "layers": ["Default", 3]})", "layers[1]: expected a string, got an integer"},
      {R"([1])", "top level: expected an object"},
      {R"({"buildOrder": []})", "format"},
      {R"({"format": 1, "physics": {"step": 1e999}})",
       "line 1, column 35: not valid JSON (a number too large (1e999))"},
  };
  for (auto [text, mentions] : cases) {
    TempAssets assets;
    assets.write("project.json", text);
    try {
      // Loading the project alone has to throw, before a Game exists. The result is dropped
      // because reaching the next line is already a failure.
      Project::load(assets.dir());
      ADD_FAILURE() << text;
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find("project.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(mentions), std::string::npos) << e.what();
    }
  }
}

TEST(SceneLoader, ShippedScenesAndTemplatesLoad) {
  Project project = Project::load(SKOKAN_ASSETS_DIR);
  // The quiet setting belongs to the log as a whole, not to one Game, so it must be switched back
  // at the end or later tests in the same process would run with it.
  Log::setQuiet(true);
  // Scene names come from the file names without their extension, so a new scene is covered as
  // soon as it is in the folder, and any other file put there would be tried as a scene as well.
  for (auto& entry : std::filesystem::directory_iterator(project.assets / "scenes")) {
    // A new Game for each scene shows that it loads on its own, without anything left over from
    // the scene before.
    Game game(project);
    std::string name = entry.path().stem().string();
    // A scene that fails is reported by name and the loop goes on, so one run lists all the broken
    // scenes.
    EXPECT_NO_THROW(game.loadSceneNow(name)) << name;
  }
  Log::setQuiet(false);
}
