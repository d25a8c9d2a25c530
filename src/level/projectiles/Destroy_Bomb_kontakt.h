#pragma once
// A bomb's end: whatever enters its trigger makes an `explosion` at the bomb, and the bomb
// goes unless the newcomer is tagged "SudyValej" (the launcher zone it is spawned in, which
// only shows the flash). Several entries in one frame make one explosion; a bomb that is going
// makes no more.

#include <cstdint>

#include "host/core/Codec.h"
#include "host/core/Component.h"
#include "host/core/Registry.h"

class Destroy_Bomb_kontakt : public host::Component {
 public:
  host::TemplateRef explosion;  // spawned on every trigger entry

  static void describe(host::TypeBuilder<Destroy_Bomb_kontakt>& t);
  void onTriggerEnter(host::Collider& other) override;

 private:
  bool going_ = false;     // its removal has been asked for
  bool exploded_ = false;  // an explosion was made in frame explodedFrame_
  std::uint64_t explodedFrame_ = 0;
};
