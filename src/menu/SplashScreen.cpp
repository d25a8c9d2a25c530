/*
 * Adds up frame time, places the logo on a repeating hop, and ends the card through Finish, which
 * the input check and the timeout both call.
 */
#include "menu/SplashScreen.h"

#include <algorithm>
#include <cmath>

#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Time.h"
#include "host/input/Input.h"

void SplashScreen::describe(host::TypeBuilder<SplashScreen>& t) {
  t.field("duration", &SplashScreen::duration, "seconds the card stays before onFinished runs")
      .field("bounceHeight", &SplashScreen::bounceHeight, "world units the logo hops")
      .field("bouncesPerSecond", &SplashScreen::bouncesPerSecond, "how fast the title bounces")
      .field("logo", &SplashScreen::logo, "hops in place; may be left empty")
      .field("onFinished", &SplashScreen::onFinished, "runs once, after duration seconds");
  t.method("Finish", &SplashScreen::Finish);
}

void SplashScreen::onStart() {
  // Every hop is an offset from this resting position, so the frames' movements don't add up into
  // drift.
  if (logo) logoHome_ = logo->position();
}

void SplashScreen::frameTick() {
  elapsed_ += time().deltaTime;
  if (host::Entity* e = logo.get()) {
    // A hop is half a sine wave: up and down, a short rest on the ground in between.
    const float phase = std::fmod(elapsed_ * bouncesPerSecond, 1.0f);
    // At phase 0.35 the sine peaks at 1, lifting the logo by the full bounceHeight; from 0.7 on it
    // rests.
    const float hop = phase < 0.7f ? std::sin(phase / 0.7f * 3.14159265f) : 0.0f;
    e->setPosition(logoHome_ + host::Vec3(0, hop * bounceHeight, 0));
  }
  // Any key, gamepad button, click or touch passes the card.
  if (const host::Input* in = game().findSystem<host::Input>()) {
    const bool touched =
        std::any_of(in->touches().begin(), in->touches().end(), [](const host::Input::Touch& t) { return t.down; });
    if (in->firstKeyDown() || in->pointerDown() || touched) Finish();
  }
  // Stays true on later frames too; finished_ makes those calls do nothing.
  if (elapsed_ >= duration) Finish();
}

void SplashScreen::Finish() {
  if (finished_) return;
  // Set before the action runs, so a Finish call from inside it returns at once.
  finished_ = true;
  onFinished();
}

HOST_COMPONENT(SplashScreen);
