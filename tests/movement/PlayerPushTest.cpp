// The player turns its model, not its own scale, to face where it runs: the grab ray follows
// the model, so a box is grabbed on whichever side the player faces.

#include <gtest/gtest.h>

#include "PlayerWorld.h"
#include "host/core/Entity.h"
#include "host/physics/FixedJoint.h"
#include "movement/Player.h"
#include "movement/boxpull.h"
#include "movement/playerpush.h"

namespace {

using host::Json;

Json crate(const std::string& name, float x) {
  return Json{
      {"name", name},
      {"tag", "pushable"},
      {"layer", "Ground"},
      {"position", {x, 0.5, 0}},
      {"components",
       Json::array({Json{{"type", "BoxCollider"}, {"size", {1, 1}}}, Json{{"type", "Body2D"}, {"freezeRotation", true}},
                    Json{{"type", "FixedJoint"}, {"enabled", false}}, Json{{"type", "boxpull"}, {"mode", 0}}})}};
}

TEST(PlayerGrab, TheGrabRayFollowsTheWayTheModelFaces) {
  struct Case {
    const char* turn;  // the on-screen arrow pressed
    float facing;
    const char* grabbed;
  };
  const Case cases[] = {{"none", 1, "Crate Right"}, {"left", -1, "Crate Left"}, {"right", 1, "Crate Right"}};
  for (const Case& k : cases) {
    // The hero starts at x = -5; a crate on each side, its near face 0.85 away.
    playertest::Room room(
        playertest::roomScene({}, {}, Json::array({crate("Crate Left", -6.35f), crate("Crate Right", -3.65f)})));
    room.seconds(3.1f);  // the level manager's start sequence
    host::Entity& hero = room.named("Hero");
    auto& push = hero.addComponent<playerpush>();
    push.boxMask = host::LayerMask::of(room.game->project().layerIndex("Ground"));
    Player& player = *hero.findComponent<Player>();
    if (std::string(k.turn) == "left") player.Left_Motion();
    if (std::string(k.turn) == "right") player.Right_Motion();
    room.frames(2);
    player.NoArrow();
    EXPECT_EQ(push.facing(), k.facing) << k.turn;
    room.input().press(host::Key::E);
    room.frames(1);
    EXPECT_EQ(room.named("Crate Left").findComponent<boxpull>()->beingPushed, std::string(k.grabbed) == "Crate Left")
        << k.turn;
    EXPECT_EQ(room.named("Crate Right").findComponent<boxpull>()->beingPushed, std::string(k.grabbed) == "Crate Right")
        << k.turn;
    EXPECT_EQ(room.game->faultCount(), 0);
  }
}

}  // namespace
