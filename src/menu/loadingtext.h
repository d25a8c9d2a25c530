#pragma once
// The loading bar: fills its picture on its own clock, shows the fill as a percentage and a
// status text that changes as it fills ("Loading...", "Downloading...", "Please wait...").
// A full bar empties on the next frame and the cycle starts again. It is not tied to any real
// loading progress; it only shows that something is happening while a scene loads.

#include "host/core/Component.h"
#include "host/core/Registry.h"

namespace host {
class Image;
class LayoutRect;
class TextLabel;
}  // namespace host

class loadingtext : public host::Component {
 public:
  float speed = 200.0f;                   // fill added per second; 1 is a full bar
  host::Ref<host::TextLabel> text;        // the percentage
  host::Ref<host::TextLabel> textNormal;  // the status text

  static void describe(host::TypeBuilder<loadingtext>& t);

  void onStart() override;
  void frameTick() override;

 private:
  host::Ref<host::LayoutRect> rectComponent;  // this entity's layout rectangle
  host::Ref<host::Image> imageComp;           // the fill picture on the same entity
};
