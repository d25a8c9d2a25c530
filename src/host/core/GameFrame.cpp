// The frame (docs/host.md): input, the physics ticks at the fixed step, the frame and late
// ticks, due calls and routines, the GUI pass, drawing; then destroys and the scene load asked
// for. Each pass walks, in tick order, the components whose type fills its hook.

#include <algorithm>
#include <bit>

#include "host/core/DebugDraw.h"
#include "host/core/Game.h"

namespace host {

void Game::admitNewcomers() {
  // Outside any tick pass, so nobody is walking a tick list while it grows.
  if (newcomers_.empty()) return;
  auto byOrder = [](const Component* a, const Component* b) { return a->type().tickOrder < b->type().tickOrder; };
  for (int k = 0; k < kTickHooks; ++k) {
    std::vector<Component*>& list = tickLists_[k];
    const auto oldSize = static_cast<std::ptrdiff_t>(list.size());
    for (Component* c : newcomers_)
      if (!c->destroyed_ && (c->type().tickHooks & (1u << k))) list.push_back(c);
    if (static_cast<std::ptrdiff_t>(list.size()) == oldSize) continue;
    // Both parts are sorted by tick order and stable, so equal orders keep creation order.
    std::stable_sort(list.begin() + oldSize, list.end(), byOrder);
    std::inplace_merge(list.begin(), list.begin() + oldSize, list.end(), byOrder);
  }
  newcomers_.clear();
}

namespace {
int hookIndex(unsigned tickHook) { return std::countr_zero(tickHook); }
}  // namespace

bool Game::hookInUse(unsigned tickHook) const {
  for (const Component* c : tickLists_[hookIndex(tickHook)])
    if (ticks(*c)) return true;
  // Newcomers join the lists at the next pass; they tick once started.
  for (const Component* c : newcomers_)
    if ((c->type().tickHooks & tickHook) && ticks(*c)) return true;
  return false;
}

void Game::runStarts() {
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (c->destroyed_ || c->started_ || !c->enabledHookOn_) continue;
    c->started_ = true;
    callHook(*c, "on-start", [&] { c->onStart(); });
  }
  startQueue_.clear();
}

template <class F>
void Game::tickAll(const char* hook, unsigned tickHook, F&& fn) {
  admitNewcomers();
  // Spawns during the pass wait among the newcomers and destroys wait for the frame's end, so
  // the list stays as it is while it is walked.
  const std::vector<Component*>& list = tickLists_[hookIndex(tickHook)];
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!ticks(*c)) continue;
    callHook(*c, hook, [&] { fn(*c); });
  }
}

void Game::frame(float dt) {
  ++time_.frame;
  time_.unscaledDeltaTime = dt;
  const float delta = std::min(dt, time_.maxFrameDelta) * time_.timeScale;
  // Game time as the start of the current run of equal frame times plus their count times that
  // time: one rounding, however long the game has run, so a wait of n frames takes n frames late
  // in a day of play as at its start (a sum of a million deltas would drift).
  if (delta != runDelta_) {
    runStart_ = time_.time;
    runDelta_ = delta;
    runFrames_ = 0;
  }
  ++runFrames_;
  time_.time = runStart_ + static_cast<double>(runFrames_) * static_cast<double>(delta);
  time_.deltaTime = delta;

  for (auto& s : systems_) s->beginFrame(*this);
  runStarts();

  const float step = time_.fixedStep;
  accumulator_ += delta;
  time_.inPhysicsTick = true;
  while (step > 0 && accumulator_ + kTimeEpsilon >= step) {
    accumulator_ -= step;
    time_.deltaTime = step;
    runStarts();
    tickAll("physics tick", TickHook::Physics, [](Component& c) { c.physicsTick(); });
    for (auto& s : systems_) s->physicsStep(*this, step);
  }
  if (accumulator_ < 0) accumulator_ = 0;
  time_.inPhysicsTick = false;
  time_.deltaTime = delta;

  runStarts();
  tickAll("frame tick", TickHook::Frame, [](Component& c) { c.frameTick(); });
  runDue();
  runStarts();
  tickAll("late tick", TickHook::Late, [](Component& c) { c.lateTick(); });

  for (auto& s : systems_) s->beginGui(*this);
  tickAll("GUI pass", TickHook::Gui, [](Component& c) { c.guiPass(); });
  for (auto& s : systems_) s->endGui(*this);
  if (DebugDraw::enabled()) tickAll("debug-draw pass", TickHook::DebugDraw, [](Component& c) { c.debugDrawPass(); });
  for (auto& s : systems_) s->endFrame(*this);

  flushDestroys();
  applyPendingLoad();
}

void Game::runFrames(int count, float dt) {
  for (int i = 0; i < count; ++i) frame(dt);
}

}  // namespace host
