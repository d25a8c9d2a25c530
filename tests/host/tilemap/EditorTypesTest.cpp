// The map editor's property types: component types as classes of their fields with defaults,
// templates as object classes of their root's components with the template's values.

#include <gtest/gtest.h>

#include "host/core/Json.h"
#include "host/core/Registry.h"
#include "host/tilemap/EditorTypes.h"

namespace {

// The first entry with that name wins and null means there is none. The result points into the
// list, so the list must stay alive and unchanged while it is used.
const host::Json* byName(const host::Json& list, const std::string& name) {
  for (const auto& x : list)
    if (x.value("name", "") == name) return &x;
  return nullptr;
}

TEST(EditorTypes, TemplatesAreObjectClassesOfTheirComponentsWithTheirValues) {
  // The project is held in a variable because `types`, and each pointer byName takes from it,
  // refers into it.
  host::Json project = host::tiledProject(std::filesystem::path(SKOKAN_TEST_DATA_DIR) / "data" / "assets");
  const host::Json& types = project["propertyTypes"];
  std::set<int> ids;
  std::set<std::string> names;
  for (const auto& t : types) {
    // insert(...).second is false for a value already in the set, so a repeated id fails here, and
    // a repeated name on the line after.
    EXPECT_TRUE(ids.insert(t["id"].get<int>()).second);
    EXPECT_TRUE(names.insert(t["name"].get<std::string>()).second) << t["name"];
  }

  const host::Json* sprite = byName(types, "Sprite");
  ASSERT_NE(sprite, nullptr);
  // The whole array is compared, so a component type that could also be used as an object class
  // would fail.
  EXPECT_EQ(sprite->at("useAs"), host::Json::array({"property"}));
  const host::Json* frame = byName(sprite->at("members"), "frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->at("type"), "int");
  EXPECT_EQ(frame->at("value"), 0);
  EXPECT_EQ(byName(sprite->at("members"), "color")->at("value"), "#ffffffff");
  EXPECT_EQ(byName(sprite->at("members"), "size")->at("type"), "string");  // JSON text
  EXPECT_EQ(byName(sprite->at("members"), "size")->at("value"), "[0.0,0.0]");
  EXPECT_EQ(byName(sprite->at("members"), "pixelsPerUnit")->at("type"), "float");
  const host::Json* joint = byName(types, "FixedJoint");
  ASSERT_NE(joint, nullptr);
  // A reference to another body must appear as an object property, not as a number or text.
  EXPECT_EQ(byName(joint->at("members"), "connectedBody")->at("type"), "object");

  const host::Json* crate = byName(types, "Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->at("useAs")[0], "object");
  const host::Json* part = byName(crate->at("members"), "Sprite");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->at("type"), "class");
  // The member refers by name to the Sprite class checked above, while its value carries what the
  // template sets.
  EXPECT_EQ(part->at("propertyType"), "Sprite");
  EXPECT_EQ(part->at("value")["image"], "atlas.png");  // what the template gives it
  EXPECT_EQ(byName(crate->at("members"), "Body2D")->at("value")["bodyType"], "kinematic");
}

}  // namespace
