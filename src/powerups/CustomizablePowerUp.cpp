/*
 * Builds a power-up out of separate entities when the component starts: up to four parts spawned
 * from templates, plus a point light, all made children of the entity that carries the component.
 * The authored fields registered in describe are read once in onStart, which skips each part whose
 * template is empty and hands the others to makePart to be spawned, named, painted and set
 * spinning. Pickup hangs on the outer hull, since that is the part given the TakeablePowerUp.
 */
#include "powerups/CustomizablePowerUp.h"

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/render/Light.h"
#include "powerups/PowerUpRotation.h"
#include "powerups/TakeablePowerUp.h"

// The field names are separate strings, so renaming a member in code does not change the name
// registered here.
void CustomizablePowerUp::describe(host::TypeBuilder<CustomizablePowerUp>& t) {
  using P = CustomizablePowerUp;
  t.field("powerUpName", &P::powerUpName, "name shown in the pickup log")
      .field("isTakeable", &P::isTakeable, "the player can take it (by the outer hull's trigger volume)")
      .field("pickUpSound", &P::pickUpSound, "sound clip played once where it is taken; empty: none")
      .field("externHull", &P::externHull, "template of the outer hull; its trigger volume is the pickup area")
      .field("externHullRotSpeed", &P::externHullRotSpeed, "outer hull spin, degrees a second; 0 or less: still")
      .field("externHullIsReverse", &P::externHullIsReverse, "outer hull spins the other way")
      .field("externHullMaterial", &P::externHullMaterial, "paint of the outer hull; none keeps the template's")
      .field("internHull", &P::internHull, "template of the inner hull")
      .field("internHullRotSpeed", &P::internHullRotSpeed, "inner hull spin, degrees a second; 0 or less: still")
      .field("internHullIsReverse", &P::internHullIsReverse, "inner hull spins the other way")
      .field("internHullMaterial", &P::internHullMaterial, "paint of the inner hull; none keeps the template's")
      .field("effect", &P::effect, "template of the effect part")
      .field("effectRotSpeed", &P::effectRotSpeed, "effect spin, degrees a second; 0 or less: still")
      .field("effectIsReverse", &P::effectIsReverse, "effect spins the other way")
      .field("item", &P::item, "template of the item shown inside, turned a quarter about x")
      .field("itemRotSpeed", &P::itemRotSpeed, "item spin, degrees a second; 0 or less: still")
      .field("itemIsReverse", &P::itemIsReverse, "item spins the other way")
      .field("itemMaterial", &P::itemMaterial, "paint of the item; none keeps the template's")
      .field("lightColor", &P::lightColor, "colour of its point light and of its name in the pickup log")
      .field("lightIntensity", &P::lightIntensity, "brightness of its point light")
      .field("lightRange", &P::lightRange, "reach of its point light, world units");
}

// Spawns the part at the entity's position and parents it before paint and spin are applied.
// Passing a null material skips the paint step along with its warning, as the effect does; an
// empty material still looks for something to paint, and warns when there is nothing, but leaves
// the template's look.
host::Entity& CustomizablePowerUp::makePart(const host::TemplateRef& tmpl, const char* name, host::Quat rotation,
                                            const host::Material* material, float spin, bool reverse) {
  host::Entity& part = game().spawn(tmpl, entity().position(), rotation);
  part.setParent(&entity(), true);
  part.setName(name);
  if (material) {
    // The part's own Drawable wins over one in its children, and just the one found is painted;
    // further drawables keep their template material.
    host::Drawable* look = part.findComponent<host::Drawable>();
    if (!look) look = part.findComponentInChildren<host::Drawable>(true);
    if (!look)
      host::Log::warning("power-up '" + entity().name() + "': template '" + tmpl.name + "' for its " + name +
                         " has nothing drawn to paint");
    else if (!material->empty())
      look->setSharedMaterial(*material);
  }
  // Direction comes from the reverse flag, not the sign: a speed of -30 adds no rotation
  // component, so the part stays still even with reverse on.
  if (spin > 0) {
    auto& r = part.addComponent<PowerUpRotation>();
    r.SetRotationSpeed(spin);
    r.SetReverse(reverse);
  }
  return part;
}

void CustomizablePowerUp::onStart() {
  const host::Quat r = entity().rotation();
  if (!externHull.empty()) {
    host::Entity& hull =
        makePart(externHull, "Extern Hull", r, &externHullMaterial, externHullRotSpeed, externHullIsReverse);
    _externHull = &hull;
    // With no outer hull template this is never reached, and isTakeable then has no effect here.
    if (isTakeable) hull.addComponent<TakeablePowerUp>();
  }
  if (!internHull.empty())
    _internHull = &makePart(internHull, "Intern Hull", r, &internHullMaterial, internHullRotSpeed, internHullIsReverse);
  if (!item.empty()) {
    // Unturned, then a quarter turn about its own x axis.
    host::Entity& it = makePart(item, "Item", host::Quat(1, 0, 0, 0), &itemMaterial, 0, false);
    it.setRotation(it.rotation() * host::quatFromEuler({90, 0, 0}));
    // makePart was given a spin of 0 for the item, so its rotation component is added here, after
    // the quarter turn is in place.
    if (itemRotSpeed > 0) {
      auto& spin = it.addComponent<PowerUpRotation>();
      spin.SetRotationSpeed(itemRotSpeed);
      spin.SetReverse(itemIsReverse);
    }
    _item = &it;
  }
  if (!effect.empty()) _effect = &makePart(effect, "Effect", r, nullptr, effectRotSpeed, effectIsReverse);

  // Made even when all four templates are empty. Colour, intensity and range are copied once, so
  // changing the fields later does not alter this light.
  host::Entity& light = game().createEntity("Light");
  light.setParent(&entity(), true);
  light.setPosition(entity().position());
  auto& l = light.addComponent<host::Light>();
  l.color = lightColor;
  l.intensity = lightIntensity;
  l.range = lightRange;
  l.type = host::LightType::Point;
  l.shadows = host::LightShadows::Hard;
  _light = &light;
}

HOST_COMPONENT(CustomizablePowerUp);
