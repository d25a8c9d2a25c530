// 100 waypoint platforms, each carrying a rider that stands on it under gravity: the time of one
// frame of the whole set (the platforms' paths, their passenger rays, the riders' moves through
// their own collision controllers and the physics world's steps), at 60 frames a second (one
// physics step a frame) and at 16 (three or four physics steps of the riders, one move of the platforms).
#include <benchmark/benchmark.h>

#include <memory>

#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/physics/Body2D.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/World2D.h"
#include "movement/Controller2D.h"
#include "movement/PlatformController.h"

namespace {

constexpr int kGround = 8;
constexpr int kRider = 10;
constexpr float kStep = 1.0f / 60.0f;

/// Stands still under gravity, as a character with no input does.
class BenchRider : public host::Component {
 public:
  float vy = 0;
  void physicsTick() override {
    Controller2D& c = requireComponent<Controller2D>();
    vy += -40.0f * time().deltaTime;
    c.Move({0, vy * time().deltaTime}, false);
    if (c.collisions.below || c.collisions.above) vy = 0;
  }
  static void describe(host::TypeBuilder<BenchRider>&) {}
};

struct Field {
  host::Game game{host::Project::defaults()};

  explicit Field(int count, bool riders) {
    game.addSystem(std::make_unique<host::World2D>());
    for (int i = 0; i < count; ++i) {
      // A grid of platforms far enough apart that their paths never meet; every fourth one runs a
      // closed loop, the others go back and forth, up, down or sideways.
      const host::Vec2 at{static_cast<float>(i % 10) * 12.0f, static_cast<float>(i / 10) * 12.0f};
      host::Entity& p = game.createEntity("Platform");
      p.setLayer(kGround);
      p.setPosition({at, 0});
      p.addComponent<host::Body2D>().bodyType = host::BodyType::Kinematic;
      auto& pc = p.addComponent<PlatformController>();
      pc.coll->size = {3, 0.5f};
      pc.coll->refresh();
      pc.passengerMask = host::LayerMask::of(kRider);
      pc.speed = 2;
      pc.easeAmount = 1;
      switch (i % 4) {
        case 0:
          pc.localWaypoints = {{0, 0, 0}, {0, 4, 0}};
          break;
        case 1:
          pc.localWaypoints = {{0, 0, 0}, {5, 0, 0}};
          break;
        case 2:
          pc.localWaypoints = {{0, 0, 0}, {3, 3, 0}};
          break;
        default:
          pc.localWaypoints = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
          pc.cyclic = true;
      }
      if (!riders) continue;
      host::Entity& r = game.createEntity("Rider");
      r.setLayer(kRider);
      r.setPosition({at.x, at.y + 0.25f + 0.4f, 0});
      r.addComponent<host::Body2D>().bodyType = host::BodyType::Kinematic;
      auto& c = r.addComponent<Controller2D>();
      c.coll->size = {0.7f, 0.8f};
      c.coll->refresh();
      c.collisionMask = host::LayerMask::of(kGround);
      r.addComponent<BenchRider>();
    }
    game.frame(kStep);
  }
};

void BM_PlatformsCarryingRiders(benchmark::State& state) {
  Field f(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) f.game.frame(kStep);
  state.counters["platforms"] = static_cast<double>(state.range(0));
  state.counters["riders"] = state.range(1) != 0 ? static_cast<double>(state.range(0)) : 0.0;
}
// Time per iteration is one frame of 1/60 s (one physics step) of the whole field; the second
// row, without riders, shows what the platforms cost alone.
BENCHMARK(BM_PlatformsCarryingRiders)->Args({100, 1})->Args({100, 0})->Unit(benchmark::kMicrosecond);

void BM_PlatformsCarryingRidersAt16Fps(benchmark::State& state) {
  Field f(static_cast<int>(state.range(0)), true);
  for (auto _ : state) f.game.frame(1.0f / 16.0f);
  state.counters["platforms"] = static_cast<double>(state.range(0));
}
// One frame of 1/16 s: the riders step three or four times, the platforms move and cast their
// rays once.
BENCHMARK(BM_PlatformsCarryingRidersAt16Fps)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

HOST_COMPONENT_NAMED(BenchRider, "BenchRider");
