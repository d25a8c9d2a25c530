#pragma once
// The base of every behaviour. The host calls the virtual hooks below; a component overrides
// those it needs. See docs/host.md for the order in which a frame calls them.

#include <string>
#include <string_view>

#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace host {

class Entity;
class Game;
struct TypeInfo;
class Routine;
class Collider;
class Collider3D;
struct Contact2D;
struct Contact3D;
struct Time;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  Entity& entity() const { return *entity_; }
  Game& game() const;
  const Time& time() const;
  const TypeInfo& type() const { return *type_; }
  /// The registered type name ("Player").
  const std::string& typeName() const;

  bool enabled() const { return enabled_; }
  /// Turning a component off stops its ticks; its trigger and contact hooks still run.
  void setEnabled(bool on);
  /// Enabled, on an entity active in the hierarchy.
  bool activeAndEnabled() const;

  /// A component of type T on the same entity, or nullptr.
  template <class T>
  T* findComponent() const;
  /// A component of type T on the same entity; a Fault when there is none.
  template <class T>
  T& requireComponent() const;

  /// Calls the named method (from this type's method table) after delay seconds of game time.
  void invoke(std::string_view method, float delaySeconds);
  /// Drops the pending delayed calls of this component (all, or those of one method).
  void cancelInvoke();
  void cancelInvoke(std::string_view method);
  bool isInvoking(std::string_view method) const;
  /// Starts a stepped routine: it runs now up to its first wait, then the host resumes it.
  void startRoutine(Routine routine);
  /// Starts the routine registered under this name in the method table.
  void startRoutine(std::string_view name);
  void stopAllRoutines();

  // --- hooks --------------------------------------------------------------------------
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void physicsTick() {}
  virtual void frameTick() {}
  virtual void lateTick() {}
  virtual void onTriggerEnter(Collider& other) {}
  virtual void onTriggerStay(Collider& other) {}
  virtual void onTriggerExit(Collider& other) {}
  virtual void onContactEnter(const Contact2D& contact) {}
  virtual void onContactExit(const Contact2D& contact) {}
  virtual void onTriggerEnter3D(Collider3D& other) {}
  virtual void onTriggerStay3D(Collider3D& other) {}
  virtual void onTriggerExit3D(Collider3D& other) {}
  virtual void onContactEnter3D(const Contact3D& contact) {}
  virtual void onContactExit3D(const Contact3D& contact) {}
  virtual void guiPass() {}
  virtual void debugDrawPass() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class Game;
  friend class Entity;
  friend class SceneLoader;
  Entity* entity_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;        // on-create ran
  bool enabledHookOn_ = false;  // on-enable ran without a matching on-disable
  bool started_ = false;        // on-start ran
  bool destroyed_ = false;      // destroy asked for; removed at the end of the frame
};

}  // namespace host
