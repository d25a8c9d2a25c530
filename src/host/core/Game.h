#pragma once
// The running game: scenes, entities, the services, the clock and the frame loop.
//
// One frame (Game::frame):
//   1. services' beginFrame (input)
//   2. zero or more physics ticks at the fixed step, each: components' physicsTick, then the
//      services' physicsStep (the physics world steps and calls trigger and contact hooks)
//   3. components' frameTick
//   4. delayed calls and stepped routines that are due
//   5. components' lateTick
//   6. the GUI pass (guiPass, between the services' beginGui and endGui), debug drawing
//   7. services' endFrame (drawing, sound)
//   8. destroys asked for during the frame, then the scene load asked for, if any
// Components get on-start before their first tick. Within each tick hook, components run by
// their type's tick order (TickOrder: input, carriers, the rest, cameras), then in the order
// they were created. Every hook call is guarded: a Fault or any other exception is logged with
// component, entity and hook, and the frame goes on.
//
// Lookups by type (findFirst, require, count, findAll, componentsOf) answer from per-type lists
// kept as components are created and destroyed, never from a walk over every entity. Single
// objects of the game (the run counters, the sound bank ...) are the game's services
// (setService / findService / service): two games in one process never share them.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Entity.h"
#include "host/core/Registry.h"
#include "host/core/Routine.h"
#include "host/core/Scene.h"
#include "host/core/System.h"
#include "host/core/Time.h"

namespace host {

struct Project;

class Game {
 public:
  explicit Game(Project project);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  /// The project the game was made with (include host/core/Project.h to read it).
  const Project& project() const { return *project_; }
  const Time& time() const { return time_; }
  /// Scales game time: 0 pauses, 1 is real time. Kept within 0..kMaxTimeScale (NaN pauses), so a
  /// frame never asks for an endless run of physics ticks.
  void setTimeScale(float scale) {
    time_.timeScale = scale >= 0 ? (scale < kMaxTimeScale ? scale : kMaxTimeScale) : 0.0f;
  }
  static constexpr float kMaxTimeScale = 100.0f;

  // --- services ---------------------------------------------------------------------------
  template <class S>
  S& addSystem(std::unique_ptr<S> system) {
    S& ref = *system;
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class S>
  S* findSystem() const {
    const size_t slot = typeSlot<S>();
    if (slot < systemCache_.size() && systemCache_[slot]) return static_cast<S*>(systemCache_[slot]);
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) {
        if (slot >= systemCache_.size()) systemCache_.resize(slot + 1, nullptr);
        systemCache_[slot] = t;
        return t;
      }
    return nullptr;
  }
  /// The service of type S; a Fault when the game has none.
  template <class S>
  S& system() const {
    if (S* s = findSystem<S>()) return *s;
    fault("the game has no " + demangledName(typeid(S)) + " service");
  }

  /// Makes c the game's one T (a checked reference: it reads empty once c is destroyed).
  /// nullptr clears it.
  template <class T>
  void setService(T* c) {
    const size_t slot = typeSlot<T>();
    if (slot >= services_.size()) services_.resize(slot + 1);
    services_[slot] = Ref<Object>(static_cast<Object*>(c));
  }
  /// The game's one T, or nullptr when none is set or it is gone.
  template <class T>
  T* findService() const {
    const size_t slot = typeSlot<T>();
    if (slot >= services_.size()) return nullptr;
    return static_cast<T*>(services_[slot].get());
  }
  /// The game's one T; a Fault when there is none.
  template <class T>
  T& service() const {
    if (T* t = findService<T>()) return *t;
    fault("the game has no " + demangledName(typeid(T)));
  }

  // --- scenes -----------------------------------------------------------------------------
  /// Loads a scene now (at start-up or from tests); LoadError leaves the current scene as it is.
  void loadSceneNow(const std::string& name);
  /// Loads a scene by name after the current frame. A scene that fails to load is reported
  /// and the current one goes on.
  void loadScene(const std::string& name);
  /// Loads the scene with this build index after the current frame; an index outside the
  /// build order is reported and nothing loads.
  void loadScene(int buildIndex);
  const std::string& activeSceneName() const { return active_->name; }
  int activeSceneBuildIndex() const { return active_->buildIndex; }
  Scene& activeScene() { return *active_; }
  /// Keeps an entity (and its children) alive across scene loads.
  void keepAcrossLoads(Entity& e);
  bool sceneLoadPending() const { return pendingLoad_.has_value(); }
  /// True while a scene load is destroying the old scene's entities (their on-destroy hooks
  /// can tell a scene ending from a destroy asked for in play).
  bool unloadingScene() const { return unloadingScene_; }

  // --- entities ---------------------------------------------------------------------------
  /// A new empty entity in the active scene.
  Entity& createEntity(const std::string& name);
  /// A copy of a template at a world position and rotation; on-create runs at once.
  /// A template that does not load is a Fault, and so is a spawn nested kMaxSpawnDepth deep in
  /// the on-create of spawned entities or one that would take the scene past kMaxSceneEntities
  /// (host/core/Limits.h).
  Entity& spawn(const TemplateRef& tmpl, Vec3 position, Quat rotation = Quat(1, 0, 0, 0));
  Entity& spawn(const std::string& templateName, Vec3 position, Quat rotation = Quat(1, 0, 0, 0));
  /// Destroys at the end of this frame, or after delay seconds (then at the end of that frame).
  void destroy(Entity& e, float delay = 0);
  void destroy(Component& c, float delay = 0);

  /// Loops over every entity of the loaded scenes (kept ones first), active or not.
  template <class F>
  void forEachEntity(F&& f) const {
    for (Scene* s : {kept_.get(), active_.get()})
      for (auto& e : s->entities)
        if (!e->destroyed_) f(*e);
  }
  /// The first entity active in the hierarchy with this tag, or nullptr.
  Entity* findByTag(std::string_view tag) const;
  std::vector<Entity*> findAllByTag(std::string_view tag) const;
  /// The first entity (active or not) with this name, or nullptr.
  Entity* findByName(std::string_view name) const;
  /// Every live component of type T (or derived from it), active or not, in creation order.
  /// The list changes as components come and go: copy it before spawning or destroying.
  template <class T>
  const std::vector<Component*>& componentsOf() const {
    static const std::vector<Component*> none;
    const TypeInfo* info = indexedType<T>();
    if (!info || info->id >= static_cast<int>(byType_.size())) return none;
    return byType_[info->id];
  }
  /// The first component of type T on an entity active in the hierarchy, kept ones included.
  template <class T>
  T* findFirst() const {
    if (!indexedType<T>()) return findFirstByScan<T>();
    for (Component* c : componentsOf<T>())
      if (!c->destroyed_ && c->entity().activeInHierarchy()) return static_cast<T*>(c);
    return nullptr;
  }
  /// Like findFirst, but a Fault when there is none.
  template <class T>
  T& require() const {
    if (T* t = findFirst<T>()) return *t;
    fault("no active " + demangledName(typeid(T)) + " in the loaded scenes");
  }
  /// How many components of type T are on entities active in the hierarchy.
  template <class T>
  int count() const {
    if (!indexedType<T>()) return static_cast<int>(findAllByScan<T>().size());
    int n = 0;
    for (Component* c : componentsOf<T>())
      if (!c->destroyed_ && c->entity().activeInHierarchy()) ++n;
    return n;
  }
  template <class T>
  std::vector<T*> findAll() const {
    if (!indexedType<T>()) return findAllByScan<T>();
    std::vector<T*> out;
    for (Component* c : componentsOf<T>())
      if (!c->destroyed_ && c->entity().activeInHierarchy()) out.push_back(static_cast<T*>(c));
    return out;
  }

  // --- the frame --------------------------------------------------------------------------
  /// Runs one frame that covers dt seconds.
  void frame(float dt);
  void runFrames(int count, float dt);
  /// True when some component would run in the tick hook (a TickHook bit) now: a service
  /// can leave out what only serves that hook (the GUI frame when nothing draws GUI).
  bool hookInUse(unsigned tickHook) const;
  /// Asks the application to quit after this frame.
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  /// Calls fn as the hook `hook` of c, logging any fault. Returns false when it faulted.
  template <class F>
  bool callHook(Component& c, const char* hook, F&& fn) {
    try {
      fn();
      return true;
    } catch (const std::exception& e) {
      reportFault(c, hook, e.what());
    } catch (...) {
      reportFault(c, hook, "unknown exception");
    }
    return false;
  }
  /// Calls the hook on every component of e that should hear trigger and contact hooks
  /// (enabled or not) while e is active in the hierarchy.
  template <class F>
  void callOnEntity(Entity& e, const char* hook, F&& fn) {
    if (!e.activeInHierarchy() || e.destroyed_) return;
    for (size_t i = 0; i < e.components_.size(); ++i) {
      Component* c = e.components_[i].get();
      if (c->destroyed_ || !c->created_) continue;
      callHook(*c, hook, [&] { fn(*c); });
      if (!e.activeInHierarchy()) return;
    }
  }
  void reportFault(const Component& c, const char* hook, const std::string& what);
  int faultCount() const { return faultCount_; }

  // --- delayed calls and routines (used through Component) ---------------------------------
  void invoke(Component& c, std::string_view method, float delay);
  void cancelInvoke(Component& c, std::string_view method);  // "" for all
  bool isInvoking(const Component& c, std::string_view method) const;
  void startRoutine(Component& c, Routine routine);
  void stopRoutines(Component& c);
  size_t pendingCalls() const { return calls_.size(); }

  /// Parsed template documents, loaded on first use; LoadError when missing or damaged.
  const Json& templateDocument(const std::string& name);
  /// Drops the parsed templates, so the next use reads them again (after they changed on disk).
  void forgetTemplates();

  // --- used by Entity and the loader ----------------------------------------------------
  void entityActivationChanged(Entity& e);
  void componentEnabledChanged(Component& c);
  void registerComponent(Component& c);
  /// A component added to a live entity: registered, and created and enabled when active.
  void componentAdded(Component& c);
  void transformChanged(Entity& e);
  /// Runs on-create (and on-enable) for every entity of a freshly built tree that is active.
  void bringToLife(const std::vector<Entity*>& entities);

 private:
  /// A small dense number per C++ type, for the service and system tables.
  static size_t nextTypeSlot();
  template <class T>
  static size_t typeSlot() {
    static const size_t slot = nextTypeSlot();
    return slot;
  }
  /// The registered type of T when it is a registered component type, else nullptr (plain C++
  /// bases are then found by a walk, as a fallback).
  template <class T>
  static const TypeInfo* indexedType() {
    if constexpr (std::is_base_of_v<Component, T>) {
      static const TypeInfo* info = Registry::findOf(typeid(T));
      return info;
    } else {
      return nullptr;
    }
  }
  template <class T>
  T* findFirstByScan() const {
    T* found = nullptr;
    forEachEntityUntil([&](Entity& e) {
      if (!e.activeInHierarchy()) return false;
      found = e.findComponent<T>();
      return found != nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> findAllByScan() const {
    std::vector<T*> out;
    forEachEntity([&](Entity& e) {
      if (e.activeInHierarchy())
        for (T* t : e.findComponents<T>()) out.push_back(t);
    });
    return out;
  }
  /// Puts components registered since the last tick pass into the tick list, by tick order.
  void admitNewcomers();
  template <class F>
  void forEachEntityUntil(F&& f) const {
    for (Scene* s : {kept_.get(), active_.get()})
      for (auto& e : s->entities)
        if (!e->destroyed_ && f(*e)) return;
  }
  void runStarts();
  template <class F>
  void tickAll(const char* hook, unsigned tickHook, F&& fn);
  static bool ticks(const Component& c) { return !c.destroyed_ && c.started_ && c.enabled_ && c.enabledHookOn_; }
  void runDue();
  void flushDestroys();
  void applyPendingLoad();
  void destroyNow(Entity& e);
  void createComponent(Component& c);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void replaceActiveScene(std::unique_ptr<Scene> next);

  struct DelayedCall {
    double due;
    std::uint64_t order;
    Ref<Component> target;
    std::string method;
  };
  struct RunningRoutine {
    Ref<Component> owner;
    Routine routine;
    double wakeAt = 0;
    std::uint64_t wakeFrame = 0;
  };
  struct DelayedDestroy {
    double due;
    Ref<Entity> entity;
    Ref<Component> component;
  };

  std::unique_ptr<Project> project_;  // held apart, so this header needs no JSON library
  Time time_;
  double accumulator_ = 0;
  std::vector<std::unique_ptr<System>> systems_;
  std::unique_ptr<Scene> kept_;
  std::unique_ptr<Scene> active_;
  std::optional<std::string> pendingLoad_;
  /// Per tick hook (bit index of TickHook): the live components whose type fills that hook, by
  /// tick order, then creation order. A pass visits only its own list.
  std::array<std::vector<Component*>, kTickHooks> tickLists_;
  std::vector<Component*> newcomers_;            // registered, not yet in the tick lists
  std::vector<std::vector<Component*>> byType_;  // by type id: live components of that type
  std::vector<Ref<Object>> services_;            // by type slot
  mutable std::vector<System*> systemCache_;     // by type slot
  std::vector<Component*> startQueue_;
  std::vector<DelayedCall> calls_;
  std::vector<RunningRoutine> routines_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Entity*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::map<std::string, std::unique_ptr<Json>, std::less<>> templates_;
  std::vector<std::string> spawnChain_;  // templates being brought to life by spawns, outermost first
  std::uint64_t callOrder_ = 0;
  int faultCount_ = 0;
  bool quitRequested_ = false;
  bool unloadingScene_ = false;
  bool compactNeeded_ = false;
};

}  // namespace host
