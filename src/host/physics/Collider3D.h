#pragma once
// 3D volumes, treated as axis-aligned boxes in world space. `center` is in the entity's local
// space; sizes are scaled by the entity's world scale; a rotated entity gets the box that
// encloses the rotated volume. See World3D.h for the pair rules.

#include <cstdint>

#include "host/core/Component.h"
#include "host/core/Math.h"

namespace host {

template <class T>
class TypeBuilder;

class World3D;
struct Box3;

class Collider3D : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{0, 0, 0};

  /// The volume's world box.
  Box3 worldBox() const;
  /// Half-size in the entity's local space.
  virtual Vec3 localHalfSize() const = 0;

  static void describe(TypeBuilder<Collider3D>& t);
  void onEnable() override;
  void onDisable() override;

 private:
  friend class World3D;
  World3D* physics_ = nullptr;
  std::uint64_t serial_ = 0;
  std::uint64_t placedVersion_ = 0;  // the entity's transform version when the volume was enabled
};

/// A box of `size`.
class BoxVolume : public Collider3D {
 public:
  Vec3 size{1, 1, 1};
  Vec3 localHalfSize() const override { return size * 0.5f; }
  static void describe(TypeBuilder<BoxVolume>& t);
};

/// An upright capsule (along local y) of `radius` and total `height` (at least 2 x radius).
class CapsuleVolume : public Collider3D {
 public:
  float radius = 0.5f;
  float height = 2;
  Vec3 localHalfSize() const override;
  static void describe(TypeBuilder<CapsuleVolume>& t);
};

/// A 3D contact as seen from one side.
struct Contact3D {
  Collider3D* collider = nullptr;  // this side
  Collider3D* other = nullptr;
  Vec3 normal{0, 0, 0};  // from this side towards the other, along the axis of least overlap
  Vec3 point{0, 0, 0};
};

}  // namespace host
