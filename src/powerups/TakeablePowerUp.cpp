#include "powerups/TakeablePowerUp.h"

#include "host/audio/Audio.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/physics/Collider3D.h"
#include "powerups/CustomizablePowerUp.h"
#include "powerups/PowerUpManager.h"

void TakeablePowerUp::describe(host::TypeBuilder<TakeablePowerUp>&) {}

void TakeablePowerUp::onStart() {
  host::Entity* parent = entity().parent();
  customPowerUp = parent ? parent->findComponent<CustomizablePowerUp>() : nullptr;
}

void TakeablePowerUp::onTriggerEnter3D(host::Collider3D& other) {
  if (taken_ || !other.entity().compareTag("Player")) return;
  if (customPowerUp.empty()) onStart();  // met before its first frame
  CustomizablePowerUp& powerUp = customPowerUp.checked();
  PowerUpManager* manager = PowerUpManager::Instance(game());
  if (!manager) host::fault("no PowerUpManager to record '" + powerUp.powerUpName + "'");
  manager->Add(powerUp);
  // A second volume of the player in the same step must not take it again before it goes.
  taken_ = true;
  if (!powerUp.pickUpSound.empty())
    game().system<host::Audio>().playClipAt(powerUp.pickUpSound, entity().position(), 1.0f);
  host::Entity* whole = entity().parent();
  game().destroy(whole ? *whole : entity());
}

HOST_COMPONENT(TakeablePowerUp);
