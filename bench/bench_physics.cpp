// 2D physics: ray casts through the host next to raw Box2D ray casts on the same world, and one
// physics tick of a busy scene.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "host/core/Game.h"
#include "host/physics/Body2D.h"
#include "host/physics/Collider.h"
#include "host/physics/World2D.h"

namespace {

using host::Vec2;

struct Ray {
  Vec2 origin, dir;
};

constexpr float kRayLength = 8.0f;   // a long mover ray; most rays of a tick are much shorter
constexpr float kShortRay = 0.125f;  // a mover's usual ray: its skin and a frame's step

/// A world of n static boxes of mixed sizes on a square field (about 4 boxes per 10 x 10
/// units), on layers 0 to 3, with rays in random directions from random points.
struct RayWorld {
  std::unique_ptr<host::Game> game;
  host::World2D* physics = nullptr;
  std::vector<Ray> rays;

  explicit RayWorld(int n) {
    game = std::make_unique<host::Game>(host::Project::defaults());
    physics = &game->addSystem(std::make_unique<host::World2D>());
    std::mt19937 rng(12345);
    const float side = 5.0f * std::sqrt(float(n));
    std::uniform_real_distribution<float> pos(-side / 2, side / 2), size(0.3f, 3.0f), ang(0, 360);
    for (int i = 0; i < n; ++i) {
      host::Entity& e = game->createEntity("box");
      e.setPosition({pos(rng), pos(rng), 0});
      e.setEulerAngles({0, 0, (i % 4 == 0) ? ang(rng) : 0});
      e.setLayer(i % 4);
      e.setLocalScale({size(rng), size(rng), 1});
      e.addComponent<host::BoxCollider>();
    }
    for (int i = 0; i < 4096; ++i) {
      float a = ang(rng) * host::kDeg2Rad;
      rays.push_back({{pos(rng), pos(rng)}, {std::cos(a), std::sin(a)}});
    }
    physics->flush();
  }
};

RayWorld& worldOf(int n) {
  static std::map<int, std::unique_ptr<RayWorld>> worlds;
  auto& w = worlds[n];
  if (!w) w = std::make_unique<RayWorld>(n);
  return *w;
}

/// The closest hit, the usual Box2D way.
struct Closest : b2RayCastCallback {
  b2Fixture* fixture = nullptr;
  float fraction = 1;
  b2Vec2 normal{0, 0};
  float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2& n, float fr) override {
    fixture = f;
    fraction = fr;
    normal = n;
    return fr;
  }
};

float rawCast(b2World& world, const Ray& r, float length = kRayLength) {
  Closest cb;
  b2Vec2 p1(r.origin.x, r.origin.y);
  b2Vec2 p2(r.origin.x + r.dir.x * length, r.origin.y + r.dir.y * length);
  world.RayCast(&cb, p1, p2);
  return cb.fixture ? cb.fraction * length : -1;
}

float hostCast(host::World2D& p, const Ray& r, host::LayerMask mask, float length = kRayLength) {
  host::RayHit h = p.raycast(r.origin, r.dir, length, mask);
  return h ? h.distance : -1;
}

void BM_RaycastRawBox2D(benchmark::State& state) {
  RayWorld& w = worldOf(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(rawCast(w.physics->world(), w.rays[i++ & 4095]));
  state.SetItemsProcessed(state.iterations());
}

void BM_RaycastHost(benchmark::State& state) {
  RayWorld& w = worldOf(static_cast<int>(state.range(0)));
  w.physics->raysStartInColliders = state.range(1) != 0;
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(hostCast(*w.physics, w.rays[i++ & 4095], host::LayerMask::all()));
  state.SetItemsProcessed(state.iterations());
  w.physics->raysStartInColliders = true;
}

/// Both casts interleaved in batches within one benchmark, so the ratio is measured under the
/// same conditions; counters: ns per raw cast, ns per host cast, host / raw. The third
/// argument: 1 for long rays (8 units), 0 for short ones (1/8 unit, a mover's usual ray).
void BM_RaycastOverhead(benchmark::State& state) {
  RayWorld& w = worldOf(static_cast<int>(state.range(0)));
  w.physics->raysStartInColliders = state.range(1) != 0;
  const float length = state.range(2) != 0 ? kRayLength : kShortRay;
  using Clock = std::chrono::steady_clock;
  double rawNs = 0, hostNs = 0;
  long casts = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (const Ray& r : w.rays) benchmark::DoNotOptimize(rawCast(w.physics->world(), r, length));
    auto t1 = Clock::now();
    for (const Ray& r : w.rays) benchmark::DoNotOptimize(hostCast(*w.physics, r, host::LayerMask::all(), length));
    auto t2 = Clock::now();
    rawNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    hostNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    casts += static_cast<long>(w.rays.size());
  }
  state.counters["raw_ns"] = rawNs / double(casts);
  state.counters["host_ns"] = hostNs / double(casts);
  state.counters["ratio"] = hostNs / rawNs;
  w.physics->raysStartInColliders = true;
}

BENCHMARK(BM_RaycastRawBox2D)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_RaycastHost)->ArgsProduct({{1000, 10000, 100000}, {0, 1}})->ArgNames({"colliders", "startInside"});
BENCHMARK(BM_RaycastOverhead)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}, {1, 0}})
    ->ArgNames({"colliders", "startInside", "long"})
    ->Unit(benchmark::kMicrosecond);

/// The mover's pattern: a kinematic body moved by code, then a ray cast (which first pushes
/// the move to the world), in a world of 10,000 colliders.
void BM_RaycastAfterMove(benchmark::State& state) {
  RayWorld& w = worldOf(10000);
  host::Entity& mover = w.game->createEntity("mover");
  mover.setActive(false);
  mover.addComponent<host::BoxCollider>();
  mover.addComponent<host::Body2D>().bodyType = host::BodyType::Kinematic;
  mover.setActive(true);
  mover.setLayer(5);
  size_t i = 0;
  for (auto _ : state) {
    const Ray& r = w.rays[i & 4095];
    mover.setPosition({0.05f * float(i++ & 63), 0, 0});  // steps of a walk, back and forth
    benchmark::DoNotOptimize(hostCast(*w.physics, r, host::LayerMask{0xFu}));
  }
  state.SetItemsProcessed(state.iterations());
  w.game->destroy(mover);
  w.game->frame(0);
}
BENCHMARK(BM_RaycastAfterMove);

/// One physics tick: 1,000 dynamic boxes tumbling onto a floor and through 100 triggers.
/// Argument 0: the whole frame of one tick through the host; 1: Box2D's step alone on the
/// same world, for comparison.
void BM_PhysicsTick(benchmark::State& state) {
  host::Game game(host::Project::defaults());
  auto& physics = game.addSystem(std::make_unique<host::World2D>());
  physics.world().SetAllowSleeping(false);  // keep the load steady
  auto make = [&](Vec2 p, Vec2 size, bool trigger, bool dynamic) {
    host::Entity& e = game.createEntity("e");
    e.setActive(false);
    e.setPosition({p.x, p.y, 0});
    auto& c = e.addComponent<host::BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    if (dynamic) e.addComponent<host::Body2D>();
    e.setActive(true);
  };
  make({0, -1}, {200, 2}, false, false);
  make({-100, 50}, {2, 100}, false, false);
  make({100, 50}, {2, 100}, false, false);
  for (int i = 0; i < 100; ++i) make({-95.0f + 1.9f * float(i), 4.0f + float(i % 5) * 3.0f}, {1.5f, 1.5f}, true, false);
  for (int i = 0; i < 1000; ++i)
    make({-90.0f + 1.8f * float(i % 100), 2.0f + 1.6f * float(i / 100)}, {1, 1}, false, true);
  const float step = game.time().fixedStep;
  game.runFrames(60, step);  // let the pile form
  if (state.range(0) == 0)
    for (auto _ : state) game.frame(step);
  else
    for (auto _ : state) physics.world().Step(step, physics.velocityIterations, physics.positionIterations);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsTick)->Arg(0)->Arg(1)->ArgName("box2dStepOnly")->Unit(benchmark::kMicrosecond);

}  // namespace
