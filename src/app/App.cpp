#include "app/App.h"

#include <SDL.h>

#include "app/FrameRateDisplay.h"
#include "app/Report.h"
#include "flow/BestRuns.h"
#include "flow/GameSetup.h"
#include "flow/OptionsService.h"
#include "host/audio/Audio.h"
#include "host/core/Game.h"
#include "host/core/Json.h"
#include "host/core/Log.h"
#include "host/input/Input.h"
#include "host/render/Renderer.h"
#include "host/store/SettingsStore.h"
#include "host/tilemap/EditorTypes.h"
#include "host/tilemap/LiveReload.h"

#ifdef __EMSCRIPTEN__
#include "app/Web.h"
#endif

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace app {

namespace {

/// The services the program's game runs on, each with its real or headless backend.
host::Services servicesFor(const Options& options, const std::string& firstScene) {
  host::Services s;
  s.version = SKOKAN_VERSION;
  s.firstScene = firstScene;
  s.input = true;
  s.inputDevices = !options.headless;
  if (options.input) s.inputScript = *options.input;
  if (options.record) s.inputRecord = *options.record;
  s.physics2D = s.physics3D = true;
  s.sound = true;
  s.soundDevice = !options.headless;
#ifdef __EMSCRIPTEN__
  // In a browser the store lives in the page's persistent storage, copied there after each write.
  // The page has no threads: each change is written within the call that made it, and the copy
  // starts once that write is in the file.
  s.settings = options.settings ? std::filesystem::path(*options.settings) : std::filesystem::path(web::kSettingsFile);
  s.settingsInline = true;
  s.onSettingsWritten = web::persistSettings;
#else
  s.settings = options.settings ? std::filesystem::path(*options.settings) : host::SettingsStore::defaultPath();
#endif
  host::RendererOptions view;
  view.headless = options.headless;
  view.width = options.windowWidth;
  view.height = options.windowHeight;
  view.fullscreen = options.fullscreen;
  view.debugDraw = options.debugDraw;
  // Nobody sees a headless frame: only the one a screenshot keeps is drawn, unless asked.
  view.drawOnRequest = options.headless && !options.render;
#ifdef __EMSCRIPTEN__
  // The browser calls each frame at the display's refresh; the page skips calls itself, so the
  // renderer never waits (without threads a wait would spin the page's only thread).
  view.paceFrames = false;
#endif
  s.renderer = view;
  return s;
}

/// Set by SIGTERM or SIGINT: the run ends after the frame it came in, as a close request does
/// (the settings written, the report and screenshot made).
volatile std::sig_atomic_t gStopAsked = 0;

#ifndef __EMSCRIPTEN__
void askStop(int) { gStopAsked = 1; }
#endif

void stopOnSignals() {
#ifndef __EMSCRIPTEN__
  std::signal(SIGTERM, askStop);
  std::signal(SIGINT, askStop);
#endif
}

/// Hands each pending SDL event to the services that want it; a close request quits.
void pollEvents(host::Game& game) {
  auto* renderer = game.findSystem<host::Renderer>();
  auto* input = game.findSystem<host::Input>();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) game.quit();
    if (renderer) renderer->handleEvent(e);
    if (input) input->handleEvent(e);
  }
}

/// Where the assets come from, and which of the places it was.
struct AssetsFolder {
  std::string path;
  std::string from;  // "--assets", "installed", "beside the program", "build tree"
};

/// --assets when given; otherwise the installed share folder next to the program's own bin
/// folder (../share/skokan), a copied assets folder beside the program, then the source tree
/// the program was built from. Empty path: none holds a project.json (`tried` lists them).
AssetsFolder findAssets(const Options& o, std::string& tried) {
  if (!o.assets.empty()) return {o.assets, "--assets"};
  std::vector<AssetsFolder> places;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    places.push_back({(exe.parent_path().parent_path() / "share" / "skokan").string(), "installed"});
    places.push_back({(exe.parent_path() / "assets").string(), "beside the program"});
  }
  places.push_back({SKOKAN_DEFAULT_ASSETS, "build tree"});
  for (const auto& p : places) {
    if (std::filesystem::exists(std::filesystem::path(p.path) / "project.json", ec)) return p;
    tried += (tried.empty() ? "" : ", ") + p.path;
  }
  return {};
}

}  // namespace

int run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = parseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "skokan: %s\n%s", error.c_str(), usageText());
    return 2;
  }
  if (options->help) {
    std::fputs(usageText(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("skokan %s\n", SKOKAN_VERSION);
    return 0;
  }
  // A component name taken twice would make scenes ambiguous: refuse to start.
  if (!host::Registry::problems().empty()) {
    for (const auto& p : host::Registry::problems()) std::fprintf(stderr, "skokan: %s\n", p.c_str());
    return 2;
  }
  if (options->tiledProject) {
    std::string tried;
    const AssetsFolder found = findAssets(*options, tried);
    if (found.path.empty()) {
      std::fprintf(stderr, "skokan: no assets found (looked in %s); give --assets DIR\n", tried.c_str());
      return 2;
    }
    try {
      auto path = host::writeTiledProject(found.path);
      std::printf("%s\n", path.string().c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "skokan: %s\n", e.what());
      return 2;
    }
    return 0;
  }
  if (options->schema) {
    std::printf("%s\n", host::Registry::schema().dump(2).c_str());
    return 0;
  }
  return run(*options);
}

int run(const Options& given) {
  Options o = given;
  if (o.replay) o.scene = o.replay;
  std::string tried;
  const AssetsFolder found = findAssets(o, tried);
  if (found.path.empty()) {
    std::fprintf(stderr, "skokan: no assets found (looked in %s); give --assets DIR\n", tried.c_str());
    return 2;
  }
  const std::string& assets = found.path;
  std::unique_ptr<host::Game> game;
  std::optional<host::Project> project;
  try {
    project = host::Project::load(assets);
  } catch (const host::LoadError& e) {
    std::fprintf(stderr, "skokan: %s\n", e.what());
    return 2;
  }
  std::string start = o.scene.value_or("");
  if (start.empty()) {
    if (project->buildOrder.empty()) {
      std::fprintf(stderr, "skokan: %s/project.json: buildOrder: empty, and no --scene given\n", assets.c_str());
      return 2;
    }
    start = project->buildOrder[0];
  }
  try {
    game = makeGame(std::move(*project), servicesFor(o, start));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skokan: %s\n", e.what());
    return 2;
  }

  if (o.replay) {
    // The level's best run: its input steers from the level's first frame, from the start it had.
    auto& store = game->system<host::SettingsStore>();
    Replay::Refusal refusal;
    std::string why;
    auto replay = Replay::load(bestrun::replayFile(bestrun::dataFolder(store), *o.replay), *o.replay, refusal, why);
    if (!replay) {
      std::fprintf(stderr, "skokan: --replay %s: %s\n", o.replay->c_str(), why.c_str());
      return 2;
    }
    // Headless, the run ends a second after the goal unless --frames says otherwise.
    if (o.headless && !o.frames) o.frames = static_cast<long>(replay->goalFrame) + 60;
    RunLog::of(*game).playReplay(std::move(*replay), 0);
  }
  try {
    game->loadSceneNow(start);
  } catch (const std::exception& e) {  // a LoadError naming the file and place, whatever the reader
    std::fprintf(stderr, "skokan: %s\n", e.what());
    return 2;
  }

  stopOnSignals();
  auto session = std::make_unique<Session>(o, std::move(game));
  if (o.trace) {
    session->trace = std::make_unique<std::ofstream>(*o.trace, std::ios::binary | std::ios::trunc);
    if (!*session->trace) {
      std::fprintf(stderr, "skokan: --trace %s: cannot write the file\n", o.trace->c_str());
      return 2;
    }
  }
  session->assets = found.path;
  session->assetsFrom = found.from;
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: it calls one frame per display refresh, and this call never returns.
  // The session lives on for the page's lifetime.
  web::runInBrowser(std::move(session));
  return 0;
#else
  while (session->step()) {
  }
  return session->finish();
#endif
}

Session::~Session() = default;

Session::Session(const Options& options, std::unique_ptr<host::Game> g)
    : o(options),
      game(std::move(g)),
      fixedStep(o.headless || o.dt.has_value()),
      dt(static_cast<float>(o.dt.value_or(1.0 / 60.0))),
      last(Clock::now()),
      started(last),
      frameRate(std::make_unique<FrameRateDisplay>()) {
  if (o.watch) watcher = std::make_unique<host::SceneWatcher>(*game);
}

bool Session::step() {
  if (o.frames && n >= *o.frames) return false;
  if (gStopAsked) return false;
  float frameDt = dt;
  if (!fixedStep) {
    auto now = Clock::now();
    frameDt = std::chrono::duration<float>(now - last).count();
    last = now;
  }
  // A recorded session replays with the frame times it was played with; a scripted screen
  // size is in place before the frame that asks for it runs.
  if (auto* input = game->findSystem<host::Input>()) {
    const std::uint64_t next = game->time().frame + 1;
    if (auto recorded = input->scriptedDelta(next)) frameDt = *recorded;
    if (auto size = input->scriptedScreenSize(next))
      if (auto* renderer = game->findSystem<host::Renderer>()) renderer->setScreenSize(size->first, size->second);
  }
  if (!o.headless) pollEvents(*game);
  if (game->quitRequested()) return false;
  if (watcher) watcher->poll();
  bool shotDue = false;
  for (const auto& shot : o.screenshotsAt) shotDue |= shot.frame == n + 1;
  if ((o.screenshot && o.frames && n + 1 == *o.frames) || shotDue)
    if (auto* renderer = game->findSystem<host::Renderer>()) renderer->drawNextFrame();
  game->frame(frameDt);
  ++n;
  if (shotDue)
    for (const auto& shot : o.screenshotsAt)
      if (shot.frame == n) {
        auto* renderer = game->findSystem<host::Renderer>();
        if (!renderer || !renderer->saveScreenshot(shot.file))
          std::fprintf(stderr, "skokan: --screenshot-at %ld %s: the picture could not be written\n", shot.frame,
                       shot.file.c_str());
      }
  if (trace) *trace << traceLine(*game).dump(-1, ' ', false, host::Json::error_handler_t::replace) << '\n';
  if (game->quitRequested()) return false;
  frameRate->afterFrame(*game);
  // The options' frame-rate switch: the window is up from the start when it is on, and goes
  // up or down whenever the options panel turns it (F2 still toggles it in between).
  if (auto* options = game->findSystem<OptionsService>(); options && options->changes() != optionsSeen) {
    optionsSeen = options->changes();
    const bool want = options->options().showFrameRate;
    if (want != frameRateOption) {
      frameRateOption = want;
      if (frameRate->shown() != want) frameRate->toggle(*game);
    }
  }
  return true;
}

int Session::finish() {
  const double runSeconds = std::chrono::duration<double>(Clock::now() - started).count();
  // Settings still on their way to the disk get there before the run is reported or ends.
  if (auto* store = game->findSystem<host::SettingsStore>()) store->flush();
  int status = 0;
  if (auto* input = game->findSystem<host::Input>()) {
    if (std::string failed = input->finishRecording(); !failed.empty()) {
      host::Log::error("--record " + failed);
      std::fprintf(stderr, "skokan: --record %s\n", failed.c_str());
      status = 1;
    }
  }

  if (o.screenshot) {
    auto* renderer = game->findSystem<host::Renderer>();
    if (!renderer || !renderer->saveScreenshot(*o.screenshot)) {
      std::fprintf(stderr, "skokan: --screenshot %s: the picture could not be written\n", o.screenshot->c_str());
      return 1;
    }
  }

  // Paths from the command line land in logged lines as they are, valid UTF-8 or not.
  if (o.report) {
    host::Json report = buildReport(*game);
    report["assets"] = assets;
    report["assetsFrom"] = assetsFrom;
    // A window is paced to the target frame rate: what it reached, over the whole run.
    if (!o.headless && n > 0 && runSeconds > 0) report["measuredFrameRate"] = n / runSeconds;
    std::printf("%s\n", report.dump(2, ' ', false, host::Json::error_handler_t::replace).c_str());
  }
  return status;
}

}  // namespace app
