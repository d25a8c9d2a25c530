// The pickups' looks: a cherry or health box met by several colliders in one tick leaves one
// effect, not one per collider.

#include <gtest/gtest.h>

#include "LevelWorld.h"
#include "host/render/Sprite.h"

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
      {"cherry",
       {{"type", "CherryScript"}, {"Cherry", "Picture"}, {"CherryEffect", "Pop"}, {"PlaceEffect", "Picture"}}},
      {"HealthBox",
       {{"type", "HealthBoxEffect"}, {"Box", "Picture"}, {"BoxEffect", "Pop"}, {"PlaceEffect", "Picture"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // The pickup has two colliders, and so has the player: four entries in the same tick.
    Json pickup =
        tagged(entity("Pickup", {0, 0, 0}, Json::array({box({1, 1}, true), box({0.5f, 0.5f}, true), c.fields}),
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

namespace {

TEST(Pickups, ACherryWithoutItsEffectStaysAndABoxWithoutItsPictureFaultsOnce) {
  // The cherry tests its references first: unset effect, nothing happens at all.
  Json cherry =
      tagged(entity("Pickup", {0, 0, 0},
                    Json::array({box({1, 1}, true),
                                 {{"type", "CherryScript"}, {"Cherry", "Picture"}, {"PlaceEffect", "Picture"}}}),
                    Json::array({entity("Picture", {0, 0, 0})})),
             "cherry");
  // The health box tests nothing: a missing picture is a reported fault, and the game goes on.
  Json healthBox =
      tagged(entity("Box", {20, 0, 0},
                    Json::array({box({1, 1}, true),
                                 {{"type", "HealthBoxEffect"}, {"BoxEffect", "Pop"}, {"PlaceEffect", "Box"}}})),
             "HealthBox");
  Lab lab(Json::array({cherry, healthBox, leveltest::player({10, 0, 0})}), {{"Pop", {{"name", "Pop"}}}});
  lab.frames(1);
  lab.place("Player", {0, 0, 0});
  lab.frames(2);
  EXPECT_EQ(lab.countNamed("Pickup"), 1);
  EXPECT_EQ(lab.countNamed("Picture"), 1);
  EXPECT_EQ(lab.countNamed("Pop"), 0);
  EXPECT_EQ(lab.game->faultCount(), 0);
  lab.place("Player", {20, 0, 0});
  lab.frames(2);
  EXPECT_EQ(lab.game->faultCount(), 1);
  EXPECT_EQ(lab.countNamed("Pop"), 0);
  lab.frames(10);
  EXPECT_EQ(lab.game->faultCount(), 1);  // the touch began once
}

TEST(FadeAway, RisesGrowsFadesAndIsGoneAfterItsLifetime) {
  Json puff = entity("Puff", {0, 0, 0},
                     Json::array({{{"type", "Sprite"}, {"color", "#FFFFFFFF"}},
                                  {{"type", "FadeAway"}, {"lifetime", 0.5}, {"rise", 2.0}, {"grow", 1.0}}}));
  Lab lab(Json::array({puff}));
  lab.frames(1);  // on-start
  lab.seconds(0.25f);
  host::Entity& e = lab.named("Puff");
  EXPECT_NEAR(e.position().y, 0.5f, 0.05f);  // 2 units a second for a quarter second
  EXPECT_NEAR(e.localScale().x, 1.25f, 0.03f);
  const float alpha = e.findComponent<host::Sprite>()->color.a;
  EXPECT_GT(alpha, 0.4f);
  EXPECT_LT(alpha, 0.6f);
  lab.seconds(0.3f);
  EXPECT_EQ(lab.countNamed("Puff"), 0);
}

}  // namespace
