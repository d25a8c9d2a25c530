/*
 * Passes a component's requests on to the game its entity belongs to, handing itself along so that
 * delayed calls and routines are tied to it. The calls go through entity_ and type_, which are
 * null until Entity::attach sets them, so a component's constructor cannot use them.
 */
#include "host/core/Component.h"

#include "host/core/Game.h"

namespace host {

Game& Component::game() const { return entity_->game(); }
const Time& Component::time() const { return entity_->game().time(); }
const std::string& Component::typeName() const { return type_->name; }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is stored first, so the game sees the new state; on an inactive entity only the flag
  // changes.
  if (created_ && !destroyed_ && entity_->activeInHierarchy()) game().componentEnabledChanged(*this);
}

bool Component::activeAndEnabled() const { return enabled_ && !destroyed_ && entity_->activeInHierarchy(); }

void Component::invoke(std::string_view method, float delaySeconds) { game().invoke(*this, method, delaySeconds); }
void Component::cancelInvoke() { game().cancelInvoke(*this, ""); }
void Component::cancelInvoke(std::string_view method) { game().cancelInvoke(*this, method); }
bool Component::isInvoking(std::string_view method) const { return game().isInvoking(*this, method); }
void Component::startRoutine(Routine routine) { game().startRoutine(*this, std::move(routine)); }
void Component::startRoutine(std::string_view name) {
  const MethodInfo* m = type_->findMethod(name);
  // Must come before the start call: m is null for an unknown name, and a method that is no
  // routine is refused too.
  if (!m || !m->isRoutine) fault(type_->name + " has no routine '" + std::string(name) + "'");
  game().startRoutine(*this, m->start(*this));
}
void Component::stopAllRoutines() { game().stopRoutines(*this); }

}  // namespace host
