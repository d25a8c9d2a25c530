#pragma once
// Entities: a name, a tag, a layer, an active flag, a transform and components.
// The transform holds local position, rotation and scale under an optional parent; world
// values are derived. Re-parenting keeps the world placement.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace host {

class Game;
struct Scene;

/// The id of a registered component type (TypeInfo::id), or -1 for a class never registered.
int registeredTypeId(std::type_index type);
/// True when c's type is the registered type with that id or derives from it.
bool isInstanceOf(const Component& c, int typeId);

enum class Space { Self, World };

class Entity : public Object {
 public:
  Entity(Game& game, std::string name);
  ~Entity() override;

  Game& game() const { return *game_; }
  Scene* scene() const { return scene_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  /// Exact, case-sensitive comparison.
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  /// Switches the entity on or off; its components get on-enable / on-disable (and on-create
  /// the first time the entity becomes active in the hierarchy).
  void setActive(bool on);

  // --- transform ------------------------------------------------------------------------
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }

  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
  /// World scale, ignoring any shear from rotated parents.
  Vec3 lossyScale() const;

  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

  /// Moves by d: along the entity's own axes (turned by its rotation, not scaled) or the world's.
  void translate(Vec3 d, Space space = Space::Self);
  /// Rotates by Euler degrees about the entity's own axes or the world's.
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void rotate(Vec3 axis, float degrees, Space space = Space::Self);

  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

  Entity* parent() const { return parent_; }
  /// Re-parents; keepWorld keeps the world position, rotation and scale.
  void setParent(Entity* parent, bool keepWorld = true);
  const std::vector<Entity*>& children() const { return children_; }
  /// The first direct child with that name, or nullptr.
  Entity* findChild(std::string_view name) const;
  Entity& root();

  /// Bumped each time this entity or an ancestor moves; lets services skip unchanged poses.
  std::uint64_t transformVersion() const { return transformVersion_; }

  // --- components -----------------------------------------------------------------------
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Registered types are matched by their type id; other classes (interfaces a component may
  /// implement) by a cast.
  template <class T>
  T* findComponent() const {
    if (const int id = typeIdOf<T>(); id >= 0) {
      if (!mayHold(id)) return nullptr;
      for (auto& c : components_)
        if (!c->destroyed_ && isInstanceOf(*c, id)) return static_cast<T*>(c.get());
      return nullptr;
    }
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents() const {
    std::vector<T*> out;
    const int id = typeIdOf<T>();
    for (auto& c : components_)
      if (!c->destroyed_) {
        if (id >= 0) {
          if (isInstanceOf(*c, id)) out.push_back(static_cast<T*>(c.get()));
        } else if (auto* t = dynamic_cast<T*>(c.get())) {
          out.push_back(t);
        }
      }
    return out;
  }
  /// c as a T, or nullptr when it is not one (by type id where T is registered).
  template <class T>
  static T* as(Component& c) {
    if (const int id = typeIdOf<T>(); id >= 0) return isInstanceOf(c, id) ? static_cast<T*>(&c) : nullptr;
    return dynamic_cast<T*>(&c);
  }
  /// The type id of T when it is a registered component type, else -1.
  template <class T>
  static int typeIdOf() {
    if constexpr (std::is_base_of_v<Component, T>) {
      static const int id = registeredTypeId(typeid(T));
      return id;
    } else {
      return -1;
    }
  }
  /// Searches this entity, then its descendants depth first.
  template <class T>
  T* findComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = findComponent<T>()) return t;
    for (Entity* ch : children_)
      if (auto* t = ch->findComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* findComponentInParent() const {
    for (const Entity* e = this; e; e = e->parent_)
      if (auto* t = e->findComponent<T>()) return t;
    return nullptr;
  }
  /// Adds a component of type T (and the companions it declares); on-create runs at once when
  /// the entity is active.
  template <class T>
  T& addComponent();
  Component& addComponent(const TypeInfo& type);

 private:
  friend class Game;
  friend class SceneLoader;
  void changed();  // transform changed: bump versions of the subtree, tell the services
  void touched();  // placed by the loaders before it lives: bump versions of the subtree only
  /// Constructs a component of the type (without companions or hooks).
  Component& attach(const TypeInfo& type);
  /// Adds the declared companions that are missing, appending each one it adds to `added`.
  void attachCompanions(std::vector<Component*>& added);

  Game* game_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool destroyed_ = false;
  bool live_ = false;  // brought to life: its components are registered with the game
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  Entity* parent_ = nullptr;
  std::vector<Entity*> children_;
  std::uint64_t transformVersion_ = 0;
  // localToWorld as of transformVersion_ == worldVersion_ (every move of the entity or of an
  // ancestor bumps the version, so a matching one is up to date).
  mutable glm::mat4 world_{1};
  mutable std::uint64_t worldVersion_ = ~std::uint64_t{0};
  std::vector<std::unique_ptr<Component>> components_;
  // A filter of the type ids (with their bases) of the components ever attached: a bit per id
  // modulo 64. A clear bit says no component of that type is here, so most lookups on an
  // entity without the type end at once; a set one only means maybe (components that went
  // keep their bits). Worked out again after an attach, on the next lookup.
  mutable std::uint64_t typeBits_ = 0;
  mutable bool typeBitsStale_ = false;
  void refreshTypeBits() const;
  bool mayHold(int typeId) const {
    if (typeBitsStale_) refreshTypeBits();
    return (typeBits_ >> (static_cast<unsigned>(typeId) & 63u)) & 1u;
  }
};

template <class T>
T* Component::findComponent() const {
  return entity_->findComponent<T>();
}

template <class T>
T& Component::requireComponent() const {
  if (T* t = entity_->findComponent<T>()) return *t;
  fault("entity '" + entity_->name() + "' has no " + demangledName(typeid(T)));
}

}  // namespace host
