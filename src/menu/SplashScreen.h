#pragma once
// The title card of the first scene: the hopper bounces on its logo for a moment, then the
// bound action runs once (the first scene binds it to opening the main menu). A tap on the
// card's button, or any key, gamepad button, click or touch, runs the same action sooner.

#include "host/core/Codec.h"
#include "host/core/Component.h"
#include "host/core/Registry.h"

class SplashScreen : public host::Component {
 public:
  float duration = 2.5f;      // seconds the card stays before onFinished runs
  float bounceHeight = 0.6f;  // world units the logo hops
  float bouncesPerSecond = 1.6f;
  host::Ref<host::Entity> logo;  // hops in place; may be left empty
  host::Action onFinished;       // runs once, after duration seconds

  static void describe(host::TypeBuilder<SplashScreen>& t);

  void onStart() override;
  void frameTick() override;
  /// Runs onFinished now, unless it already ran.
  void Finish();

  bool finished() const { return finished_; }

 private:
  float elapsed_ = 0;
  host::Vec3 logoHome_{0, 0, 0};
  bool finished_ = false;
};
