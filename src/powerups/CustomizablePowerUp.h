#pragma once
// A power-up that builds its own look when it starts: up to four parts copied from templates
// ("Extern Hull", "Intern Hull", "Item", "Effect"), each spinning at its own rate about its own
// z axis, and a point light ("Light") in the power-up's colour. When it is takeable, the outer
// hull's trigger volume is where the player takes it (TakeablePowerUp).

#include <string>

#include "host/core/Codec.h"
#include "host/core/Component.h"
#include "host/core/Registry.h"
#include "host/render/Material.h"

class CustomizablePowerUp : public host::Component {
 public:
  std::string powerUpName;
  bool isTakeable = false;
  std::string pickUpSound;  // clip name; empty: silent

  host::TemplateRef externHull;
  float externHullRotSpeed = 0;
  bool externHullIsReverse = false;
  host::Material externHullMaterial;

  host::TemplateRef internHull;
  float internHullRotSpeed = 0;
  bool internHullIsReverse = false;
  host::Material internHullMaterial;

  host::TemplateRef effect;
  float effectRotSpeed = 0;
  bool effectIsReverse = false;

  host::TemplateRef item;
  float itemRotSpeed = 0;
  bool itemIsReverse = false;
  host::Material itemMaterial;

  host::Color lightColor = host::Color::white();
  float lightIntensity = 3.0f;
  float lightRange = 4.0f;

  /// The parts built at start (empty until then, and for a template left out).
  host::Entity* externHullPart() const { return _externHull.get(); }
  host::Entity* internHullPart() const { return _internHull.get(); }
  host::Entity* itemPart() const { return _item.get(); }
  host::Entity* effectPart() const { return _effect.get(); }
  host::Entity* lightPart() const { return _light.get(); }

  static void describe(host::TypeBuilder<CustomizablePowerUp>& t);
  void onStart() override;

 private:
  host::Entity& makePart(const host::TemplateRef& tmpl, const char* name, host::Quat rotation,
                         const host::Material* material, float spin, bool reverse);

  host::Ref<host::Entity> _externHull;
  host::Ref<host::Entity> _internHull;
  host::Ref<host::Entity> _effect;
  host::Ref<host::Entity> _item;
  host::Ref<host::Entity> _light;
};
