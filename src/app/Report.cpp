/*
 * Describes the game as JSON for readers outside it: buildReport() gives the full state at one
 * moment, traceLine() a few values after each frame. Both look up systems, services and components
 * afresh on each call and keep nothing between calls. What a scene lacks is mostly left out rather
 * than filled with zeros, so a reader must test for a key before using it. Session adds the assets
 * folder and the measured frame rate to the report afterwards.
 */
#include "app/Report.h"

#include "camera/FpsTuvo.h"
#include "flow/BestRuns.h"
#include "flow/ManagerNummers.h"
#include "host/core/Game.h"
#include "host/core/Json.h"
#include "host/core/Log.h"
#include "host/render/Camera.h"
#include "host/render/Image.h"
#include "host/render/LayoutRect.h"
#include "host/render/Renderer.h"
#include "host/render/TextLabel.h"
#include "host/store/SettingsStore.h"
#include "movement/Controller2D.h"
#include "movement/Player.h"
#include "movement/boxpull.h"
#include "powerups/PowerUpManager.h"

namespace app {

// Session::finish() calls this at the end of a run, and the browser page at any time while the
// game runs. Names and texts go in as they are, so callers dump with the replace handler: by
// default dump() throws on invalid UTF-8.
host::Json buildReport(host::Game& game) {
  host::Json r = host::Json::object();
  r["scene"] = game.activeSceneName();
  r["buildIndex"] = game.activeSceneBuildIndex();
  r["frame"] = game.time().frame;
  r["time"] = game.time().time;
  r["faults"] = game.faultCount();
  if (const auto* screen = game.findSystem<host::Renderer>()) {
    // The JSON library makes a brace list an object only if every element is a pair starting with
    // a string; otherwise it becomes an array. One element of another shape would turn the whole
    // object here, or in the lists below, into an array.
    r["screen"] = {{"width", screen->screenWidth()}, {"height", screen->screenHeight()}};
    r["targetFrameRate"] = screen->targetFrameRate();
  }
  r["frameRateWindow"] = game.findFirst<FpsTuvo>() != nullptr;
  if (const auto* c = game.findFirst<ManagerNummers>()) {
    r["counters"] = {{"live", c->live},
                     {"score", c->score},
                     {"xPos", c->xPos},
                     {"yPos", c->yPos},
                     {"CheckPointScore", c->CheckPointScore},
                     {"difficult", c->difficult}};
  }
  if (const auto* log = game.findService<RunLog>()) {
    // The level run under way: its time in ticks, the frame (from the level's first) of its goal.
    host::Json run = {{"level", log->level},
                      {"ticks", log->ticks},
                      {"finished", log->finished},
                      {"goalFrame", log->finishFrame},
                      {"replay", log->replay}};
    // Next to goalFrame this shows whether the replay reached the goal on the same frame as the
    // kept run.
    if (log->replay) run["recordedGoalFrame"] = log->replayGoalFrame;
    // Outside a level there is no name to look a best run up by, so "best" is left out.
    if (const auto* store = game.findSystem<host::SettingsStore>(); store && !log->level.empty()) {
      const bestrun::LevelBest best = bestrun::load(*store, log->level);
      run["best"] = {{"ticks", best.ticks}, {"score", best.score}, {"cherries", best.cherries}};
    }
    r["run"] = run;
  }
  if (const auto* p = game.findFirst<Player>()) {
    const host::Vec3 at = p->entity().position();
    r["player"] = {{"position", {at.x, at.y, at.z}},
                   {"healthB", p->healthB},
                   {"score", p->score},
                   {"jump", p->jump},
                   {"enabled", p->enabled()}};
  }
  // Only the first enabled camera in findAll() order is reported; with none, the key is missing.
  for (host::Camera* c : game.findAll<host::Camera>())
    if (c->enabled()) {
      const host::Vec3 at = c->entity().position();
      r["camera"] = {{"name", c->entity().name()}, {"position", {at.x, at.y, at.z}}};
      break;
    }
  // Panels: full-screen pictures over the level (start, pause, game over, level complete ...).
  host::Json panels = host::Json::array();
  host::Json texts = host::Json::object();
  game.forEachEntity([&](host::Entity& e) {
    if (!e.activeInHierarchy()) return;
    // A panel is told by its anchors, exactly (0, 0) to (1, 1), plus an Image on the same entity.
    // A stretched entity that only groups others has no Image and does not count.
    if (auto* lr = e.findComponent<host::LayoutRect>();
        lr && lr->anchorMin == host::Vec2(0, 0) && lr->anchorMax == host::Vec2(1, 1) && e.findComponent<host::Image>())
      panels.push_back(e.name());
    if (auto* t = e.findComponent<host::TextLabel>(); t && t->enabled() && !t->text.empty()) {
      std::string key = e.name();
      // Entity names can repeat, and a plain assignment would keep only the last text. Three
      // labels named "Label" become "Label", "Label #2" and "Label #3".
      for (int i = 2; texts.contains(key); ++i) key = e.name() + " #" + std::to_string(i);
      texts[key] = t->text;
    }
  });
  r["panels"] = panels;
  r["texts"] = texts;
  // What the last frame drew over the world, in drawing order, each with its layer: the HUD's
  // widgets, the GUI, then the panels.
  if (const auto* screen = game.findSystem<host::Renderer>()) {
    host::Json drawn = host::Json::array();
    for (const host::DrawnBox& b : screen->drawnBoxes())
      drawn.push_back({{"name", b.name},
                       {"rect", {b.rect.x, b.rect.y, b.rect.width, b.rect.height}},
                       {"layer", b.panel ? "panel" : "hud"},
                       {"text", b.text}});
    r["drawn"] = drawn;
  }
  if (const auto* m = game.findService<PowerUpManager>()) {
    host::Json log = host::Json::array();
    for (const auto& e : m->logEntries()) log.push_back(e.powerUpName);
    r["powerUps"] = {{"count", m->Count()}, {"log", log}};
  }
  // Pushable boxes: where each is now and where it started.
  host::Json boxes = host::Json::array();
  for (const boxpull* b : game.findAll<boxpull>()) {
    const host::Vec3 at = b->entity().position();
    boxes.push_back({{"name", b->entity().name()},
                     {"position", {at.x, at.y, at.z}},
                     {"start", {b->lastPos.x, b->lastPos.y, b->lastPos.z}},
                     {"beingPushed", b->beingPushed}});
  }
  if (!boxes.empty()) r["boxes"] = boxes;
  host::Json errors = host::Json::array();
  // Keeps the first 20 error lines in log order: of 25 errors the last 5 are dropped, so the
  // earliest, often the cause of the rest, stay in.
  for (const auto& line : host::Log::lines())
    if (line.level == host::LogLevel::Error && errors.size() < 20) errors.push_back(line.text);
  r["errors"] = errors;
  return r;
}

// The caller dumps this without indentation and adds the newline, which keeps each frame on one
// line of the trace file.
host::Json traceLine(host::Game& game) {
  host::Json t = host::Json::object();
  t["frame"] = game.time().frame;
  t["time"] = game.time().time;
  t["scene"] = game.activeSceneName();
  if (const auto* p = game.findFirst<Player>()) {
    const host::Vec3 at = p->entity().position();
    t["position"] = {at.x, at.y};
    t["velocity"] = {p->currentVelocity().x, p->currentVelocity().y};
    const auto* c = p->findComponent<Controller2D>();
    // A player without a Controller2D counts as not grounded.
    t["grounded"] = c && c->collisions.below;
    t["health"] = p->healthB;
  } else {
    // Without a player, position is null and velocity, grounded and health are absent. The line is
    // still written, so the frames stay without gaps through menus.
    t["position"] = nullptr;
  }
  if (const auto* c = game.findFirst<ManagerNummers>()) t["lives"] = c->live;
  return t;
}

}  // namespace app
