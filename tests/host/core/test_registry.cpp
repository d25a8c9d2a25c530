// The registry's tables (fields with kinds, defaults and descriptions, tick orders), refusals of
// a name taken twice, the schema, and lookups by type from the per-type lists.
#include <gtest/gtest.h>

#include "TempAssets.h"
#include "TestComponents.h"
#include "host/core/Json.h"
#include "host/core/Log.h"
#include "host/core/Project.h"

using namespace host;
using testing_core::journal;
using testing_core::Recorder;

namespace {

// Ticks in the Input group, ahead of components that set no order. It writes fixed text because it
// has no label.
class Early : public Component {
 public:
  void physicsTick() override { journal().push_back("early:physics"); }
  void frameTick() override { journal().push_back("early:frame"); }
  static void describe(TypeBuilder<Early>& t) { t.tickOrder(TickOrder::Input); }
};
HOST_COMPONENT(Early);

// The counterpart of Early: it ticks in the Camera group, after components that set no order.
class Late : public Component {
 public:
  void physicsTick() override { journal().push_back("late:physics"); }
  void frameTick() override { journal().push_back("late:frame"); }
  static void describe(TypeBuilder<Late>& t) { t.tickOrder(TickOrder::Camera); }
};
HOST_COMPONENT(Late);

// Its initial values matter: the registry reports 2.5 and "hello" as the defaults of these fields.
class Described : public Component {
 public:
  float speed = 2.5f;
  std::string title = "hello";
  static void describe(TypeBuilder<Described>& t) {
    t.field("speed", &Described::speed, "units a second").field("title", &Described::title, "shown on top");
  }
};
HOST_COMPONENT(Described);

// Has no registration of its own, so that a test can try to register it under a name already in
// use.
class Impostor : public Component {
 public:
  static void describe(TypeBuilder<Impostor>&) {}
};

TEST(Registry, ANameTakenTwiceIsRefusedAndTheFirstStays) {
  // Registration does not throw on a clash. It returns false and adds a message naming both the
  // wanted name and the refused class, while lookups go on finding the first class.
  EXPECT_FALSE(Registry::add<Impostor>("Described"));
  ASSERT_FALSE(Registry::problems().empty());
  const std::string& p = Registry::problems().back();
  EXPECT_NE(p.find("'Described'"), std::string::npos) << p;
  EXPECT_NE(p.find("Impostor"), std::string::npos) << p;
  EXPECT_EQ(Registry::find("Described")->cppType, std::type_index(typeid(Described)));
}

TEST(Registry, FieldsCarryKindDefaultAndDescription) {
  // Fields are listed in the order describe adds them, so index 0 is speed and index 1 is title.
  const TypeInfo& info = Registry::of<Described>();
  ASSERT_EQ(info.fields.size(), 2u);
  EXPECT_EQ(info.fields[0].kind, "float");
  EXPECT_FLOAT_EQ(info.fields[0].defaultValue->get<float>(), 2.5f);
  EXPECT_EQ(info.fields[0].description, "units a second");
  EXPECT_EQ(*info.fields[1].defaultValue, "hello");

  const Json schema = Registry::schema();
  const Json* described = nullptr;
  for (const Json& t : schema["types"])
    if (t["name"] == "Described") described = &t;
  ASSERT_NE(described, nullptr);
  // Described sets no tick order, which reads as 0.
  EXPECT_EQ((*described)["tickOrder"], 0);
  EXPECT_EQ((*described)["fields"][0]["name"], "speed");
  EXPECT_EQ((*described)["fields"][0]["description"], "units a second");
  for (const Json& t : schema["types"])
    if (t["name"] == "Early") {
      EXPECT_EQ(t["tickOrder"], TickOrder::Input);
    }
}

TEST(Registry, ProjectSectionsAreListedWithTheirFields) {
  const Json schema = Registry::schema();
  // Returns a pointer into schema, which must therefore outlive it, or null when no section has
  // that name. The empty name stands for the top level of the project file, where "format" is.
  auto section = [&](const char* name) -> const Json* {
    for (const Json& s : schema["projectFile"])
      if (s["section"] == name) return &s;
    return nullptr;
  };
  for (const char* name : {"", "physics", "time"}) ASSERT_NE(section(name), nullptr) << name;
  const Json* step = nullptr;
  for (const Json& f : (*section("physics"))["fields"])
    if (f["name"] == "step") step = &f;
  ASSERT_NE(step, nullptr);
  // The default physics step is 1/60 of a second; the limits below are part of the schema too.
  EXPECT_NEAR((*step)["default"].get<double>(), 1.0 / 60.0, 1e-6);
  EXPECT_EQ((*step)["min"], 0.0001);
  EXPECT_EQ((*step)["max"], 1.0);
  EXPECT_FALSE((*step)["description"].get<std::string>().empty());
  bool formatRequired = false;
  for (const Json& f : (*section(""))["fields"])
    if (f["name"] == "format") formatRequired = f.value("required", false);
  EXPECT_TRUE(formatRequired);
}

TEST(Registry, AnUnknownFieldNamesTheRealOnes) {
  testing_core::TempAssets assets;
  // The misspelt "sped" must stop the load, with a message that gives the type, the bad field and
  // the fields that do exist.
  assets.scene("A", R"([{"name": "x", "components": [{"type": "Described", "sped": 3}]}])");
  Game game(assets.project());
  try {
    game.loadSceneNow("A");
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("Described.sped"), std::string::npos) << what;
    EXPECT_NE(what.find("speed, title"), std::string::npos) << what;
  }
}

TEST(TickOrder, TypesTickByTheirOrderWhateverTheCreationOrder) {
  Game game(Project::defaults());
  // Created in the reverse of their tick order, so creation order alone could not give the
  // expected result.
  game.createEntity("late").addComponent<Late>();
  auto& r = game.createEntity("r").addComponent<Recorder>();
  r.label = "mid";
  game.createEntity("early").addComponent<Early>();
  // A frame of zero length gets the start hooks out of the way; clearing the journal then leaves
  // only ticks to compare.
  game.frame(0);
  journal().clear();
  // A frame of exactly one fixed step gives one physics tick. Only Recorder overrides the late
  // tick, so "mid:late" stands alone at the end.
  game.frame(game.time().fixedStep);
  EXPECT_EQ(journal(), (std::vector<std::string>{"early:physics", "mid:physics", "late:physics", "early:frame",
                                                 "mid:frame", "late:frame", "mid:late"}));
  // A component spawned during a frame joins its own order's group from the next pass on.
  game.createEntity("early2").addComponent<Early>();
  // Lets early2 join its group before the measured frame.
  game.frame(0);
  journal().clear();
  game.frame(game.time().fixedStep);
  EXPECT_EQ(journal(), (std::vector<std::string>{"early:physics", "early:physics", "mid:physics", "late:physics",
                                                 "early:frame", "early:frame", "mid:frame", "late:frame", "mid:late"}));
}

// findFirst and count skip components on inactive entities, while componentsOf lists them until
// they are destroyed.
TEST(TypeIndex, FirstAndCountFollowCreationActivationAndDestroy) {
  Game game(Project::defaults());
  Entity& a = game.createEntity("a");
  auto& first = a.addComponent<Recorder>();
  Entity& b = game.createEntity("b");
  auto& second = b.addComponent<Recorder>();
  EXPECT_EQ(game.findFirst<Recorder>(), &first);
  EXPECT_EQ(game.count<Recorder>(), 2);

  a.setActive(false);
  EXPECT_EQ(game.findFirst<Recorder>(), &second);
  EXPECT_EQ(game.count<Recorder>(), 1);
  EXPECT_EQ(game.componentsOf<Recorder>().size(), 2u);  // inactive ones are still listed

  a.setActive(true);
  game.destroy(a);
  // The destroy waits for the end of a frame, and a frame of zero length is enough to reach it.
  game.frame(0);
  EXPECT_EQ(game.findFirst<Recorder>(), &second);
  EXPECT_EQ(game.count<Recorder>(), 1);
  EXPECT_EQ(game.componentsOf<Recorder>().size(), 1u);
  EXPECT_EQ(game.findAll<Recorder>(), (std::vector<Recorder*>{&second}));
  // No Late was ever created in this game, which gives zero and null, not a fault.
  EXPECT_EQ(game.count<Late>(), 0);
  EXPECT_EQ(game.findFirst<Late>(), nullptr);
}

// A component becomes a service only through setService, and only in that one game. findService
// returns null when there is none, while service raises a Fault.
TEST(Services, AreTheGamesOwnAndGoWithTheirComponent) {
  Game one(Project::defaults());
  Game two(Project::defaults());
  auto& r1 = one.createEntity("r").addComponent<Recorder>();
  EXPECT_EQ(one.findService<Recorder>(), nullptr);
  one.setService(&r1);
  EXPECT_EQ(one.findService<Recorder>(), &r1);
  EXPECT_EQ(two.findService<Recorder>(), nullptr);
  Log::setQuiet(true);
  EXPECT_THROW(two.service<Recorder>(), Fault);
  Log::setQuiet(false);
  one.destroy(r1.entity());
  // The destroy is carried out here, and the service entry is emptied with the component, so no
  // stale pointer is handed out.
  one.frame(0);
  EXPECT_EQ(one.findService<Recorder>(), nullptr);
}

}  // namespace
