/*
 * Keeps an entity's place in the tree, its local transform and its components, and passes on to
 * Game what services and hooks need to hear. The transform setters end in changed(), which bumps
 * the versions that localToWorld() checks before it reuses a cached matrix. Other world values are
 * worked out on request through the parent chain. Game is told of activation, movement and new
 * components only once the entity is live.
 */
#include "host/core/Entity.h"

#include <algorithm>

#include "host/core/Game.h"
#include "host/core/Registry.h"

namespace host {

Entity::Entity(Game& game, std::string name) : game_(&game), name_(std::move(name)) {}
Entity::~Entity() = default;

bool Entity::activeInHierarchy() const {
  for (const Entity* e = this; e; e = e->parent_)
    if (!e->active_) return false;
  return true;
}

void Entity::setActive(bool on) {
  if (active_ == on) return;
  // Hooks follow the state in the hierarchy, not the entity's own flag, so that state is compared
  // before and after. Under a parent that is off both readings are false and no hook runs.
  bool before = activeInHierarchy();
  active_ = on;
  if (live_ && !destroyed_ && before != activeInHierarchy()) game_->entityActivationChanged(*this);
}

void Entity::changed() {
  ++transformVersion_;
  // Each live child gets its own call after its own bump; until then its cached matrix still
  // counts as current.
  if (live_) game_->transformChanged(*this);
  for (Entity* c : children_) c->changed();
}

void Entity::touched() {
  ++transformVersion_;
  for (Entity* c : children_) c->touched();
}

void Entity::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  changed();
}
void Entity::setLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  changed();
}
void Entity::setLocalScale(Vec3 s) {
  localScale_ = s;
  changed();
}

glm::mat4 Entity::localToWorld() const {
  if (worldVersion_ == transformVersion_) return world_;
  // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
  // (5,0,0), local (1,0,0) lands on (7,0,0).
  glm::mat4 m = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(glm::mat4(1), localScale_);
  world_ = parent_ ? parent_->localToWorld() * m : m;
  worldVersion_ = transformVersion_;
  return world_;
}
glm::mat4 Entity::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Entity::transformPoint(Vec3 local) const { return Vec3(localToWorld() * glm::vec4(local, 1)); }
Vec3 Entity::inverseTransformPoint(Vec3 world) const { return Vec3(worldToLocal() * glm::vec4(world, 1)); }

Vec3 Entity::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }
void Entity::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }
Quat Entity::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
void Entity::setRotation(Quat q) { setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }
Vec3 Entity::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Entity::translate(Vec3 d, Space space) {
  if (space == Space::Self) d = rotation() * d;
  setPosition(position() + d);
}

void Entity::rotate(Vec3 eulerDegrees, Space space) {
  Quat q = quatFromEuler(eulerDegrees);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Entity::rotate(Vec3 axis, float degrees, Space space) {
  Quat q = quatAngleAxis(degrees, glm::normalize(axis));
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Entity::setParent(Entity* parent, bool keepWorld) {
  if (parent == parent_) return;
  // The walk starts at the new parent, so the entity itself is refused too. A loop in the tree
  // would keep the parent walks and changed() from ending.
  for (Entity* p = parent; p; p = p->parent_)
    if (p == this) fault("cannot make '" + name_ + "' a child of its own descendant");
  bool before = activeInHierarchy();
  // World values must be read while the old parent link still stands.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(wp) : wp;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * wr) : wr;
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    // Divides out the parent's scale: world scale 6 under a parent of 2 gives local 3. An axis
    // where the parent's scale is 0 takes the world value instead.
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  changed();
  if (live_ && !destroyed_ && before != activeInHierarchy()) game_->entityActivationChanged(*this);
}

Entity* Entity::findChild(std::string_view name) const {
  for (Entity* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

Entity& Entity::root() {
  Entity* e = this;
  while (e->parent_) e = e->parent_;
  return *e;
}

Component& Entity::attach(const TypeInfo& type) {
  if (!type.create) fault("component type " + type.name + " cannot be created on its own");
  auto c = type.create();
  c->entity_ = this;
  c->type_ = &type;
  components_.push_back(std::move(c));
  typeBitsStale_ = true;
  return *components_.back();
}

void Entity::refreshTypeBits() const {
  // Ids 64 apart share a bit: id 70 sets bit 6, as id 6 does.
  for (auto& c : components_)
    for (int id : c->type().lineage(*c)) typeBits_ |= std::uint64_t{1} << (static_cast<unsigned>(id) & 63u);
  typeBitsStale_ = false;
}

void Entity::attachCompanions(std::vector<Component*>& added) {
  // Companions may declare companions of their own: go on until nothing is missing.
  for (size_t i = 0; i < components_.size(); ++i) {
    // attach() appends to components_ during this loop, so the walk goes by index; growth would
    // invalidate an iterator.
    const TypeInfo& t = *components_[i]->type_;
    for (const auto& companion : t.companions) {
      const TypeInfo& ct = companion();
      bool present = false;
      for (auto& c : components_)
        if (!c->destroyed_ && ct.isInstance(*c)) present = true;
      if (!present) added.push_back(&attach(ct));
    }
  }
}

Component& Entity::addComponent(const TypeInfo& type) {
  Component& c = attach(type);
  // The new component starts at the front: with companions A and B, {new, A, B} is rotated to {A,
  // B, new}.
  std::vector<Component*> added{&c};
  attachCompanions(added);
  // Companions first, so they exist when the new component's on-create runs.
  std::rotate(added.begin(), added.begin() + 1, added.end());
  // Before the entity is live the components are only stored; Game::bringToLife registers them and
  // runs their hooks.
  if (live_)
    for (Component* a : added) game_->componentAdded(*a);
  return c;
}

}  // namespace host
