#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "Scenario.h"
#include "host/core/Json.h"

TEST(Program, HeadlessRunReportsTheFrames) {
  auto settings = scenario::tempPath("settings.json");
  auto r = scenario::run({"--headless", "--frames", "120", "--report", "--settings", settings});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(r.report.is_object()) << r.out;
  EXPECT_EQ(r.report["frame"], 120);
  // 120 frames at the project's 60 a second make 2.0 seconds of game time.
  EXPECT_NEAR(r.report["time"].get<double>(), 2.0, 1e-3);
  EXPECT_EQ(r.report["faults"], 0) << r.report.dump(2);
}

TEST(Program, BadArgumentsAndDataExitWithTwo) {
  EXPECT_EQ(scenario::run({"--frames", "x"}).status, 2);
  EXPECT_EQ(scenario::run({"--headless", "--frames", "1", "--scene", "NoSuchScene"}).status, 2);
  auto dir = std::filesystem::path(scenario::tempPath("assets"));
  std::filesystem::create_directories(dir);
  // The temporary stream is destroyed at the end of this statement, so the file is written and
  // closed before the program reads it.
  std::ofstream(dir / "project.json") << "{ broken";
  EXPECT_EQ(scenario::run({"--headless", "--frames", "1", "--assets", dir.string()}).status, 2);
  EXPECT_EQ(scenario::run({"--version"}).status, 0);
}

TEST(Program, SchemaListsEveryComponentTypeWithItsFieldsAndTickOrder) {
  scenario::Run r = scenario::run({"--schema"});
  ASSERT_EQ(r.status, 0);
  ASSERT_TRUE(r.report.is_object()) << r.out.substr(0, 200);
  const host::Json& types = r.report["types"];
  ASSERT_TRUE(types.is_array());
  // The result points into r.report, so it is valid only while r lives; null means the type is not
  // listed.
  auto find = [&](const char* name) -> const host::Json* {
    for (const host::Json& t : types)
      if (t["name"] == name) return &t;
    return nullptr;
  };
  for (const char* name : {"Player", "Controller2D", "ManagerGame", "AudioManager", "BoxCollider", "TextLabel"})
    EXPECT_NE(find(name), nullptr) << name;
  const host::Json* player = find("Player");
  ASSERT_NE(player, nullptr);
  bool sawField = false;
  for (const host::Json& f : (*player)["fields"]) {
    EXPECT_TRUE(f.contains("name") && f.contains("kind") && f.contains("default") && f.contains("description"));
    sawField = true;
  }
  EXPECT_TRUE(sawField);
  EXPECT_EQ((*find("PlayerInput"))["tickOrder"], -300);
  EXPECT_EQ((*find("CameraFollow"))["tickOrder"], 200);
  EXPECT_FALSE((*find("ManagerGame"))["methods"].empty());

  // The sections of project.json, from the same field tables: the input axes list their own fields.
  std::map<std::string, const host::Json*> sections;
  for (const host::Json& s : r.report["projectFile"]) sections[s["section"].get<std::string>()] = &s;
  for (const char* name : {"", "physics", "time", "window", "input"}) EXPECT_TRUE(sections.count(name)) << name;
  // Has to stop the test: operator[] on the map would insert a null pointer for a missing section,
  // and the next line dereferences it.
  ASSERT_TRUE(sections.count("input"));
  const host::Json& axes = (*sections["input"])["fields"][0];
  EXPECT_EQ(axes["name"], "axes");
  EXPECT_EQ(axes["default"][0]["name"], "Horizontal");
  EXPECT_EQ(axes["default"][0]["negative"], host::Json::parse(R"(["Left", "A"])"));
  EXPECT_EQ(axes["default"][0]["padAxis"], "leftx");
  // Stays false when no deadZone field is listed, so a missing field fails just like a wrong
  // maximum.
  bool sawDeadZone = false;
  for (const host::Json& f : axes["fields"])
    if (f["name"] == "deadZone") sawDeadZone = f["max"] == 0.99;
  EXPECT_TRUE(sawDeadZone);
}
