#pragma once
// Marks an on-screen control of a level (an arrow, the jump button): the player's options
// grow or shrink it toward the corner of the screen it sits in and make it more or less
// see-through. The controls read the options when they start and again in the frame tick of
// any frame in which the options changed. The authored rectangle and colour are kept, so each
// new look is taken from them, never from the last one.
//
// Controls are drawn only where a touch screen is in use: with the option on Auto (the
// default) they stay hidden until the first finger touches the screen, and then show; Always
// and Never hold them shown or hidden. Hidden, a control is not drawn and the mouse passes
// through it; on Auto the first finger on it still presses it (that touch is what shows it),
// on Never nothing does (its button is switched off, letting go of a press it held). Keys and
// gamepads never move their focus to one.

#include <cstdint>

#include "host/core/Codec.h"
#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Registry.h"

namespace host {
class Game;
}

class OnScreenControl : public host::Component {
 public:
  static void describe(host::TypeBuilder<OnScreenControl>& t);

  /// When the controls show: Auto (once a touch screen is in use), Always, Never.
  enum class Showing { Auto = 0, Always = 1, Never = 2 };

  void onCreate() override;
  void onStart() override;
  void frameTick() override;
  /// Shown now (as of the last frame tick, or the last setShowingOfAll).
  bool shown() const { return shown_; }
  /// Size in percent of the authored size (the control stays inside its parent), opacity in
  /// percent of the authored opacity.
  void setLook(int sizePercent, int opacityPercent);

  /// Every control of the game. The controls of one layout grow together only as far as
  /// they fit side by side: none is drawn over another (a narrow screen has room for less).
  static void setLookOfAll(host::Game& game, int sizePercent, int opacityPercent);
  /// When every control of the game shows, at once.
  static void setShowingOfAll(host::Game& game, Showing showing);

 private:
  void keepAuthored();
  void show(bool on);
  /// Shows or hides it as the choice and the screen in use ask.
  void follow();
  /// Every control takes the options' look when they changed since this one last looked.
  void pullOptions();
  std::uint64_t optionsSeen_ = 0;
  Showing showing_ = Showing::Auto;
  bool shown_ = true;
  bool initialised_ = false;
  /// The rectangle at this scale, in anchor fractions of the parent.
  host::Rect rectAt(float scale) const;
  bool kept_ = false;
  host::Vec2 min_{0, 0}, max_{1, 1};
  host::Color color_;
  float scale_ = 1;
};
