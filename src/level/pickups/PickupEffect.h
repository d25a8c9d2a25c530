#pragma once
// What the two one-time pickups (cherries and health boxes) share: on the player's touch the
// pickup's visible part goes, an effect copy is left at a spawn point, and the pickup removes
// itself.

#include "host/core/Codec.h"
#include "host/core/Component.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Time.h"
#include "host/physics/Collider.h"

namespace pickup {

inline bool isPlayer(const host::Collider& other) { return other.entity().compareTag("Player"); }

/// Destroys `visible`, spawns `effect` at `place`, then counts `targetTime` down by the frame's
/// delta and removes the pickup's own entity when it reaches 0. As the countdown starts at 0,
/// the first pickup always removes it. Missing references fault here (the host reports it).
inline void take(host::Component& c, host::Ref<host::Entity>& visible, const host::TemplateRef& effect,
                 host::Ref<host::Entity>& place, float& targetTime) {
  c.game().destroy(*visible);
  c.game().spawn(effect, place->position(), place->rotation());
  if (targetTime >= 0) targetTime -= c.time().deltaTime;
  if (targetTime <= 0) c.game().destroy(c.entity());
}

}  // namespace pickup
