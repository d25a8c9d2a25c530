#pragma once
// The generic single-instance base: Singleton<T>::Instance(game) finds the game's one T, or
// creates it on an entity of its own that is kept across scene loads, and says in the host log
// what it did ("[Singleton] " lines). The instance belongs to one game (a service of the game);
// the lock is one per type, shared by every game of the process.
//
// Once the instance is destroyed while the game is running (not by a scene load), the type
// counts as gone for the rest of that game: Instance warns and returns nullptr. An instance
// that ends with the scene that held it only clears the way for the next one, so pickups in
// later scenes still count.

#include <mutex>
#include <string>

#include "host/core/Component.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"

template <class T>
class Singleton : public host::Component {
 public:
  /// The game's single T, found or created on first use; nullptr once it has been destroyed.
  static T* Instance(host::Game& game) {
    const std::string type = host::Registry::of<T>().name;
    if (applicationIsQuitting(game)) {
      host::Log::warning("[Singleton] Instance '" + type +
                         "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    // Recursive, and the new instance is registered before its hooks run: an on-create hook
    // that asks for the instance gets it instead of waiting on the lock or making another.
    std::lock_guard<std::recursive_mutex> hold(_lock);
    if (T* known = game.findService<T>()) return known;
    T* found = game.findFirst<T>();
    if (game.count<T>() > 1) {
      host::Log::error(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the "
          "scene might fix it.");
      game.setService<T>(found);
      return found;
    }
    if (!found) {
      host::Entity& e = game.createEntity(type + " (Singleton)");
      e.setActive(false);  // its hooks wait until it is registered
      T& made = e.addComponent<T>();
      game.setService<T>(&made);
      game.keepAcrossLoads(e);
      host::Log::info("[Singleton] An instance of " + type + " is needed in the scene, so '" + e.name() +
                      " (host::Entity)' was created with keepAcrossLoads.");
      e.setActive(true);
      return game.findService<T>();
    }
    game.setService<T>(found);
    host::Log::info("[Singleton] Using instance already created: " + found->entity().name());
    return found;
  }

  void onDestroy() override {
    host::Game& g = game();
    if (g.findService<T>() != static_cast<T*>(this)) return;  // a stray second one going changes nothing
    g.setService<T>(nullptr);
    if (!g.unloadingScene()) g.template setService<QuitMark>(&quitMark);
  }

 private:
  // Marks a game whose instance was destroyed; the flag lives in the game's own services.
  struct QuitMark : host::Object {};
  static inline QuitMark quitMark;
  static bool applicationIsQuitting(const host::Game& game) { return game.findService<QuitMark>() != nullptr; }

  static inline std::recursive_mutex _lock;
};
