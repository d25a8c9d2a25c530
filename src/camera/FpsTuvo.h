#pragma once
// A small draggable window showing the frame rate, e.g. "60.0 FPS", tinted green at 30 frames a
// second or more, red above 10, yellow at 10 or less. Every frame adds time scale / delta time
// to a sum; the stepped routine "FPS" turns the average into the text and the colour every
// `frequency` seconds of game time (so the number holds while the game is paused). The first
// sample, taken at on-start before any frame was counted, reads 0.

#include <optional>
#include <string>

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/core/Routine.h"
#include "host/render/Gui.h"

namespace host {
template <class T>
class TypeBuilder;
class TextLabel;
}  // namespace host

class FpsTuvo : public host::Component {
 public:
  float updateInterval = 0.5f;            // kept for the level data; nothing reads it
  host::Ref<host::TextLabel> fpsText;     // kept for the level data; nothing reads it
  host::Rect startRect{400, 10, 75, 50};  // the window, GUI pixels; dragging moves it
  bool updateColor = true;                // tint the window by the rate
  bool allowDrag = true;                  // the window can be dragged by any point inside it
  float frequency = 0.5f;                 // seconds of game time between two samples
  int nbDecimal = 1;                      // digits after the point, used within 0..10

  static void describe(host::TypeBuilder<FpsTuvo>& t);
  void onStart() override;
  void frameTick() override;
  void guiPass() override;

  host::Routine FPS();
  void DoMyWindow(int windowID);

  /// The text for a rate with n digits after the point (n used within 0..10), e.g. "59.9".
  static std::string Format(float rate, int decimals);
  /// The colour of a rate: green from 30, red above 10, yellow at 10 or less.
  static host::Color Band(float rate);

  const std::string& SFps() const { return sFPS; }
  host::Color Color() const { return color; }

 private:
  float accum = 0;
  int frames = 0;
  host::Color color = host::Color::white();
  std::string sFPS;
  std::optional<host::gui::Style> style;  // made on the first GUI pass
};
