#pragma once
// A frame-rate label: every frame adds time scale / delta time to a sum and, each half second
// of frame time, the average becomes the number shown (whole frames a second). The label is
// green-ish from 60, white from 31 to 59, red-ish at 30 or less; the colour follows the number
// one frame late. A frame with no delta time (a paused game) counts at its real length.

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace host {
template <class T>
class TypeBuilder;
class TextLabel;
}  // namespace host

class FpsCounter : public host::Component {
 public:
  static constexpr float FPS_UPDATE_INTERVAL = 0.5f;  // seconds between two samples

  host::Ref<host::TextLabel> fpsT;  // the label that shows the rate

  static void describe(host::TypeBuilder<FpsCounter>& t);
  void frameTick() override;

  /// The label colour for a shown whole number.
  static host::Color Band(int shown);

  float Fps() const { return fps; }
  int FpsInt() const { return fpsInt; }

 private:
  float fpsAccum = 0;
  int fpsFrames = 0;
  float fpsTimeLeft = FPS_UPDATE_INTERVAL;
  float fps = 0;
  int fpsInt = 0;
};
