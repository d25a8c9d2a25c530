// The title card: the logo hops and lands, and the card finishes once, after its time or at a tap.
#include <gtest/gtest.h>

#include "host/core/Game.h"
#include "host/core/Project.h"
#include "menu/SplashScreen.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Card {
  host::Game game{host::Project::defaults()};
  host::Entity& logo = game.createEntity("Logo");
  SplashScreen& card = game.createEntity("Card").addComponent<SplashScreen>();
  Card() {
    logo.setPosition({1, 2, 0});
    card.logo = &logo;
    card.duration = 1.0f;
    card.bounceHeight = 0.5f;
    card.bouncesPerSecond = 1.0f;
  }
};

TEST(SplashScreen, TheLogoHopsToItsHeightAndRestsOnTheGround) {
  Card c;
  float highest = 0;
  for (int i = 0; i < 40; ++i) {  // up to 0.67 s: within the first hop
    c.game.frame(kDt);
    highest = std::max(highest, c.logo.position().y - 2.0f);
    EXPECT_NEAR(c.logo.position().x, 1.0f, 1e-6f);
  }
  EXPECT_NEAR(highest, 0.5f, 0.01f);
  c.game.runFrames(10, kDt);  // 0.83 s: resting between hops
  EXPECT_NEAR(c.logo.position().y, 2.0f, 1e-5f);
  EXPECT_FALSE(c.card.finished());
}

TEST(SplashScreen, FinishesAfterItsTimeOrEarlierAtATapButOnlyOnce) {
  {
    Card c;
    c.game.runFrames(59, kDt);
    EXPECT_FALSE(c.card.finished());
    c.game.runFrames(2, kDt);
    EXPECT_TRUE(c.card.finished());
  }
  {
    Card c;
    c.game.runFrames(5, kDt);
    c.card.Finish();
    EXPECT_TRUE(c.card.finished());
    c.game.runFrames(120, kDt);  // the timer running out later changes nothing
    EXPECT_TRUE(c.card.finished());
    EXPECT_EQ(c.game.faultCount(), 0);
  }
  {
    Card c;  // a card with no logo still finishes
    c.card.logo.reset();
    c.game.runFrames(70, kDt);
    EXPECT_TRUE(c.card.finished());
    EXPECT_EQ(c.game.faultCount(), 0);
  }
}

}  // namespace
