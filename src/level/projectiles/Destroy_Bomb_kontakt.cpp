/*
 * Answers each trigger entry with up to two separate steps, an explosion and the bomb's removal.
 */
#include "level/projectiles/Destroy_Bomb_kontakt.h"

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Time.h"
#include "host/physics/Collider.h"

void Destroy_Bomb_kontakt::describe(host::TypeBuilder<Destroy_Bomb_kontakt>& t) {
  t.field("explosion", &Destroy_Bomb_kontakt::explosion, "template spawned at the bomb on an entry");
}

void Destroy_Bomb_kontakt::onTriggerEnter(host::Collider& other) {
  if (going_) return;
  const bool stays = other.entity().compareTag("SudyValej");
  // The flag is needed beside the frame number: explodedFrame_ starts at 0, so an entry in frame 0
  // would otherwise look already handled.
  if (!(exploded_ && explodedFrame_ == time().frame)) {
    exploded_ = true;
    explodedFrame_ = time().frame;
    game().spawn(explosion, entity().position(), entity().rotation());
  }
  if (stays) return;
  going_ = true;
  game().destroy(entity());
}

HOST_COMPONENT(Destroy_Bomb_kontakt);
