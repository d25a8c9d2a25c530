#pragma once
// The camera test room's switch: of its camera rigs (entities, each carrying one camera set-up)
// exactly one is active. The C key, or a button calling Next, moves on to the next rig; the
// label names the rig that is on.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace host {
template <class T>
class TypeBuilder;
class TextLabel;
}  // namespace host

class CameraLabSwitch : public host::Component {
 public:
  std::vector<host::Ref<host::Entity>> rigs;  // the camera set-ups, in switching order
  host::Ref<host::TextLabel> label;           // shows the active rig's name (may be left empty)
  int current = 0;                            // the rig that is on

  static void describe(host::TypeBuilder<CameraLabSwitch>& t);
  void onStart() override;
  void frameTick() override;
  /// Switches to the next rig (after the last comes the first).
  void Next();

 private:
  void show();
};
