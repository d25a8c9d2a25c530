// A rider standing on a carrier keeps pace with it exactly: the carrier ticks first (by its tick
// order, whatever the creation order) and moves the rider through the Carried contract, so the
// rider's own move that step starts from the carried position.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MoverWorld.h"

namespace {

using namespace movetest;

/// Moves its own entity by a scripted displacement each physics tick and carries one rider.
/// Going up, the rider moves first (so the rising top never meets the rider's feet); going down
/// or sideways, the carrier moves first.
class TestCarrier : public host::Component {
 public:
  host::Ref<host::Entity> rider;
  std::vector<host::Vec2> script;  // one displacement per physics tick, repeated
  size_t step = 0;

  void physicsTick() override {
    if (script.empty()) return;
    const host::Vec2 d = script[step++ % script.size()];
    auto* carried = dynamic_cast<host::Carried*>(rider->findComponent<Controller2D>());
    const bool riderFirst = d.y > 0;
    if (riderFirst && carried) carried->carry({d, 0}, true);
    entity().translate({d, 0}, host::Space::World);
    if (!riderFirst && carried) carried->carry({d, 0}, true);
  }
  static void describe(host::TypeBuilder<TestCarrier>& t) { t.tickOrder(host::TickOrder::Carrier); }
};
HOST_COMPONENT_NAMED(TestCarrier, "TestCarrier");

struct Leg {
  const char* name;
  host::Vec2 perStep;
};

TEST(Carry, RiderMovesByExactlyTheCarriersDisplacementEveryStep) {
  const std::vector<Leg> legs = {{"up", {0, 0.05f}},
                                 {"down", {0, -0.05f}},
                                 {"right", {0.08f, 0}},
                                 {"left", {-0.08f, 0}},
                                 {"diagonal", {0.06f, 0.04f}}};
  for (const Leg& leg : legs) {
    SCOPED_TRACE(leg.name);
    MoverWorld w;
    // The rider is made first: only the tick order puts the carrier ahead of it.
    TestWalker& rider = w.walker({0, 1.0f}, {1, 1});
    host::Entity& deck = w.box({0, 0.5f}, {4, 1});
    auto& carrier = deck.addComponent<TestCarrier>();
    carrier.rider = &rider.entity();
    w.run(30);  // settle on the deck
    ASSERT_TRUE(rider.requireComponent<Controller2D>().collisions.below);

    // 30 steps one way, then 30 the other way (the reversal).
    carrier.script.assign(30, leg.perStep);
    carrier.script.insert(carrier.script.end(), 30, -leg.perStep);
    const host::Vec3 offset = rider.entity().position() - deck.position();
    for (int i = 0; i < 60; ++i) {
      const host::Vec3 deckBefore = deck.position();
      const host::Vec3 riderBefore = rider.entity().position();
      w.run(1);
      const host::Vec3 deckMoved = deck.position() - deckBefore;
      const host::Vec3 riderMoved = rider.entity().position() - riderBefore;
      ASSERT_NEAR(riderMoved.x, deckMoved.x, 1e-4f) << "step " << i;
      ASSERT_NEAR(riderMoved.y, deckMoved.y, 1e-4f) << "step " << i;
      ASSERT_NEAR((rider.entity().position() - deck.position()).y, offset.y, 1e-3f) << "step " << i;
      ASSERT_TRUE(rider.requireComponent<Controller2D>().collisions.below) << "step " << i;
    }
  }
}

}  // namespace
