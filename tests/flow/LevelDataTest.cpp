// Damaged level data for the flow components is refused with a message that names the file,
// the entity and the field, and the scene that was running goes on.

#include "FlowGame.h"

namespace {

struct BadData {
  const char* component;  // one component, as JSON
  const char* place;      // expected in the message
  const char* problem;    // expected in the message
};

class BadLevelData : public FlowGame, public ::testing::WithParamInterface<BadData> {};

TEST_P(BadLevelData, IsReportedWithFileAndPlace) {
  const BadData c = GetParam();
  assets.scene("Broken", std::string(R"({"format":1,"entities":[{"name":"Odd","components":[)") + c.component + "]}]}");
  game().loadSceneNow("Boot");
  try {
    game().loadSceneNow("Broken");
    FAIL() << "loaded";
  } catch (const host::LoadError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("Broken.json"), std::string::npos) << what;
    EXPECT_NE(what.find("entity 'Odd'"), std::string::npos) << what;
    EXPECT_NE(what.find(c.place), std::string::npos) << what;
    EXPECT_NE(what.find(c.problem), std::string::npos) << what;
  }
  EXPECT_EQ(game().activeSceneName(), "Boot");
  game().runFrames(2, kDt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevelData,
    ::testing::Values(
        BadData{R"({"type":"ManagerNummers","live":"five"})", "ManagerNummers.live", "expected"},
        BadData{R"({"type":"ManagerGame","playerscript":"Odd"})", "ManagerGame.playerscript", "has no Player"},
        BadData{R"({"type":"ManagerGame","Death":"Nobody"})", "ManagerGame.Death", "Nobody"},
        BadData{R"({"type":"EndLevelTrigger","levelToUnlock":2.5})", "EndLevelTrigger.levelToUnlock", "integer"},
        BadData{R"({"type":"Checkpoint","Vlajka":7})", "Checkpoint.Vlajka", "entity"},
        BadData{R"({"type":"AudioManager","sound":{"ClipName":"Theme"}})", "AudioManager.sound", "list"},
        BadData{R"({"type":"AudioManager","sound":[{"ClipName":"Theme","volume":"loud"}]})",
                "AudioManager.sound[0].volume", "number"},
        BadData{R"({"type":"AudioManager","sound":[{"ClipName":"Theme","Volume":1}]})", "Volume", "unknown"}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

}  // namespace
