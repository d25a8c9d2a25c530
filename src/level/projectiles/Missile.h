#pragma once
// A missile: each frame it moves `speed` world units along its own forward (z) axis, so its
// speed depends on the frame rate. On a 3D contact with anything not tagged "Respawn" (its
// launcher is) it goes and leaves one `explision`, unrotated, where it was. A missile that
// hits nothing is removed once far beyond the level (LevelBounds).

#include "host/core/Codec.h"
#include "host/core/Component.h"
#include "host/core/Registry.h"

class Missile : public host::Component {
 public:
  float speed = 0;              // world units a frame along its forward axis
  host::TemplateRef explision;  // spawned on impact

  static void describe(host::TypeBuilder<Missile>& t);
  void frameTick() override;
  void onContactEnter3D(const host::Contact3D& contact) override;

  bool exploded() const { return exploded_; }

 private:
  // The first impact ends the missile; more contacts in the same tick change nothing.
  bool exploded_ = false;
};
