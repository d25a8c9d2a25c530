#pragma once
// Binds the body of its entity rigidly to `connectedBody` while the component is enabled and
// both bodies are in the world. The relative placement at the moment the joint forms is kept.
// Setting another connected body while enabled re-forms the joint before the next step.

#include "host/core/Component.h"
#include "host/core/Ref.h"

class b2Joint;

namespace host {

template <class T>
class TypeBuilder;

class Body2D;
class World2D;

class FixedJoint : public Component {
 public:
  Ref<Body2D> connectedBody;

  /// True while the bodies are bound.
  bool formed() const { return b2_ != nullptr; }

  static void describe(TypeBuilder<FixedJoint>& t);
  void onEnable() override;
  void onDisable() override;

 private:
  friend class World2D;
  World2D* physics_ = nullptr;
  b2Joint* b2_ = nullptr;
  Body2D* formedWith_ = nullptr;
};

}  // namespace host
