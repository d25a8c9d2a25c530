// One rendered frame off-screen: a level-sized crowd of sprites and a screenful of labels.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/render/Camera.h"
#include "host/render/LayoutRect.h"
#include "host/render/Renderer.h"
#include "host/render/Sprite.h"
#include "host/render/TextLabel.h"

namespace {

// Times whole off-screen frames of a game that holds one camera, a grid of sprites and a grid of
// labels. The constructor builds all of it and runs one frame, so work done only on a first frame
// stays out of the timing. The loop then rewrites the labels that are marked as changing and runs
// one frame per iteration. Rows one and two differ only in changing text, rows one and three only
// in sprite count.
struct Scene {
  std::unique_ptr<host::Game> game;
  explicit Scene(int sprites, int labels, bool changingText) {
    game = std::make_unique<host::Game>(host::Project::defaults(SKOKAN_ASSETS_DIR));
    host::RendererOptions o;
    o.width = 960;
    o.height = 540;
    game->addSystem(std::make_unique<host::Renderer>(game->project(), o));
    host::Entity& cam = game->createEntity("Camera");
    cam.setPosition({0, 0, -11});
    cam.addComponent<host::Camera>().fieldOfView = 60;
    for (int i = 0; i < sprites; ++i) {
      host::Entity& e = game->createEntity("Sprite");
      // Rows of 50 from the corner (-10, -6): sprite 123 is column 23, row 2, so it lands at
      // (-0.8, -5.4) with depth 4.
      e.setPosition(
          {static_cast<float>(i % 50) * 0.4f - 10, static_cast<float>(i / 50) * 0.3f - 6, static_cast<float>(i % 7)});
      auto& s = e.addComponent<host::Sprite>();
      s.size = {0.35f, 0.35f};
      s.color = host::Color{(i % 3) / 2.0f, 0.5f, 1.0f - (i % 5) / 4.0f, 1};
      s.order = i % 4;
      e.setEulerAngles({0, 0, static_cast<float>(i % 90)});
    }
    for (int i = 0; i < labels; ++i) {
      host::Entity& e = game->createEntity("Label");
      auto& r = e.addComponent<host::LayoutRect>();
      // Integer division gives the row, so label 49 spans (0.8, 0.9) to (1, 1); 50 labels fill the
      // unit square exactly and more would pass its edge.
      r.anchorMin = {(i % 5) * 0.2f, (i / 5) * 0.1f};
      r.anchorMax = {(i % 5) * 0.2f + 0.2f, (i / 5) * 0.1f + 0.1f};
      auto& l = e.addComponent<host::TextLabel>();
      l.text = "Score " + std::to_string(i);
      l.fontSize = 18;
      // A null entry marks a label whose text stays fixed.
      labelsToChange.push_back(changingText ? &l : nullptr);
    }
    game->frame(1.0f / 60.0f);
  }
  // Borrowed pointers: the entities in the game own the labels.
  std::vector<host::TextLabel*> labelsToChange;
};

void BM_Frame(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
  int n = 0;
  for (auto _ : state) {
    // Counters that change every frame make their label's text anew.
    for (host::TextLabel* l : scene.labelsToChange)
      if (l) l->text = std::to_string(n);
    scene.game->frame(1.0f / 60.0f);
    ++n;
  }
  state.SetItemsProcessed(state.iterations() * (state.range(0) + state.range(1)));
}
BENCHMARK(BM_Frame)
    ->ArgNames({"sprites", "labels", "textChanges"})
    ->Args({2000, 50, 0})
    ->Args({2000, 50, 1})
    ->Args({200, 50, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
