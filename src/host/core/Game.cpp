// The game: making and tearing down, the component lifecycle (create, enable, disable, the
// activation walk) and entities (creating, spawning, keeping across loads, destroying,
// finding). Its other parts:
//   GameFrame.cpp   the frame: the physics ticks, the tick passes in tick order, the start queue
//   GameCalls.cpp   delayed calls and stepped routines
//   GameScenes.cpp  loading and changing scenes, templates

#include "host/core/Game.h"

#include <algorithm>

#include "host/core/Limits.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/core/SceneLoader.h"

namespace host {

Game::Game(Project project) : project_(std::make_unique<Project>(std::move(project))) {
  // Read from project_, because the parameter has already been moved from.
  time_.fixedStep = project_->physicsStep;
  time_.maxFrameDelta = project_->maxFrameDelta;
  // Both scenes are made here, so walks over kept_ and active_ work before any scene is loaded.
  kept_ = std::make_unique<Scene>();
  kept_->name = "(kept)";
  active_ = std::make_unique<Scene>();
  active_->name = "";
}

Game::~Game() {
  // Tear down without hooks: the game is going away.
  for (Scene* s : {active_.get(), kept_.get()})
    for (auto& e : s->entities) {
      // Lifelines are cut in both scenes before anything is freed, so a checked reference read
      // during the teardown comes up empty.
      e->destroyed_ = true;
      e->cutLifeline();
      for (auto& c : e->components_) c->cutLifeline();
    }
  calls_.clear();
  routines_.clear();
  active_.reset();
  kept_.reset();
  // The services go last and so outlive the entities and components freed above.
  systems_.clear();
}

// --- lifecycle -------------------------------------------------------------------------

void Game::reportFault(const Component& c, const char* hook, const std::string& what) {
  ++faultCount_;
  Log::error("fault in " + c.typeName() + " (" + hook + ") on entity '" + c.entity().name() + "': " + what);
}

size_t Game::nextTypeSlot() {
  // One counter serves the whole process, so a type has the same slot in every Game, while the
  // tables indexed by it belong to each game.
  static size_t next = 0;
  return next++;
}

void Game::registerComponent(Component& c) {
  newcomers_.push_back(&c);
  // The component is listed under its own type and its registered bases, which is how
  // componentsOf() on a base finds derived components. An id of 5 grows a shorter table to 6
  // lists.
  for (int id : c.type().lineage(c)) {
    if (id >= static_cast<int>(byType_.size())) byType_.resize(id + 1);
    byType_[id].push_back(&c);
  }
}

void Game::componentAdded(Component& c) {
  registerComponent(c);
  if (c.entity().activeInHierarchy()) {
    createComponent(c);
    // Both conditions are read after on-create, since that hook may have disabled the component or
    // switched its entity off.
    if (c.enabled_ && c.entity().activeInHierarchy()) enableComponent(c);
  }
}

void Game::createComponent(Component& c) {
  if (c.created_ || c.destroyed_) return;
  // Set before the hook runs, so a nested activation cannot run on-create twice. A hook that
  // faults still counts as done, because callHook swallows the exception.
  c.created_ = true;
  callHook(c, "on-create", [&] { c.onCreate(); });
}

void Game::enableComponent(Component& c) {
  if (c.enabledHookOn_ || c.destroyed_) return;
  // This flag pairs the hooks: on-enable does not repeat without an on-disable between, and
  // on-disable runs only after an on-enable.
  c.enabledHookOn_ = true;
  callHook(c, "on-enable", [&] { c.onEnable(); });
  // A component that has started is not queued again when it is re-enabled later.
  if (!c.started_) startQueue_.push_back(&c);
}

void Game::disableComponent(Component& c) {
  if (!c.enabledHookOn_) return;
  c.enabledHookOn_ = false;
  callHook(c, "on-disable", [&] { c.onDisable(); });
}

void Game::componentEnabledChanged(Component& c) {
  if (c.enabled_)
    enableComponent(c);
  else
    disableComponent(c);
}

void Game::entityActivationChanged(Entity& root) {
  const bool on = root.activeInHierarchy();
  // Walk the subtree; children switched off themselves do not change.
  std::vector<Entity*> stack{&root};
  while (!stack.empty()) {
    Entity* e = stack.back();
    stack.pop_back();
    // Skipping here also leaves out everything below the child, since its children are not pushed.
    if (e != &root && !e->active_) continue;
    if (e->destroyed_) continue;
    // Hooks may add components to this entity, so the loop uses an index and reads the size
    // afresh.
    for (size_t i = 0; i < e->components_.size(); ++i) {
      Component& c = *e->components_[i];
      if (c.destroyed_) continue;
      if (on) {
        if (!e->activeInHierarchy()) break;  // a hook switched it off again
        createComponent(c);
        if (c.enabled_ && e->activeInHierarchy()) enableComponent(c);
      } else {
        disableComponent(c);
        // disableComponent alone leaves routines running, so they are stopped separately when the
        // entity goes off.
        stopRoutines(c);
      }
    }
    for (auto it = e->children_.rbegin(); it != e->children_.rend(); ++it) stack.push_back(*it);
  }
}

void Game::bringToLife(const std::vector<Entity*>& entities) {
  for (Entity* e : entities) {
    // All entities are registered before the first hook runs, so an on-create can already find
    // components of entities later in the list by type.
    e->live_ = true;
    for (auto& c : e->components_) registerComponent(*c);
  }
  for (Entity* e : entities) {
    if (e->destroyed_) continue;
    for (size_t i = 0; i < e->components_.size(); ++i) {
      Component& c = *e->components_[i];
      // Checked before each component, because an earlier hook may have switched the entity off.
      // The rest are then created when it is next activated.
      if (!e->activeInHierarchy()) break;
      createComponent(c);
      if (c.enabled_ && e->activeInHierarchy()) enableComponent(c);
    }
  }
}

void Game::transformChanged(Entity& e) {
  for (auto& s : systems_) s->transformChanged(e);
}

// --- entities ----------------------------------------------------------------------------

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
    // Pushed in reverse so that the first child is popped first: a root with children B and C,
    // where B has child D, gives root, B, D, C.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
  return out;
}
}  // namespace

void Game::keepAcrossLoads(Entity& e) {
  if (e.scene_ == kept_.get()) return;
  // Only this subtree moves to the kept scene, so it is first cut loose from a parent that stays
  // behind, keeping its world placement.
  if (e.parent_) e.setParent(nullptr, true);
  Scene* from = e.scene_;
  for (Entity* x : subtreeOf(e)) {
    auto it = std::find_if(from->entities.begin(), from->entities.end(), [&](auto& p) { return p.get() == x; });
    if (it == from->entities.end()) continue;
    // Ownership moves before the slot is erased; erasing first would delete the entity. Its
    // address does not change, so parent and child pointers stay valid.
    kept_->entities.push_back(std::move(*it));
    from->entities.erase(it);
    x->scene_ = kept_.get();
  }
}

Entity& Game::createEntity(const std::string& name) {
  auto e = std::make_unique<Entity>(*this, name);
  Entity& ref = *e;
  e->scene_ = active_.get();
  // With no components yet there is nothing to bring to life, so the entity is live at once and
  // later addComponent calls run their hooks directly.
  e->live_ = true;
  active_->entities.push_back(std::move(e));
  return ref;
}

Entity& Game::spawn(const std::string& templateName, Vec3 position, Quat rotation) {
  return spawn(TemplateRef{templateName}, position, rotation);
}

Entity& Game::spawn(const TemplateRef& tmpl, Vec3 position, Quat rotation) {
  // A template whose on-create spawns itself (or spawns one that spawns it back) would go on
  // for ever: spawns inside the on-create of spawned entities stop at a depth, named in full.
  if (spawnChain_.size() >= static_cast<size_t>(kMaxSpawnDepth)) {
    std::string chain;
    for (const std::string& n : spawnChain_) chain += "'" + n + "' -> ";
    fault("cannot spawn template '" + tmpl.name + "': spawns nest deeper than " + std::to_string(kMaxSpawnDepth) +
          " (" + chain + "'" + tmpl.name + "'), each spawned as the one before it was created");
  }
  if (active_->entities.size() >= kMaxSceneEntities)
    fault("cannot spawn template '" + tmpl.name + "': the scene holds " + std::to_string(active_->entities.size()) +
          " entities, the most a scene may hold");
  // The template is built apart from the active scene, so a load that fails halfway leaves no
  // entities there.
  Scene staging;
  Entity* root = nullptr;
  try {
    const Json& doc = templateDocument(tmpl.name);
    SceneLoader loader(*this, project_->templatePath(tmpl.name).string());
    // The loader gets the room that is left: with a limit of 100 and 98 entities present, it would
    // be 2.
    root = loader.loadTemplate(doc, staging, tmpl.name, kMaxSceneEntities - active_->entities.size());
  } catch (const std::exception& e) {
    fault(std::string("cannot spawn template '") + tmpl.name + "': " + loadFailureText(e));
  }
  root->localPosition_ = position;
  root->localRotation_ = rotation;
  // The fields were written directly, so cached matrices in the subtree must be made stale. The
  // services are not told, as nothing here is live yet.
  root->touched();
  std::vector<Entity*> fresh;
  for (auto& e : staging.entities) {
    // The entities join the active scene before their hooks run, so lookups made in on-create can
    // find them.
    e->scene_ = active_.get();
    fresh.push_back(e.get());
    active_->entities.push_back(std::move(e));
  }
  spawnChain_.push_back(tmpl.name);
  // Takes the name off the chain on every way out, also when an exception leaves bringToLife.
  struct Pop {
    std::vector<std::string>& chain;
    ~Pop() { chain.pop_back(); }
  } pop{spawnChain_};
  bringToLife(fresh);
  return *root;
}

void Game::destroy(Entity& e, float delay) {
  // The target may go before the delay is over, so a checked reference is kept, not a plain
  // pointer. At time 10 a delay of 2.5 falls due at 12.5.
  if (delay > 0)
    delayedDestroys_.push_back({time_.time + delay, Ref<Entity>(&e), {}});
  else
    destroyQueue_.push_back(&e);
}

void Game::destroy(Component& c, float delay) {
  if (delay > 0)
    delayedDestroys_.push_back({time_.time + delay, {}, Ref<Component>(&c)});
  else
    componentDestroyQueue_.push_back(&c);
}

void Game::destroyNow(Entity& e) {
  if (e.destroyed_) return;
  // Hooks first (children after parents), then mark the whole subtree gone.
  const std::vector<Entity*> subtree = subtreeOf(e);
  for (Entity* x : subtree)
    for (auto& c : x->components_) {
      disableComponent(*c);
      // The whole subtree is disabled and marked before the first on-destroy, so component lookups
      // made in those hooks skip what is going.
      c->destroyed_ = true;
    }
  for (Entity* x : subtree)
    for (auto& c : x->components_)
      if (c->created_) callHook(*c, "on-destroy", [&] { c->onDestroy(); });
  compactNeeded_ = true;
  for (Entity* x : subtree) {
    x->destroyed_ = true;
    // Cut only after the last on-destroy hook, so checked references still reach the subtree while
    // the hooks run.
    x->cutLifeline();
    for (auto& c : x->components_) c->cutLifeline();
  }
  // Only the top entity needs unlinking; links inside the subtree go with it. The memory stays
  // until flushDestroys compacts the scenes.
  if (e.parent_) std::erase(e.parent_->children_, &e);
}

Entity* Game::findByTag(std::string_view tag) const {
  Entity* found = nullptr;
  forEachEntityUntil([&](Entity& e) {
    // An inactive match leaves found null, so the walk goes on to later entities with the same
    // tag.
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
    // The tolerance lets an entry fall due when rounding leaves the clock slightly short of its
    // time.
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
    // The queue is taken over whole, so destroys asked for by hooks land in an empty one and are
    // handled on the next round.
    auto entities = std::move(destroyQueue_);
    destroyQueue_.clear();
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    // An entity may be queued twice or go with its parent earlier in the batch; its reference then
    // reads empty and it is skipped.
    std::vector<Ref<Entity>> refs(entities.begin(), entities.end());
    for (auto& r : refs)
      if (Entity* e = r.get()) destroyNow(*e);
    std::vector<Ref<Component>> crefs(comps.begin(), comps.end());
    for (auto& r : crefs) {
      Component* c = r.get();
      // Covers a component queued twice and one that already went with its entity above.
      if (!c || c->destroyed_) continue;
      disableComponent(*c);
      c->destroyed_ = true;
      compactNeeded_ = true;
      if (c->created_) callHook(*c, "on-destroy", [&] { c->onDestroy(); });
      c->cutLifeline();
    }
  }
  if (!compactNeeded_) return;
  // The lists of plain pointers are purged before the scenes free the components, because the test
  // reads destroyed_ from the component itself.
  compactNeeded_ = false;
  // Free what is gone.
  for (auto& list : tickLists_) std::erase_if(list, [](Component* c) { return c->destroyed_; });
  std::erase_if(newcomers_, [](Component* c) { return c->destroyed_; });
  for (auto& list : byType_) std::erase_if(list, [](Component* c) { return c->destroyed_; });
  std::erase_if(startQueue_, [](Component* c) { return c->destroyed_; });
  for (Scene* s : {kept_.get(), active_.get()}) {
    for (auto& e : s->entities)
      if (!e->destroyed_)
        std::erase_if(e->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    // Erasing the owning pointer frees the entity together with its remaining components.
    std::erase_if(s->entities, [](const std::unique_ptr<Entity>& e) { return e->destroyed_; });
  }
}

}  // namespace host
