// Delayed calls (invoke) and stepped routines: kept per game, run after the frame ticks when due.

#include <algorithm>

#include "host/core/Game.h"

namespace host {

// The name is looked up here only to reject one that is unknown or belongs to a routine; the queue
// keeps the text, and runDue looks it up again.
void Game::invoke(Component& c, std::string_view method, float delay) {
  const MethodInfo* m = c.type().findMethod(method);
  if (!m || m->isRoutine) fault(c.typeName() + " has no method '" + std::string(method) + "' to call later");
  // A negative delay counts as zero. The running number settles ties, so calls due at the same
  // moment run in the order they were made.
  calls_.push_back({time_.time + std::max(0.0f, delay), callOrder_++, Ref<Component>(&c), std::string(method)});
}

// An empty method name matches every waiting call of the component; isInvoking reads it the same
// way.
void Game::cancelInvoke(Component& c, std::string_view method) {
  std::erase_if(calls_,
                [&](const DelayedCall& d) { return d.target.get() == &c && (method.empty() || d.method == method); });
}

bool Game::isInvoking(const Component& c, std::string_view method) const {
  for (const auto& d : calls_)
    if (d.target.get() == &c && (method.empty() || d.method == method)) return true;
  return false;
}

// The routine runs up to its first wait inside this call, so one that finishes or fails there is
// never stored.
void Game::startRoutine(Component& c, Routine routine) {
  if (!routine.valid()) return;
  RunningRoutine r{Ref<Component>(&c), std::move(routine), 0, 0};
  bool ok = callHook(c, "routine", [&] { r.routine.resume(); });
  if (!ok || r.routine.done()) return;
  RoutineWait w = r.routine.wait();
  r.wakeAt = time_.time + (w.kind == RoutineWait::Kind::Seconds ? w.seconds : 0);
  // Recording the current frame keeps runDue from resuming the routine again in the frame that
  // started it.
  r.wakeFrame = time_.frame;
  routines_.push_back(std::move(r));
}

// Entries are only disowned, because runDue may be walking the list by index; its closing sweep
// removes them.
void Game::stopRoutines(Component& c) {
  for (auto& r : routines_)
    if (r.owner.get() == &c) r.owner.reset();
}

void Game::runDue() {
  // Delayed calls due by now, earliest first; calls scheduled while these run wait for a later frame.
  std::vector<DelayedCall> due;
  // Due calls move to a list of their own before any runs, so a callback can add to or cancel from
  // calls_ without disturbing the walk.
  std::erase_if(calls_, [&](DelayedCall& d) {
    if (d.target.empty()) return true;  // its component is gone
    if (d.due <= time_.time + kTimeEpsilon) {
      due.push_back(std::move(d));
      return true;
    }
    return false;
  });
  std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& d : due) {
    Component* c = d.target.get();
    // A call that ran earlier in this loop may have destroyed the component.
    if (!c || c->destroyed_) continue;
    const MethodInfo* m = c->type().findMethod(d.method);
    if (m && m->call) callHook(*c, "delayed call", [&] { m->call(*c); });
  }

  // The count is taken up front, so routines started during the pass are first looked at next
  // frame.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count && i < routines_.size(); ++i) {
    RunningRoutine& r = routines_[i];
    Component* c = r.owner.get();
    if (!c || r.routine.done()) continue;
    RoutineWait w = r.routine.wait();
    bool ready = w.kind == RoutineWait::Kind::Seconds
                     ? (r.wakeAt <= time_.time + kTimeEpsilon && r.wakeFrame < time_.frame)
                     : r.wakeFrame < time_.frame;
    if (!ready) continue;
    // Resume through a local, since a routine may start others (growing routines_).
    Routine local = std::move(r.routine);
    bool ok = callHook(*c, "routine", [&] { local.resume(); });
    // The slot is fetched again by index, since growth of routines_ during the resume leaves r
    // dangling.
    RunningRoutine& slot = routines_[i];
    if (!ok || local.done()) {
      slot.owner.reset();
      continue;
    }
    RoutineWait nw = local.wait();
    slot.routine = std::move(local);
    // The next wait counts from now, not from the old wake time: with 0.1 s frames from 0,
    // repeated 0.25 s waits wake at 0.3, then 0.6.
    slot.wakeAt = time_.time + (nw.kind == RoutineWait::Kind::Seconds ? nw.seconds : 0);
    slot.wakeFrame = time_.frame;
  }
  std::erase_if(routines_, [](const RunningRoutine& r) { return r.owner.empty() || r.routine.done(); });
}

}  // namespace host
