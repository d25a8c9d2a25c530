// The pickups' looks: a cherry or health box met by several colliders in one tick leaves one
// effect, not one per collider.

#include <gtest/gtest.h>

#include "LevelWorld.h"

namespace {

using host::Json;
using leveltest::box;
using leveltest::entity;
using leveltest::Lab;
using leveltest::tagged;

TEST(Pickups, SeveralEntriesInOneTickLeaveOneEffect) {
  struct Case {
    const char* tag;
    Json fields;
  } cases[] = {
      {"cherry", {{"type", "CherryScript"}, {"Cherry", "Picture"}, {"CherryEffect", "Pop"}, {"PlaceEffect", "Picture"}}},
      {"HealthBox", {{"type", "HealthBoxEffect"}, {"Box", "Picture"}, {"BoxEffect", "Pop"}, {"PlaceEffect", "Picture"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // The pickup has two colliders, and so has the player: four entries in the same tick.
    Json pickup = tagged(entity("Pickup", {0, 0, 0}, Json::array({box({1, 1}, true), box({0.5f, 0.5f}, true), c.fields}),
                                Json::array({entity("Picture", {0, 0, 0})})),
                         c.tag);
    Json hero = leveltest::player({10, 0, 0});
    hero["components"].push_back(box({0.4f, 0.4f}));
    Lab lab(Json::array({pickup, hero}), {{"Pop", {{"name", "Pop"}}}});
    lab.frames(1);
    lab.place("Player", {0, 0, 0});
    lab.frames(1);
    EXPECT_EQ(lab.countNamed("Pop"), 1);
    EXPECT_EQ(lab.countNamed("Pickup"), 0);
    EXPECT_EQ(lab.countNamed("Picture"), 0);
    EXPECT_EQ(lab.game->faultCount(), 0);
  }
}

}  // namespace
