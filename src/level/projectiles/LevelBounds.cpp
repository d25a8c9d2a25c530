/*
 * Answers whether a point is lost beyond the level. farOutside finds or creates the shared service
 * through of(), which then measures the colliders on the first question and reuses the box
 * afterwards.
 */
#include "level/projectiles/LevelBounds.h"

#include <algorithm>
#include <limits>

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/physics/Body2D.h"
#include "host/physics/Collider.h"

void LevelBounds::describe(host::TypeBuilder<LevelBounds>& t) {
  t.field("margin", &LevelBounds::margin, "world units beyond the level before a flying or rolling thing is removed");
}

LevelBounds& LevelBounds::of(host::Game& game) {
  if (LevelBounds* b = game.findService<LevelBounds>()) return *b;
  auto& b = game.createEntity("Level Bounds").addComponent<LevelBounds>();
  game.setService(&b);
  return b;
}

bool LevelBounds::farOutside(const host::Component& asker, host::Vec3 p) {
  LevelBounds& b = of(asker.game());
  const host::Bounds box = b.level();
  // With a level from x 0 to 100 and a margin of 30, x 130 is still inside and 131 is lost.
  const host::Vec2 lo = box.min() - host::Vec2(b.margin), hi = box.max() + host::Vec2(b.margin);
  // Written so that a NaN position counts as lost too.
  return !(p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y);
}

host::Bounds LevelBounds::level() {
  if (!measured_) measure();
  return level_;
}

void LevelBounds::measure() {
  constexpr float inf = std::numeric_limits<float>::infinity();
  // The box starts inside out, so the first collider found replaces both corners.
  host::Vec2 lo(inf), hi(-inf);
  game().forEachEntity([&](host::Entity& e) {
    if (!e.activeInHierarchy()) return;
    for (host::Collider* c : e.findComponents<host::Collider>()) {
      if (c->isTrigger || !c->enabled()) continue;
      // Moving bodies are left out, or a barrel already far away would stretch the level around
      // itself.
      if (c->body() && c->body()->bodyType != host::BodyType::Static) continue;
      const host::Bounds b = c->bounds();
      lo = glm::min(lo, b.min());
      hi = glm::max(hi, b.max());
    }
  });
  // Still inside out means that no collider qualified.
  if (!(lo.x <= hi.x && lo.y <= hi.y)) {
    lo = host::Vec2(-kFallbackHalfSize);
    hi = host::Vec2(kFallbackHalfSize);
  }
  level_.center = (lo + hi) * 0.5f;
  level_.extents = (hi - lo) * 0.5f;
  // Colliders added, moved or switched on after this do not change the box.
  measured_ = true;
}

HOST_COMPONENT(LevelBounds);
