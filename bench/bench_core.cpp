// One frame of a scene with many entities, each with a component that has a frame tick.
#include <benchmark/benchmark.h>

#include "host/core/Game.h"
#include "host/core/Project.h"

namespace {

class Spinner : public host::Component {
 public:
  float angle = 0;
  float speed = 90;
  // At the default speed a 1/60 s frame adds 90 / 60 = 1.5 to the angle, which is never wrapped.
  void frameTick() override { angle += speed * time().deltaTime; }
  static void describe(host::TypeBuilder<Spinner>& t) { t.field("speed", &Spinner::speed); }
};
HOST_COMPONENT(Spinner);

void BM_FrameWithTickingEntities(benchmark::State& state) {
  host::Game game(host::Project::defaults());
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) game.createEntity("e").addComponent<Spinner>();
  // One untimed frame first, so any work done only on a first frame stays out of the measurement.
  game.frame(1.0f / 60.0f);
  for (auto _ : state) game.frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * n);
  // The rate is n times iterations over elapsed time, and inverting it gives time per entity: a 20
  // us frame with 1000 entities comes to 20 ns.
  state.counters["ns_per_entity"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithTickingEntities)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
