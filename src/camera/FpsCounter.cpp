/*
 * Adds up one rate per frame and, when a countdown ends, turns the sum into the average that the
 * label shows. The countdown uses the scaled delta time, so it stands still in a pause while
 * samples go on being added.
 */
#include "camera/FpsCounter.h"

#include <string>

#include "camera/FrameRate.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"
#include "host/render/TextLabel.h"

HOST_COMPONENT(FpsCounter);

void FpsCounter::describe(host::TypeBuilder<FpsCounter>& t) {
  t.field("fpsT", &FpsCounter::fpsT, "the label that shows the whole frames a second");
}

host::Color FpsCounter::Band(int shown) {
  auto bytes = [](int r, int g, int b) { return host::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1}; };
  if (shown >= 60) return bytes(51, 188, 88);
  if (shown > 30) return host::Color::white();
  return bytes(190, 64, 64);
}

void FpsCounter::frameTick() {
  fpsTimeLeft -= time().deltaTime;
  if (auto rate = framerate::sample(time())) {
    fpsAccum += *rate;
    // Counts just the frames that gave a rate, so the divisor matches the sum.
    fpsFrames += 1;
  }
  if (fpsTimeLeft <= 0) {
    fps = framerate::average(fpsAccum, fpsFrames);
    fpsTimeLeft = FPS_UPDATE_INTERVAL;  // reset, not advanced: an overshoot is dropped
    fpsAccum = 0;
    fpsFrames = 0;
  }
  // The colour still shows the number of the previous frame.
  fpsT->color = Band(fpsInt);
  // Cut, not rounded: an average of 59.9 shows 59 and so gets white, not green.
  fpsInt = framerate::truncate(fps);
  fpsT->text = std::to_string(fpsInt);
}
