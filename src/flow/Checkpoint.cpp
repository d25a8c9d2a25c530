/*
 * On the player's first entry, changes the flag and support in the scene, then writes the score
 * and a restart position into the shared ManagerNummers record. That record outlives a scene
 * reload, while Temps belongs to this instance.
 */
#include "flow/Checkpoint.h"

#include "audio/AudioManager.h"
#include "flow/ManagerNummers.h"
#include "host/core/Game.h"
#include "host/physics/Collider.h"

void Checkpoint::describe(host::TypeBuilder<Checkpoint>& t) {
  t.field("audioManager", &Checkpoint::audioManager, "kept for the level data; the bank is found by type")
      .field("Vlajka", &Checkpoint::Vlajka, "the flag")
      .field("Opora", &Checkpoint::Opora, "the support");
}

void Checkpoint::onTriggerEnter(host::Collider& other) {
  if (!other.entity().compareTag("Player") || Temps != 0) return;
  // Set before the other work, so a later entry returns above and cannot double the flag again.
  Temps = 1;

  host::Entity& flag = *Vlajka;
  const host::Vec3 s = flag.localScale();
  flag.setLocalScale({2 * s.x, 2 * s.y, s.z});
  const host::Vec3 p = flag.position();
  // A flag at y 1.0 ends at 1.6.
  flag.setPosition({p.x, p.y + kFlagRise, p.z});

  Opora->setActive(true);
  AudioManager::PlayOnBank(game(), "CheckPoint", toldNoSoundBank);

  ManagerNummers& counters = game().require<ManagerNummers>();
  sc = counters.score;
  counters.CheckPointScore = sc;
  const host::Vec3 here = entity().position();
  // A checkpoint at x 10 stores 10.2.
  counters.xPos = here.x + kRestartOffsetX;
  counters.yPos = here.y;
}

HOST_COMPONENT(Checkpoint);
