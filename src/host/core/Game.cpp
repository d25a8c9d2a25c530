#include "host/core/Game.h"

#include "host/core/DebugDraw.h"
#include "host/core/Log.h"

#include <algorithm>

namespace host {

namespace {
Game* gCurrent = nullptr;
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Game::Game(Project project) : project_(std::move(project)) {
  time_.fixedStep = project_.physicsStep;
  time_.maxFrameDelta = project_.maxFrameDelta;
  kept_ = std::make_unique<Scene>();
  kept_->name = "(kept)";
  active_ = std::make_unique<Scene>();
  active_->name = "";
  previous_ = gCurrent;
  gCurrent = this;
}

Game::~Game() {
  // Tear down without hooks: the game is going away.
  for (Scene* s : {active_.get(), kept_.get()})
    for (auto& e : s->entities) {
      e->destroyed_ = true;
      e->cutLifeline();
      for (auto& c : e->components_) c->cutLifeline();
    }
  calls_.clear();
  routines_.clear();
  active_.reset();
  kept_.reset();
  systems_.clear();
  if (gCurrent == this) gCurrent = previous_;
}

Game& Game::current() {
  if (!gCurrent) fault("no game is running");
  return *gCurrent;
}
Game* Game::currentOrNull() { return gCurrent; }

// --- lifecycle -------------------------------------------------------------------------

void Game::reportFault(const Component& c, const char* hook, const std::string& what) {
  ++faultCount_;
  Log::error("fault in " + c.typeName() + " (" + hook + ") on entity '" + c.entity().name() + "': " + what);
}

size_t Game::nextTypeSlot() {
  static size_t next = 0;
  return next++;
}

void Game::registerComponent(Component& c) {
  newcomers_.push_back(&c);
  for (int id : c.type().lineage(c)) {
    if (id >= static_cast<int>(byType_.size())) byType_.resize(id + 1);
    byType_[id].push_back(&c);
  }
}

void Game::admitNewcomers() {
  // Outside any tick pass, so nobody is walking components_ while it grows.
  if (newcomers_.empty()) return;
  auto byOrder = [](const Component* a, const Component* b) { return a->type().tickOrder < b->type().tickOrder; };
  const auto oldSize = static_cast<std::ptrdiff_t>(components_.size());
  for (Component* c : newcomers_)
    if (!c->destroyed_) components_.push_back(c);
  newcomers_.clear();
  // Both parts are sorted by tick order and stable, so equal orders keep creation order.
  std::stable_sort(components_.begin() + oldSize, components_.end(), byOrder);
  std::inplace_merge(components_.begin(), components_.begin() + oldSize, components_.end(), byOrder);
}

void Game::componentAdded(Component& c) {
  registerComponent(c);
  if (c.entity().activeInHierarchy()) {
    createComponent(c);
    if (c.enabled_ && c.entity().activeInHierarchy()) enableComponent(c);
  }
}

void Game::createComponent(Component& c) {
  if (c.created_ || c.destroyed_) return;
  c.created_ = true;
  callHook(c, "on-create", [&] { c.onCreate(); });
}

void Game::enableComponent(Component& c) {
  if (c.enabledHookOn_ || c.destroyed_) return;
  c.enabledHookOn_ = true;
  callHook(c, "on-enable", [&] { c.onEnable(); });
  if (!c.started_) startQueue_.push_back(&c);
}

void Game::disableComponent(Component& c) {
  if (!c.enabledHookOn_) return;
  c.enabledHookOn_ = false;
  callHook(c, "on-disable", [&] { c.onDisable(); });
}

void Game::componentEnabledChanged(Component& c) {
  if (c.enabled_) enableComponent(c);
  else disableComponent(c);
}

void Game::entityActivationChanged(Entity& root) {
  const bool on = root.activeInHierarchy();
  // Walk the subtree; children switched off themselves do not change.
  std::vector<Entity*> stack{&root};
  while (!stack.empty()) {
    Entity* e = stack.back();
    stack.pop_back();
    if (e != &root && !e->active_) continue;
    if (e->destroyed_) continue;
    for (size_t i = 0; i < e->components_.size(); ++i) {
      Component& c = *e->components_[i];
      if (c.destroyed_) continue;
      if (on) {
        if (!e->activeInHierarchy()) break;  // a hook switched it off again
        createComponent(c);
        if (c.enabled_ && e->activeInHierarchy()) enableComponent(c);
      } else {
        disableComponent(c);
        stopRoutines(c);
      }
    }
    for (auto it = e->children_.rbegin(); it != e->children_.rend(); ++it) stack.push_back(*it);
  }
}

void Game::bringToLife(const std::vector<Entity*>& entities) {
  for (Entity* e : entities) {
    e->live_ = true;
    for (auto& c : e->components_) registerComponent(*c);
  }
  for (Entity* e : entities) {
    if (e->destroyed_) continue;
    for (size_t i = 0; i < e->components_.size(); ++i) {
      Component& c = *e->components_[i];
      if (!e->activeInHierarchy()) break;
      createComponent(c);
      if (c.enabled_ && e->activeInHierarchy()) enableComponent(c);
    }
  }
}

void Game::transformChanged(Entity& e) {
  for (auto& s : systems_) s->transformChanged(e);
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
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->destroyed_ || !c->started_ || !c->enabled_ || !c->enabledHookOn_) continue;
    if (!(c->type().tickHooks & tickHook)) continue;  // the type leaves this hook empty
    callHook(*c, hook, [&] { fn(*c); });
  }
}

// --- the frame -------------------------------------------------------------------------

void Game::frame(float dt) {
  ++time_.frame;
  time_.unscaledDeltaTime = dt;
  const float delta = std::min(dt, time_.maxFrameDelta) * time_.timeScale;
  time_.time += delta;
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

// --- delayed calls and routines ----------------------------------------------------------

void Game::invoke(Component& c, std::string_view method, float delay) {
  const MethodInfo* m = c.type().findMethod(method);
  if (!m || m->isRoutine) fault(c.typeName() + " has no method '" + std::string(method) + "' to call later");
  calls_.push_back({time_.time + std::max(0.0f, delay), callOrder_++, Ref<Component>(&c), std::string(method)});
}

void Game::cancelInvoke(Component& c, std::string_view method) {
  std::erase_if(calls_, [&](const DelayedCall& d) {
    return d.target.get() == &c && (method.empty() || d.method == method);
  });
}

bool Game::isInvoking(const Component& c, std::string_view method) const {
  for (const auto& d : calls_)
    if (d.target.get() == &c && (method.empty() || d.method == method)) return true;
  return false;
}

void Game::startRoutine(Component& c, Routine routine) {
  if (!routine.valid()) return;
  RunningRoutine r{Ref<Component>(&c), std::move(routine), 0, 0};
  bool ok = callHook(c, "routine", [&] { r.routine.resume(); });
  if (!ok || r.routine.done()) return;
  RoutineWait w = r.routine.wait();
  r.wakeAt = time_.time + (w.kind == RoutineWait::Kind::Seconds ? w.seconds : 0);
  r.wakeFrame = time_.frame;
  routines_.push_back(std::move(r));
}

void Game::stopRoutines(Component& c) {
  for (auto& r : routines_)
    if (r.owner.get() == &c) r.owner.reset();
}

void Game::runDue() {
  // Delayed calls due by now, earliest first; calls scheduled while these run wait for a later frame.
  std::vector<DelayedCall> due;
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
    if (!c || c->destroyed_) continue;
    const MethodInfo* m = c->type().findMethod(d.method);
    if (m && m->call) callHook(*c, "delayed call", [&] { m->call(*c); });
  }

  const size_t count = routines_.size();
  for (size_t i = 0; i < count && i < routines_.size(); ++i) {
    RunningRoutine& r = routines_[i];
    Component* c = r.owner.get();
    if (!c || r.routine.done()) continue;
    RoutineWait w = r.routine.wait();
    bool ready = w.kind == RoutineWait::Kind::Seconds ? (r.wakeAt <= time_.time + kTimeEpsilon && r.wakeFrame < time_.frame)
                                                      : r.wakeFrame < time_.frame;
    if (!ready) continue;
    // Resume through a local, since a routine may start others (growing routines_).
    Routine local = std::move(r.routine);
    bool ok = callHook(*c, "routine", [&] { local.resume(); });
    RunningRoutine& slot = routines_[i];
    if (!ok || local.done()) {
      slot.owner.reset();
      continue;
    }
    RoutineWait nw = local.wait();
    slot.routine = std::move(local);
    slot.wakeAt = time_.time + (nw.kind == RoutineWait::Kind::Seconds ? nw.seconds : 0);
    slot.wakeFrame = time_.frame;
  }
  std::erase_if(routines_, [](const RunningRoutine& r) { return r.owner.empty() || r.routine.done(); });
}

// --- scenes ------------------------------------------------------------------------------

const Json& Game::templateDocument(const std::string& name) {
  if (auto it = templates_.find(name); it != templates_.end()) return it->second;
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
    throw LoadError("template name '" + name + "' is not a plain name");
  auto path = project_.templatePath(name);
  if (!std::filesystem::exists(path)) throw LoadError("no template '" + name + "' (" + path.string() + ")");
  Json doc = readJsonFile(path);
  return templates_.emplace(name, std::move(doc)).first->second;
}

void Game::loadSceneNow(const std::string& name) {
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
    throw LoadError("scene name '" + name + "' is not a plain name");
  // NAME.json under scenes, or a file of another registered format (a tile map under maps).
  auto path = project_.scenePath(name);
  const SceneFormat* format = nullptr;
  std::filesystem::path other;
  for (const SceneFormat& f : sceneFormats()) {
    auto p = project_.assets / f.folder / (name + f.extension);
    if (!std::filesystem::exists(p)) continue;
    if (std::filesystem::exists(path) || format)
      throw LoadError("scene '" + name + "' is both " + (format ? other : path).string() + " and " + p.string() +
                      "; keep one");
    format = &f;
    other = p;
  }
  SceneDocument read;
  if (format) {
    read = format->read(*this, other);
    path = other;
  } else {
    if (!std::filesystem::exists(path)) throw LoadError("no scene '" + name + "' (" + path.string() + ")");
    read.doc = readJsonFile(path);
    read.inputs = {path};
  }
  auto next = std::make_unique<Scene>();
  next->name = name;
  next->buildIndex = project_.buildIndexOf(name);
  next->inputs = read.inputs;
  SceneLoader loader(*this, path.string());
  loader.loadScene(read.doc, *next, read.labels.empty() ? nullptr : &read.labels);
  replaceActiveScene(std::move(next));
}

void Game::loadScene(const std::string& name) { pendingLoad_ = name; }

void Game::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(project_.buildOrder.size()))
    fault("no scene with build index " + std::to_string(buildIndex) + " (the build order has " +
          std::to_string(project_.buildOrder.size()) + ")");
  pendingLoad_ = project_.buildOrder[buildIndex];
}

void Game::applyPendingLoad() {
  if (!pendingLoad_) return;
  std::string name = *pendingLoad_;
  pendingLoad_.reset();
  try {
    loadSceneNow(name);
  } catch (const std::exception& e) {
    // Whatever went wrong in reading it, the game goes on in the scene it has.
    ++faultCount_;
    Log::error(std::string("scene '") + name + "' did not load; staying in '" + active_->name + "': " + e.what());
  }
}

void Game::replaceActiveScene(std::unique_ptr<Scene> next) {
  for (auto& s : systems_) s->sceneUnloading(*this);
  // Unload: every entity of the old scene gets its hooks, then goes.
  unloadingScene_ = true;
  for (auto& e : active_->entities)
    if (!e->parent_ && !e->destroyed_) destroyNow(*e);
  flushDestroys();
  unloadingScene_ = false;
  std::vector<Entity*> fresh;
  for (auto& e : next->entities) fresh.push_back(e.get());
  active_ = std::move(next);
  bringToLife(fresh);
  for (auto& s : systems_) s->sceneLoaded(*this);
}

namespace {
/// The entity and all its descendants, parents before children, siblings in order.
std::vector<Entity*> subtreeOf(Entity& root) {
  std::vector<Entity*> out;
  std::vector<Entity*> stack{&root};
  while (!stack.empty()) {
    Entity* x = stack.back();
    stack.pop_back();
    out.push_back(x);
    const auto& kids = x->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
  return out;
}
}  // namespace

void Game::keepAcrossLoads(Entity& e) {
  if (e.scene_ == kept_.get()) return;
  if (e.parent_) e.setParent(nullptr, true);
  Scene* from = e.scene_;
  for (Entity* x : subtreeOf(e)) {
    auto it = std::find_if(from->entities.begin(), from->entities.end(), [&](auto& p) { return p.get() == x; });
    if (it == from->entities.end()) continue;
    kept_->entities.push_back(std::move(*it));
    from->entities.erase(it);
    x->scene_ = kept_.get();
  }
}

// --- entities ----------------------------------------------------------------------------

Entity& Game::createEntity(const std::string& name) {
  auto e = std::make_unique<Entity>(*this, name);
  Entity& ref = *e;
  e->scene_ = active_.get();
  e->live_ = true;
  active_->entities.push_back(std::move(e));
  return ref;
}

Entity& Game::spawn(const std::string& templateName, Vec3 position, Quat rotation) {
  return spawn(TemplateRef{templateName}, position, rotation);
}

Entity& Game::spawn(const TemplateRef& tmpl, Vec3 position, Quat rotation) {
  Scene staging;
  Entity* root = nullptr;
  try {
    const Json& doc = templateDocument(tmpl.name);
    SceneLoader loader(*this, project_.templatePath(tmpl.name).string());
    root = loader.loadTemplate(doc, staging);
  } catch (const LoadError& e) {
    fault(std::string("cannot spawn template '") + tmpl.name + "': " + e.what());
  }
  root->localPosition_ = position;
  root->localRotation_ = rotation;
  std::vector<Entity*> fresh;
  for (auto& e : staging.entities) {
    e->scene_ = active_.get();
    fresh.push_back(e.get());
    active_->entities.push_back(std::move(e));
  }
  bringToLife(fresh);
  return *root;
}

void Game::destroy(Entity& e, float delay) {
  if (delay > 0) delayedDestroys_.push_back({time_.time + delay, Ref<Entity>(&e), {}});
  else destroyQueue_.push_back(&e);
}

void Game::destroy(Component& c, float delay) {
  if (delay > 0) delayedDestroys_.push_back({time_.time + delay, {}, Ref<Component>(&c)});
  else componentDestroyQueue_.push_back(&c);
}

void Game::destroyNow(Entity& e) {
  if (e.destroyed_) return;
  // Hooks first (children after parents), then mark the whole subtree gone.
  const std::vector<Entity*> subtree = subtreeOf(e);
  for (Entity* x : subtree)
    for (auto& c : x->components_) {
      disableComponent(*c);
      c->destroyed_ = true;
    }
  for (Entity* x : subtree)
    for (auto& c : x->components_)
      if (c->created_) callHook(*c, "on-destroy", [&] { c->onDestroy(); });
  compactNeeded_ = true;
  for (Entity* x : subtree) {
    x->destroyed_ = true;
    x->cutLifeline();
    for (auto& c : x->components_) c->cutLifeline();
  }
  if (e.parent_) std::erase(e.parent_->children_, &e);
}

Entity* Game::findByTag(std::string_view tag) const {
  Entity* found = nullptr;
  forEachEntityUntil([&](Entity& e) {
    if (e.tag_ == tag && e.activeInHierarchy()) found = &e;
    return found != nullptr;
  });
  return found;
}

std::vector<Entity*> Game::findAllByTag(std::string_view tag) const {
  std::vector<Entity*> out;
  forEachEntity([&](Entity& e) {
    if (e.tag_ == tag && e.activeInHierarchy()) out.push_back(&e);
  });
  return out;
}

Entity* Game::findByName(std::string_view name) const {
  Entity* found = nullptr;
  forEachEntityUntil([&](Entity& e) {
    if (e.name_ == name) found = &e;
    return found != nullptr;
  });
  return found;
}

void Game::flushDestroys() {
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    if (it->due <= time_.time + kTimeEpsilon) {
      if (Entity* e = it->entity.get()) destroyQueue_.push_back(e);
      if (Component* c = it->component.get()) componentDestroyQueue_.push_back(c);
      it = delayedDestroys_.erase(it);
    } else if (it->entity.empty() && it->component.empty()) {
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // Hooks run while destroying may ask for more destroys.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto entities = std::move(destroyQueue_);
    destroyQueue_.clear();
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    std::vector<Ref<Entity>> refs(entities.begin(), entities.end());
    for (auto& r : refs)
      if (Entity* e = r.get()) destroyNow(*e);
    std::vector<Ref<Component>> crefs(comps.begin(), comps.end());
    for (auto& r : crefs) {
      Component* c = r.get();
      if (!c || c->destroyed_) continue;
      disableComponent(*c);
      c->destroyed_ = true;
      compactNeeded_ = true;
      if (c->created_) callHook(*c, "on-destroy", [&] { c->onDestroy(); });
      c->cutLifeline();
    }
  }
  if (!compactNeeded_) return;
  compactNeeded_ = false;
  // Free what is gone.
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  std::erase_if(newcomers_, [](Component* c) { return c->destroyed_; });
  for (auto& list : byType_) std::erase_if(list, [](Component* c) { return c->destroyed_; });
  std::erase_if(startQueue_, [](Component* c) { return c->destroyed_; });
  for (Scene* s : {kept_.get(), active_.get()}) {
    for (auto& e : s->entities)
      if (!e->destroyed_)
        std::erase_if(e->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    std::erase_if(s->entities, [](const std::unique_ptr<Entity>& e) { return e->destroyed_; });
  }
}

}  // namespace host
