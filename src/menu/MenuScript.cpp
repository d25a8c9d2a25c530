/*
 * Runs the main menu: handlers registered by name open and close panels, choose the difficulty,
 * keep the player's name and start levels or replays. Creation loads the stored score, record and
 * name; the physics tick then fits the menu to the screen, keeps the record and resets the run
 * counters. Panels come in a landscape and a portrait version that are switched together, so
 * turning the screen finds the other one in the same state. Opening a start panel stores its level
 * in startLevel_, which WatchBest needs later. Lasting progress goes through the settings store,
 * while the difficulty in force lives in ManagerNummers.
 */
#include "menu/MenuScript.h"

#include <string>

#include "flow/BestRuns.h"
#include "flow/ManagerNummers.h"
#include "flow/SavedProgress.h"
#include "host/core/Entity.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/input/Input.h"
#include "host/render/Button.h"
#include "host/render/Renderer.h"
#include "host/render/TextField.h"
#include "host/render/TextLabel.h"
#include "host/store/SettingsStore.h"

namespace {

// Neither helper tests the reference, so the panels given to them have to be set; optional ones,
// such as the reset question, are tested where they are used instead.
void show(host::Ref<host::Entity>& e) { e->setActive(true); }
void hide(host::Ref<host::Entity>& e) { e->setActive(false); }

// Locks every button past the level reached; never unlocks one.
void lockPast(std::vector<host::Ref<host::Button>>& buttons, int levelReached) {
  // Index 0 is level 1, hence the + 1: with levelReached 3 the indices 0 to 2 are left as they are
  // and index 3, level 4, is the first one locked.
  for (size_t i = 0; i < buttons.size(); ++i)
    if (static_cast<int>(i) + 1 > levelReached) buttons[i]->interactable = false;
}

}  // namespace

void MenuScript::describe(host::TypeBuilder<MenuScript>& t) {
  using M = MenuScript;
  t.field("PortraitObject", &M::PortraitObject, "shown only in portrait")
      .field("LandscapeObject", &M::LandscapeObject, "shown only in landscape")
      .field("cam", &M::cam, "the menu camera")
      .field("AcLevelsB", &M::AcLevelsB, "level-selection panel, portrait")
      .field("LoadingSceneB", &M::LoadingSceneB, "loading panel, portrait")
      .field("OptionsSceneB", &M::OptionsSceneB, "difficulty panel, portrait")
      .field("HightScoreSceneB", &M::HightScoreSceneB, "high-score panel, portrait")
      .field("NameScene11B", &M::NameScene11B, "name-entry panel 1, portrait")
      .field("NameScene22B", &M::NameScene22B, "name-entry panel 2, portrait")
      .field("NameScene33B", &M::NameScene33B, "name-entry panel 3, portrait")
      .field("NameScene44B", &M::NameScene44B, "name-entry panel 4, portrait")
      .field("NameScene55B", &M::NameScene55B, "name-entry panel 5, portrait")
      .field("NameScene66B", &M::NameScene66B, "name-entry panel 6, portrait")
      .field("Name1B", &M::Name1B, "name field 1, portrait")
      .field("Name2B", &M::Name2B, "name field 2, portrait")
      .field("Name3B", &M::Name3B, "name field 3, portrait")
      .field("Name4B", &M::Name4B, "name field 4, portrait")
      .field("Name5B", &M::Name5B, "name field 5, portrait")
      .field("Name6B", &M::Name6B, "name field 6, portrait")
      .field("StartScene11B", &M::StartScene11B, "start panel 1, portrait")
      .field("StartScene22B", &M::StartScene22B, "start panel 2, portrait")
      .field("StartScene33B", &M::StartScene33B, "start panel 3, portrait")
      .field("StartScene44B", &M::StartScene44B, "start panel 4, portrait")
      .field("StartScene55B", &M::StartScene55B, "start panel 5, portrait")
      .field("StartScene66B", &M::StartScene66B, "start panel 6, portrait")
      .field("levelButtonsB", &M::levelButtonsB, "first level first")
      .field("AcLevels", &M::AcLevels, "level selection")
      .field("LoadingScene", &M::LoadingScene, "carries the loading bar")
      .field("AudioManager", &M::AudioManager, "the menu's sound bank")
      .field("AudioLevels", &M::AudioLevels, "the level-selection music")
      .field("OptionsScene", &M::OptionsScene, "difficulty panel, landscape")
      .field("HightScoreScene", &M::HightScoreScene, "high-score panel, landscape")
      .field("NameScene11", &M::NameScene11, "name-entry panel 1, landscape")
      .field("NameScene22", &M::NameScene22, "name-entry panel 2, landscape")
      .field("NameScene33", &M::NameScene33, "name-entry panel 3, landscape")
      .field("NameScene44", &M::NameScene44, "name-entry panel 4, landscape")
      .field("NameScene55", &M::NameScene55, "name-entry panel 5, landscape")
      .field("NameScene66", &M::NameScene66, "name-entry panel 6, landscape")
      .field("difficult", &M::difficult, "the difficulty written into the run counters")
      .field("dificults", &M::dificults, "difficulty choice 1, 2 or 3 (easyNext, normalNext, hardNext)")
      .field("Name1", &M::Name1, "name field 1, landscape")
      .field("Name2", &M::Name2, "name field 2, landscape")
      .field("Name3", &M::Name3, "name field 3, landscape")
      .field("Name4", &M::Name4, "name field 4, landscape")
      .field("Name5", &M::Name5, "name field 5, landscape")
      .field("Name6", &M::Name6,
             "The name fields; the tick keeps the high score and resets the counters only while all six exist.")
      .field("StartScene11", &M::StartScene11, "start panel 1, landscape")
      .field("StartScene22", &M::StartScene22, "start panel 2, landscape")
      .field("StartScene33", &M::StartScene33, "start panel 3, landscape")
      .field("StartScene44", &M::StartScene44, "start panel 4, landscape")
      .field("StartScene55", &M::StartScene55, "start panel 5, landscape")
      .field("StartScene66", &M::StartScene66, "start panel 6, landscape")
      .field("Hscore", &M::Hscore, "shows the stored high score")
      .field("HplayerName", &M::HplayerName, "shows the stored high score's holder")
      .field("h", &M::h, "the name written with a new high score, shown when none is stored")
      .field("levelButtons", &M::levelButtons, "first level first")
      .field("levelReached", &M::levelReached, "as read by the last Levels")
      .field("levelLocks", &M::levelLocks, "the padlock of each level button, first level first")
      .field("levelLocksB", &M::levelLocksB, "the padlocks, portrait")
      .field("difficultyMarks", &M::difficultyMarks, "the marks beside easy, normal and hard")
      .field("difficultyMarksB", &M::difficultyMarksB, "the difficulty marks, portrait")
      .field("resetConfirm", &M::resetConfirm, "asks before the progress is wiped")
      .field("resetConfirmB", &M::resetConfirmB, "the same question, portrait")
      .field("bestTimes", &M::bestTimes, "the best time under each level button, first level first")
      .field("bestTimesB", &M::bestTimesB, "the best times, portrait")
      .field("bestRunButtons", &M::bestRunButtons, "each start panel's button that plays the best run back")
      .field("bestRunButtonsB", &M::bestRunButtonsB, "the best-run buttons, portrait");
  // The text name and the member are tied together only here, so a new handler needs its own line
  // before it can be found by name.
  t.method("Levels", &M::Levels)
      .method("Backs", &M::Backs)
      .method("LoadOptions", &M::LoadOptions)
      .method("HightScore", &M::HightScore)
      .method("easy", &M::easy)
      .method("normal", &M::normal)
      .method("hard", &M::hard)
      .method("easyNext", &M::easyNext)
      .method("normalNext", &M::normalNext)
      .method("hardNext", &M::hardNext)
      .method("NameScene1", &M::NameScene1)
      .method("NameScene2", &M::NameScene2)
      .method("NameScene3", &M::NameScene3)
      .method("NameScene4", &M::NameScene4)
      .method("NameScene5", &M::NameScene5)
      .method("NameScene6", &M::NameScene6)
      .method("SStart1", &M::SStart1)
      .method("SStart2", &M::SStart2)
      .method("SStart3", &M::SStart3)
      .method("SStart4", &M::SStart4)
      .method("SStart5", &M::SStart5)
      .method("SStart66", &M::SStart66)
      .method("PlayGameNextDemo", &M::PlayGameNextDemo)
      .method("PlayGameNextL1", &M::PlayGameNextL1)
      .method("PlayGameNextL2", &M::PlayGameNextL2)
      .method("PlayGameNextL3", &M::PlayGameNextL3)
      .method("PlayGameNextL4", &M::PlayGameNextL4)
      .method("PlayGameNextL5", &M::PlayGameNextL5)
      .method("PlayGameNextL6", &M::PlayGameNextL6)
      .method("resetUdaje", &M::resetUdaje)
      .method("KeepName", &M::KeepName)
      .method("AskReset", &M::AskReset)
      .method("ConfirmReset", &M::ConfirmReset)
      .method("CancelReset", &M::CancelReset)
      .method("ExitGame", &M::ExitGame)
      .method("WatchBest", &M::WatchBest);
}

void MenuScript::onCreate() {
  // A replay left for the menu is over: the player's own keys steer again; a run left for it is
  // no longer kept.
  if (auto* log = game().findService<RunLog>()) log->endReplay();
  if (auto* input = game().findSystem<host::Input>()) input->stopCapture();
  // Replaces any authored choice on creation, so the tick starts from difficultEasy in this menu's
  // own field; the difficulty in the run counters is not touched here.
  dificults = 1;
  auto& store = game().system<host::SettingsStore>();
  // The counters' score is only the fallback for a store without one. It is copied now, before the
  // first physics tick resets the counters, so the record check there still has the score of the
  // finished run.
  score = store.getInt(progress::kPlayerScore, game().require<ManagerNummers>().score);
  // The best score so far is the stored one: a lower run must not replace a higher record
  // just because the menu scene was loaded again.
  highScore = store.getInt(progress::kHighScore, 0);
  // The name typed on an earlier visit holds a new high score (the authored one until then).
  if (std::string typed = store.getString(progress::kPlayerName, ""); !typed.empty()) h = typed;
}

// Takes the name from the first field that is active in the hierarchy, trying the landscape ones
// first, and stops there, so one call keeps at most one name. With no active field nothing
// changes.
void MenuScript::KeepName() {
  for (host::Ref<host::TextField>* f :
       {&Name1, &Name2, &Name3, &Name4, &Name5, &Name6, &Name1B, &Name2B, &Name3B, &Name4B, &Name5B, &Name6B}) {
    host::TextField* field = f->get();
    if (!field || !field->entity().activeInHierarchy()) continue;
    std::string name = field->text;
    // Spaces around a name typed on a phone are not part of it.
    name.erase(0, name.find_first_not_of(' '));
    // "  Ann " is "Ann " after the first erase and "Ann" after this one. A text of spaces alone is
    // already empty here: the search gives npos, adding 1 wraps it to 0, and erasing from 0 is
    // valid on an empty string.
    name.erase(name.find_last_not_of(' ') + 1);
    if (name.empty()) return;  // nothing typed: the name stays as it was
    h = name;
    game().system<host::SettingsStore>().setString(progress::kPlayerName, h);
    return;
  }
}

// Called from each physics tick, so a turned phone or resized window is followed without an event.
// The two conditions exclude each other: 1080 x 1920 takes the first branch, 1920 x 1080 the
// second. Only the camera's depth changes; its x and y are kept.
void MenuScript::Res() {
  auto& screen = game().system<host::Renderer>();
  if (screen.screenWidth() <= screen.screenHeight()) {  // a square screen counts as portrait
    port = true;
    host::Vec3 p = cam->position();
    cam->setPosition({p.x, p.y, kPortraitDepth});
    PortraitObject->setActive(true);
    LandscapeObject->setActive(false);
  }
  if (screen.screenWidth() > screen.screenHeight()) {
    port = false;
    host::Vec3 p = cam->position();
    cam->setPosition({p.x, p.y, kLandscapeDepth});
    PortraitObject->setActive(false);
    LandscapeObject->setActive(true);
  }
}

void MenuScript::physicsTick() {
  Res();
  markDifficulty();
  // The layout and the difficulty marks come before this test because they do not depend on the
  // name fields; the record, the score labels and the counter reset below do wait for all six
  // landscape fields.
  if (!Name1 || !Name2 || !Name3 || !Name4 || !Name5 || !Name6) return;

  auto& store = game().system<host::SettingsStore>();
  // Strictly greater, so a score that equals the record leaves the earlier holder in place.
  // Raising highScore inside the branch keeps it from being taken again on the next tick.
  if (score > highScore) {
    highScore = score;
    store.setInt(progress::kHighScore, score);
    store.setString(progress::kHightScoreName, h);
  }
  // Read back from the store on each tick, so a new record or a reset shows at once without a
  // separate refresh.
  Hscore->text = std::to_string(store.getInt(progress::kHighScore, highScore));
  HplayerName->text = progress::shownHolder(store.getString(progress::kHightScoreName, h));

  if (dificults == 3)
    difficult = difficultHard;
  else if (dificults == 2)
    difficult = difficultNormal;
  else if (dificults == 1)
    difficult = difficultEasy;

  // Repeated for as long as the menu runs. The member score is a copy, so this reset does not
  // disturb the comparison above.
  game().require<ManagerNummers>().resetCounters();
}

void MenuScript::Levels() {
  // Read anew on each opening, so progress that was reset since the last visit takes effect here.
  // A store without the value gives the default level.
  levelReached = game().system<host::SettingsStore>().getInt(progress::kLevelReached, progress::kLevelReachedDefault);
  lockPast(levelButtons, levelReached);
  lockPast(levelButtonsB, levelReached);
  // Has to follow both lockPast calls, because the padlocks are taken from the buttons'
  // interactable flags.
  showLocks();
  showBestTimes();
  hide(HightScoreScene);
  hide(OptionsScene);
  hide(AudioManager);
  show(AudioLevels);
  show(AcLevels);
  hide(HightScoreSceneB);
  hide(OptionsSceneB);
  show(AcLevelsB);
}

// Undoes what Levels opened: the selection and its music go off and the menu's sound bank comes
// back on. It also closes the options and high-score panels, so the same handler serves as the way
// back from them.
void MenuScript::Backs() {
  hide(HightScoreScene);
  hide(OptionsScene);
  show(AudioManager);
  hide(AudioLevels);
  hide(AcLevels);
  hide(HightScoreSceneB);
  hide(OptionsSceneB);
  hide(AcLevelsB);
}

void MenuScript::LoadOptions() {
  show(OptionsScene);
  hide(AudioManager);
  hide(AudioLevels);
  show(OptionsSceneB);
}

// Closes the options so that the two panels are not open together; the level selection is left as
// it stands.
void MenuScript::HightScore() {
  show(HightScoreScene);
  hide(OptionsScene);
  hide(AudioManager);
  hide(AudioLevels);
  show(HightScoreSceneB);
  hide(OptionsSceneB);
}

// Unlike Backs, this leaves both sound entities off.
void MenuScript::closePanels() {
  hide(HightScoreScene);
  hide(OptionsScene);
  hide(AudioManager);
  hide(AudioLevels);
  hide(AcLevels);
  hide(HightScoreSceneB);
  hide(OptionsSceneB);
  hide(AcLevelsB);
}

// Writes straight into the run counters, where markDifficulty looks, so the mark moves on the next
// physics tick. A value for which difficultyChoice gives 0 is used but not stored, and without a
// settings store the choice still holds for this session.
void MenuScript::setDifficulty(float value) {
  game().require<ManagerNummers>().difficult = value;
  // Kept for the next launch of the game too.
  if (const int choice = progress::difficultyChoice(value))
    if (auto* store = game().findSystem<host::SettingsStore>()) store->setInt(progress::kDifficulty, choice);
  closePanels();
}

void MenuScript::easy() { setDifficulty(difficultEasy); }
void MenuScript::normal() { setDifficulty(difficultNormal); }
void MenuScript::hard() { setDifficulty(difficultHard); }
// These three only note a number; the next physics tick that gets past the name-field test turns
// 1, 2 or 3 into the menu's own difficult value. They neither store anything nor write to the run
// counters.
void MenuScript::easyNext() { dificults = 1; }
void MenuScript::normalNext() { dificults = 2; }
void MenuScript::hardNext() { dificults = 3; }

// Opens a name panel in both layouts and closes what could cover it, the loading panels included.
// The level selection and other name panels are not touched.
void MenuScript::openNameScene(host::Ref<host::Entity>& panel, host::Ref<host::Entity>& twin) {
  show(panel);
  hide(HightScoreScene);
  hide(LoadingScene);
  hide(AudioManager);
  hide(AudioLevels);
  hide(OptionsScene);
  show(twin);
  hide(HightScoreSceneB);
  hide(LoadingSceneB);
  hide(OptionsSceneB);
}

void MenuScript::NameScene1() { openNameScene(NameScene11, NameScene11B); }
void MenuScript::NameScene2() { openNameScene(NameScene22, NameScene22B); }
void MenuScript::NameScene3() { openNameScene(NameScene33, NameScene33B); }
void MenuScript::NameScene4() { openNameScene(NameScene44, NameScene44B); }
void MenuScript::NameScene5() { openNameScene(NameScene55, NameScene55B); }
void MenuScript::NameScene6() { openNameScene(NameScene66, NameScene66B); }

void MenuScript::openStartScene(host::Ref<host::Entity>& panel, host::Ref<host::Entity>& twin) {
  show(panel);
  show(twin);
}

// The number passed here sets the level to replay, its file name and the best-run button's index,
// so it must agree with the panels beside it.
void MenuScript::SStart1() { startPanel(1, StartScene11, StartScene11B); }
void MenuScript::SStart2() { startPanel(2, StartScene22, StartScene22B); }
void MenuScript::SStart3() { startPanel(3, StartScene33, StartScene33B); }
void MenuScript::SStart4() { startPanel(4, StartScene44, StartScene44B); }
void MenuScript::SStart5() { startPanel(5, StartScene55, StartScene55B); }
void MenuScript::SStart66() { startPanel(6, StartScene66, StartScene66B); }

namespace {
// Pads to two digits, 7 giving "Level07" and 12 giving "Level12". The result serves as scene name
// and as key for best runs, so it must match the names given to playLevel.
std::string levelName(int n) { return (n < 10 ? "Level0" : "Level") + std::to_string(n); }
}  // namespace

void MenuScript::showBestTimes() {
  auto& store = game().system<host::SettingsStore>();
  for (auto* labels : {&bestTimes, &bestTimesB})
    for (size_t i = 0; i < labels->size(); ++i) {
      host::TextLabel* l = (*labels)[i].get();
      if (!l) continue;
      // Labels are in level order from index 0, so label 0 shows Level01. An unset label is
      // skipped without shifting the ones after it.
      const bestrun::LevelBest best = bestrun::load(store, levelName(static_cast<int>(i) + 1));
      // Zero ticks means no best time, and the label is then cleared. Times are kept in physics
      // ticks, so the step length goes along to make seconds of them.
      l->text = best.ticks > 0 ? bestrun::formatTime(best.ticks, time().fixedStep) : "";
    }
}

void MenuScript::startPanel(int level, host::Ref<host::Entity>& panel, host::Ref<host::Entity>& twin) {
  startLevel_ = level;
  openStartScene(panel, twin);
  // The best run's button, while a replay of this version is kept for the level.
  auto& store = game().system<host::SettingsStore>();
  const std::string name = levelName(level);
  Replay::Refusal refusal;
  std::string why;
  // Loads the replay just to learn whether it is usable and drops it again; WatchBest does its own
  // load when the button is pressed.
  const bool kept = Replay::load(bestrun::replayFile(bestrun::dataFolder(store), name), name, refusal, why).has_value();
  // A missing replay is the normal case for a level without a best run and stays silent; other
  // refusals are logged with their reason. The refusal is read only after a failed load, since it
  // has no value of its own before that.
  if (!kept && refusal != Replay::Refusal::Missing) host::Log::warning(why + "; it is not offered");
  for (auto* buttons : {&bestRunButtons, &bestRunButtonsB}) {
    // Level 1 has index 0. A layout with fewer buttons, or an unset one, is passed over.
    const size_t i = static_cast<size_t>(level - 1);
    if (i < buttons->size() && (*buttons)[i]) (*buttons)[i]->setActive(kept);
  }
}

void MenuScript::WatchBest() {
  // Levels count from 1, so a smaller number means there is no level to play back.
  if (startLevel_ < 1) return;
  auto& store = game().system<host::SettingsStore>();
  const std::string name = levelName(startLevel_);
  Replay::Refusal refusal;
  std::string why;
  // Checked again because the file may have changed since the panel opened; on refusal the menu
  // stays as it is.
  auto replay = Replay::load(bestrun::replayFile(bestrun::dataFolder(store), name), name, refusal, why);
  if (!replay) {
    host::Log::warning(why + "; nothing to play back");
    return;
  }
  // The level loads after this frame: the replay's first frame is the next one.
  RunLog::of(game()).playReplay(std::move(*replay), time().frame);
  // Comes after the replay is handed over, so the run log already holds it when the scene is
  // requested.
  playLevel(name.c_str());
}

// Shared by the play handlers and WatchBest. The loading panels go on first and the scene is
// requested last, once the counters are reset and the menu's sounds are off.
void MenuScript::playLevel(const char* scene) {
  show(LoadingScene);
  show(LoadingSceneB);
  game().require<ManagerNummers>().resetCounters();
  hide(HightScoreScene);
  hide(AudioManager);
  hide(AudioLevels);
  hide(OptionsScene);
  hide(HightScoreSceneB);
  hide(OptionsSceneB);
  game().loadScene(scene);
}

// The demo is the seventh scene. The start handlers pass only 1 to 6, so WatchBest is never
// pointed at it.
void MenuScript::PlayGameNextDemo() { playLevel("Level07"); }
void MenuScript::PlayGameNextL1() { playLevel("Level01"); }
void MenuScript::PlayGameNextL2() { playLevel("Level02"); }
void MenuScript::PlayGameNextL3() { playLevel("Level03"); }
void MenuScript::PlayGameNextL4() { playLevel("Level04"); }
void MenuScript::PlayGameNextL5() { playLevel("Level05"); }
void MenuScript::PlayGameNextL6() { playLevel("Level06"); }

void MenuScript::resetUdaje() {
  // Both members must drop along with the stored values. If score stayed at 300 while highScore
  // became 0, the next physics tick would take 300 for a new record and store it again.
  score = 0;
  highScore = 0;
  auto& store = game().system<host::SettingsStore>();
  // Only the progress values written below change; the stored difficulty and the best runs stay.
  // The level buttons follow when Levels next reads the level reached.
  store.setInt(progress::kLevelReached, progress::kResetLevelReached);
  store.setInt(progress::kPlayerScore, progress::kResetPlayerScore);
  store.setInt(progress::kHighScore, progress::kResetHighScore);
  store.setString(progress::kHightScoreName, progress::kResetHightScoreName);
  h = progress::kResetHightScoreName;
}

void MenuScript::ExitGame() { game().quit(); }

void MenuScript::markDifficulty() {
  // The choice that counts is the one in the run counters (kept across scenes).
  const ManagerNummers* run = ManagerNummers::registered(game());
  // Falls back from the registered counters to whichever ones can be found, and after that to the
  // menu's own value, so a mark can be shown even without counters.
  if (!run) run = game().findFirst<ManagerNummers>();
  const float chosen = run ? run->difficult : difficult;
  // The order has to match the marks: easy, normal, hard. Exact float comparison works because
  // setDifficulty copies one of these same fields; a value equal to none of them turns the marks
  // off. Since this runs on each tick, a mark is switched only when its state differs.
  const float levels[3] = {difficultEasy, difficultNormal, difficultHard};
  for (auto* marks : {&difficultyMarks, &difficultyMarksB})
    for (size_t i = 0; i < marks->size() && i < 3; ++i)
      if (host::Entity* m = (*marks)[i].get(); m && m->activeSelf() != (chosen == levels[i]))
        m->setActive(chosen == levels[i]);
}

void MenuScript::showLocks() {
  auto fit = [](std::vector<host::Ref<host::Button>>& buttons, std::vector<host::Ref<host::Entity>>& locks) {
    // Stops at the shorter list, so a button without a padlock is allowed. With level 2 reached
    // and six fresh buttons, padlocks 3 to 6 show and the first two are hidden.
    for (size_t i = 0; i < buttons.size() && i < locks.size(); ++i)
      if (buttons[i] && locks[i]) locks[i]->setActive(!buttons[i]->interactable);
  };
  fit(levelButtons, levelLocks);
  fit(levelButtonsB, levelLocksB);
}

// Only shows the question; no progress changes until ConfirmReset. Either layout may lack its
// panel.
void MenuScript::AskReset() {
  for (auto* p : {&resetConfirm, &resetConfirmB})
    if (*p) (*p)->setActive(true);
}

void MenuScript::CancelReset() {
  for (auto* p : {&resetConfirm, &resetConfirmB})
    if (*p) (*p)->setActive(false);
}

// Wipes first, then closes the question in both layouts through the same path as a refusal.
void MenuScript::ConfirmReset() {
  resetUdaje();
  CancelReset();
}

HOST_COMPONENT(MenuScript);
