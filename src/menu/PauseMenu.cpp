#include "menu/PauseMenu.h"

#include <algorithm>

#include "flow/ManagerGame.h"
#include "host/audio/Audio.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/input/Input.h"
#include "menu/OptionsPanel.h"

HOST_COMPONENT(PauseMenu);

void PauseMenu::describe(host::TypeBuilder<PauseMenu>& t) {
  t.field("panel", &PauseMenu::panel, "the pause panel (Resume, Options, Quit to menu)")
      .field("confirm", &PauseMenu::confirm, "asks before leaving the level")
      .field("options", &PauseMenu::options, "the options panel opened from the pause panel, if any")
      .field("pauseOnFocusLoss", &PauseMenu::pauseOnFocusLoss, "pause when the window loses focus");
  t.method("Pause", &PauseMenu::Pause)
      .method("Resume", &PauseMenu::Resume)
      .method("Toggle", &PauseMenu::Toggle)
      .method("OpenOptions", &PauseMenu::OpenOptions)
      .method("CloseOptions", &PauseMenu::CloseOptions)
      .method("OptionsClosed", &PauseMenu::OptionsClosed)
      .method("AskQuit", &PauseMenu::AskQuit)
      .method("CancelQuit", &PauseMenu::CancelQuit)
      .method("ConfirmQuit", &PauseMenu::ConfirmQuit);
  t.tickOrder(host::TickOrder::Input);
}

void PauseMenu::onCreate() {
  game().setService<PauseMenu>(this);
  show(panel.get(), false);
  show(confirm.get(), false);
  if (options) {
    // The panel reports its closing back here, and leaves Escape to this menu (one step back).
    options->hide();
    options->closeOnBack = false;
    options->onClosed.calls.push_back({host::Ref<host::Entity>(&entity()), "PauseMenu", "OptionsClosed"});
  }
}

void PauseMenu::onDestroy() {
  // A scene left while paused must not leave the next one frozen.
  if (paused_) {
    game().setTimeScale(savedScale_);
    if (auto* audio = game().findSystem<host::Audio>()) audio->setPaused(game(), false);
    paused_ = false;
  }
}

void PauseMenu::show(host::Entity* e, bool on) {
  if (e) e->setActive(on);
}

void PauseMenu::frameTick() {
  host::Input* in = game().findSystem<host::Input>();
  if (!in) return;
  // A key pressed for the options panel's key rows is the panel's.
  if (options && options->capturing()) return;
  // The "Pause" button (Escape, P, start, a phone's back key unless rebound) opens the panel;
  // once open, it, Escape and the gamepad's east button step back out.
  bool asked = false;
  if (std::any_of(in->buttons().begin(), in->buttons().end(),
                  [](const host::ButtonMapping& b) { return b.name == "Pause"; }))
    asked = in->buttonDown("Pause");
  else  // a project file that maps no "Pause"
    asked = in->keyDown(host::Key::Escape) || in->keyDown(host::Key::P) || in->keyDown(host::Key::PadStart) ||
            in->keyDown(host::Key::Back);
  const bool back = asked || in->keyDown(host::Key::Escape) || in->keyDown(host::Key::PadEast);
  if (!paused_ && asked) {
    Pause();
  } else if (paused_ && back) {
    if (confirm && confirm->activeSelf())
      CancelQuit();
    else if (options && options->isOpen())
      CloseOptions();
    else
      Resume();
  } else if (pauseOnFocusLoss && in->focusLost() && !paused_) {
    Pause();
  }
}

void PauseMenu::Pause() {
  if (paused_) return;
  // Nothing to pause once the level is over or being left.
  if (auto* m = game().findFirst<ManagerGame>(); m && (m->gameOver() || m->BeckToMenu)) return;
  paused_ = true;
  // Must be read before the scale is zeroed, and once per pause: without the paused_ check above,
  // a second call would store 0 and Resume would leave the game frozen. A level running at 0.5
  // returns to 0.5, not to 1.
  savedScale_ = game().time().timeScale;
  game().setTimeScale(0);
  if (auto* audio = game().findSystem<host::Audio>()) audio->setPaused(game(), true);
  show(panel.get(), true);
  show(confirm.get(), false);
  if (options) options->hide();
}

void PauseMenu::Resume() {
  if (!paused_) return;
  paused_ = false;
  show(panel.get(), false);
  show(confirm.get(), false);
  if (options) options->hide();
  game().setTimeScale(savedScale_);
  if (auto* audio = game().findSystem<host::Audio>()) audio->setPaused(game(), false);
}

void PauseMenu::Toggle() {
  if (paused_)
    Resume();
  else
    Pause();
}

void PauseMenu::OpenOptions() {
  if (!options) return;
  show(panel.get(), false);
  options->Open();
}

void PauseMenu::CloseOptions() {
  if (options && options->isOpen())
    options->Close();  // which comes back through OptionsClosed
  else
    OptionsClosed();
}

void PauseMenu::OptionsClosed() { show(panel.get(), paused_); }

void PauseMenu::AskQuit() {
  show(panel.get(), false);
  show(confirm.get(), true);
}

void PauseMenu::CancelQuit() {
  show(confirm.get(), false);
  show(panel.get(), paused_);
}

void PauseMenu::ConfirmQuit() {
  // Comes first so that Escape runs with time and sound restored; it also clears paused_, which
  // leaves onDestroy nothing to undo.
  Resume();
  if (auto* m = game().findFirst<ManagerGame>()) m->Escape();
}
