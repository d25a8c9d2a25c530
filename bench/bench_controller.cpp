// One Controller2D move of a 1 x 2 body in a world of 100 or 10,000 colliders: rays per move and
// time per move, walking on a floor and on a 30 degree slope.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "host/core/Game.h"
#include "host/physics/Body2D.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/World2D.h"
#include "movement/Controller2D.h"

namespace {

constexpr int kGround = 8;

struct World {
  host::Game game{host::Project::defaults()};
  Controller2D* mover = nullptr;

  explicit World(int colliderCount) {
    game.addSystem(std::make_unique<host::World2D>());
    int colliders = 0;
    auto box = [&](host::Vec2 at, host::Vec2 size, float degrees) {
      host::Entity& e = game.createEntity("Box");
      e.setLayer(kGround);
      e.setPosition({at, 0});
      if (degrees != 0) e.setEulerAngles({0, 0, degrees});
      auto& b = e.addComponent<host::BoxCollider>();
      b.size = size;
      b.refresh();
      ++colliders;
    };
    box({0, -0.5f}, {400, 1}, 0);  // the floor
    // A 30 degree ramp at x = 20: a long box turned about its lower left corner, sunk into the floor.
    const float c = std::cos(30 * host::kDeg2Rad), s = std::sin(30 * host::kDeg2Rad);
    box({20 + 4 * c + 0.5f * s, 4 * s - 0.5f * c}, {8, 1}, 30);
    // Scattered blocks around and above the play area, and far away, to fill the broad phase.
    for (int i = 0; colliders < colliderCount; ++i) {
      const float x = static_cast<float>((i * 37) % 200) * 2.0f - 200;
      const float y = 6 + static_cast<float>((i * 61) % 50) * 1.5f + static_cast<float>(i / 10000);
      box({x, y}, {0.8f, 0.4f}, static_cast<float>(i % 7) * 10);
    }
    host::Entity& e = game.createEntity("Mover");
    e.setLayer(10);
    e.addComponent<host::Body2D>().bodyType = host::BodyType::Kinematic;
    mover = &e.addComponent<Controller2D>();
    mover->coll->size = {1, 2};
    mover->coll->refresh();
    mover->collisionMask = host::LayerMask::of(kGround);
    game.frame(1.0f / 60.0f);
  }

  int raysPerMove(host::Vec2 m) const {
    // Sideways rays always, vertical rays when moving vertically, the descent probe when
    // moving down, the slope-change probe when climbing.
    return mover->horizontalRayCount + (m.y != 0 ? mover->verticalRayCount : 0) + (m.y < 0 ? 1 : 0) +
           (mover->collisions.climbingSlope ? 1 : 0);
  }
};

// Steps back and forth, so the body stays where it started; each iteration is two moves.
void run(benchmark::State& state, host::Vec2 feet) {
  World w(static_cast<int>(state.range(0)));
  w.mover->entity().setPosition({feet.x, feet.y + 1.0f, 0});
  const host::Vec2 forth(0.1f, -0.05f), back(-0.1f, -0.05f);
  for (int i = 0; i < 4; ++i) w.mover->Move({0, -0.05f});  // settle
  w.mover->Move(forth);
  const int rays = w.raysPerMove(forth);
  w.mover->Move(back);
  const int raysBack = w.raysPerMove(back);
  for (auto _ : state) {
    w.mover->Move(forth);
    w.mover->Move(back);
    benchmark::DoNotOptimize(w.mover->collisions);
  }
  state.counters["rays_per_move"] = (rays + raysBack) / 2.0;
  state.counters["ns_per_move"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2e-9,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["drift"] = w.mover->entity().position().x - feet.x;
}

/// The closest hit of one segment, the usual Box2D way.
struct Closest : b2RayCastCallback {
  b2Fixture* fixture = nullptr;
  float fraction = 1;
  float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fr) override {
    fixture = f;
    fraction = fr;
    return fr;
  }
};

/// A ray as the host asked Box2D for it: the first 64 units, then (when they met nothing and
/// the ray is longer) the whole ray.
float rawRay(b2World& world, const host::World2D::RayAsked& r) {
  const float total = std::min(r.maxDistance, 1.0e6f);
  const b2Vec2 p1(r.origin.x, r.origin.y);
  float reach = std::min(total, 64.0f);
  Closest cb;
  world.RayCast(&cb, p1, b2Vec2(r.origin.x + r.dir.x * reach, r.origin.y + r.dir.y * reach));
  if (!cb.fixture && total > reach) {
    reach = total;
    world.RayCast(&cb, p1, b2Vec2(r.origin.x + r.dir.x * reach, r.origin.y + r.dir.y * reach));
  }
  return cb.fixture ? cb.fraction * reach : -1;
}

/// A move against the raw Box2D casts of the very rays it casts, interleaved in batches: ns
/// per move pair, ns per pair of the same raw rays, and move / raw.
void moveVersusRaw(benchmark::State& state, host::Vec2 feet) {
  World w(static_cast<int>(state.range(0)));
  w.mover->entity().setPosition({feet.x, feet.y + 1.0f, 0});
  const host::Vec2 forth(0.1f, -0.05f), back(-0.1f, -0.05f);
  for (int i = 0; i < 4; ++i) w.mover->Move({0, -0.05f});  // settle
  auto& physics = w.game.system<host::World2D>();
  std::vector<host::World2D::RayAsked> rays;
  physics.rayLog = &rays;
  w.mover->Move(forth);
  w.mover->Move(back);
  physics.rayLog = nullptr;
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 256;
  double moveNs = 0, rawNs = 0;
  long pairs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      w.mover->Move(forth);
      w.mover->Move(back);
    }
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i)
      for (const auto& r : rays) benchmark::DoNotOptimize(rawRay(physics.world(), r));
    const auto t2 = Clock::now();
    moveNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    rawNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    pairs += kBatch;
  }
  state.counters["rays_per_pair"] = static_cast<double>(rays.size());
  state.counters["move_ns"] = moveNs / static_cast<double>(pairs);
  state.counters["raw_ns"] = rawNs / static_cast<double>(pairs);
  state.counters["ratio"] = moveNs / rawNs;
}

void BM_MoveVersusRawRaysOnFloor(benchmark::State& state) { moveVersusRaw(state, {0, 0}); }
void BM_MoveVersusRawRaysOnSlope(benchmark::State& state) { moveVersusRaw(state, {22, 1.5f}); }
BENCHMARK(BM_MoveVersusRawRaysOnFloor)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveVersusRawRaysOnSlope)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_MoveOnFloor(benchmark::State& state) { run(state, {0, 0}); }
void BM_MoveOnSlope(benchmark::State& state) { run(state, {22, 1.5f}); }
// The argument is the number of colliders in the world.
BENCHMARK(BM_MoveOnFloor)->Arg(100)->Arg(10000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_MoveOnSlope)->Arg(100)->Arg(10000)->Unit(benchmark::kNanosecond);

}  // namespace
