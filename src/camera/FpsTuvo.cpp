/*
 * Measures, formats and draws the frame rate in three separate steps. frameTick() adds to accum
 * and frames, the FPS() routine started in onStart() turns them into sFPS and color and clears
 * them, and guiPass() draws the latest result. Drawing therefore never changes the measurement,
 * and the text holds still between two rounds of the routine.
 */
#include "camera/FpsTuvo.h"

#include <cstdio>
#include <vector>

#include "camera/FrameRate.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"
#include "host/render/Renderer.h"
#include "host/render/TextLabel.h"

HOST_COMPONENT(FpsTuvo);

void FpsTuvo::describe(host::TypeBuilder<FpsTuvo>& t) {
  t.field("updateInterval", &FpsTuvo::updateInterval, "kept from older level data; nothing reads it")
      .field("fpsText", &FpsTuvo::fpsText, "kept from older level data; nothing reads it")
      .field("startRect", &FpsTuvo::startRect,
             "the window: x, y from the top-left, width, height in pixels; dragging moves it")
      .field("updateColor", &FpsTuvo::updateColor, "tint the window green, red or yellow by the rate")
      .field("allowDrag", &FpsTuvo::allowDrag, "the window can be dragged by any point inside it")
      .field("frequency", &FpsTuvo::frequency, "seconds of game time between two samples")
      .field("nbDecimal", &FpsTuvo::nbDecimal, "digits after the decimal point, 0 to 10");
  t.routine("FPS", &FpsTuvo::FPS);
}

std::string FpsTuvo::Format(float rate, int decimals) {
  // A negative precision counts as none given, and snprintf would then write six digits.
  const int n = host::clamp(decimals, 0, 10);
  // This call just measures: with no buffer, snprintf returns the length without the closing zero.
  // 59.94 with one digit becomes "59.9", so size is 4 and the buffer needs 5.
  const int size = std::snprintf(nullptr, 0, "%.*f", n, static_cast<double>(rate));
  if (size <= 0) return "0";
  std::vector<char> text(static_cast<size_t>(size) + 1);
  std::snprintf(text.data(), text.size(), "%.*f", n, static_cast<double>(rate));
  return std::string(text.data(), static_cast<size_t>(size));
}

// Judges the unrounded rate, so the text and the colour can seem to differ: 29.96 reads "30.0"
// with one digit but is still red.
host::Color FpsTuvo::Band(float rate) {
  // The lowest band is yellow and the middle one red.
  if (rate >= 30) return host::Color::green();
  if (rate > 10) return host::Color::red();
  return host::Color::yellow();
}

void FpsTuvo::onStart() { startRoutine(FPS()); }

void FpsTuvo::frameTick() {
  if (auto rate = framerate::sample(time())) {
    accum += *rate;
    frames += 1;
  }
}

host::Routine FpsTuvo::FPS() {
  while (true) {
    // Nothing counted yet (the sample taken at on-start) reads 0, not a division by zero.
    const float rate = framerate::average(accum, frames);
    sFPS = Format(rate, nbDecimal);
    color = Band(rate);
    // Sum and count are cleared together before the wait, so the next average covers just the
    // frames counted during it.
    accum = 0;
    frames = 0;
    // frequency is read anew each round, so a change takes effect after the wait already running.
    co_await host::waitSeconds(frequency);
  }
}

void FpsTuvo::guiPass() {
  // Made once and then reused. It has to exist before the window call below, because DoMyWindow()
  // dereferences it.
  if (!style) {
    host::gui::Style s = host::gui::defaultLabelStyle();
    s.textColor = host::Color::white();
    s.alignment = host::gui::Anchor::MiddleCenter;
    style = s;
  }
  // The tint covers this window only: the other GUI of the scene keeps its own colours.
  const host::Color before = host::gui::color();
  host::gui::setColor(updateColor ? color : host::Color::white());
  // The returned rectangle is stored back so that a drag lasts into the next pass.
  startRect = host::gui::window(
      0, startRect, [this](int id) { DoMyWindow(id); }, "");
  host::gui::setColor(before);
}

void FpsTuvo::DoMyWindow(int) {
  // Positions here count from the window's own corner, hence 0, 0 and not startRect.x and y.
  host::gui::label(host::Rect{0, 0, startRect.width, startRect.height}, sFPS + " FPS", *style);
  if (allowDrag) {
    auto& screen = game().system<host::Renderer>();
    // A drag area as large as the screen needs no knowledge of the window's size.
    host::gui::dragWindow(
        host::Rect{0, 0, static_cast<float>(screen.screenWidth()), static_cast<float>(screen.screenHeight())});
  }
}
