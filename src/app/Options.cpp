/*
 * Turns the command-line words into an Options value, or into no value and a one-line error.
 * parseOptions() walks the words once, checks each number and range on the spot, and after the
 * loop refuses options that clash, so their order on the line does not matter. run() then prints
 * the error with usageText() and exits with status 2. A new option needs a field in Options, a
 * branch in the chain and a line in the usage text.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace app {

const char* usageText() {
  return R"(usage: skokan [options]
  --scene NAME          start at this scene (default: build index 0)
  --headless            no window, no sound device
  --frames N            run N frames, then exit
  --dt SECONDS          fixed frame time (headless default 1/60)
  --input FILE          scripted input: "FRAME +KEY", "FRAME -KEY", "FRAME click ENTITY"
  --record FILE         record the keys and clicks of this session to FILE
  --replay LEVEL        play the best run kept of LEVEL (its input, as it was played); headless
                        without --frames it ends a second after the goal
  --settings FILE       the settings store to use
  --screenshot FILE.png write the last frame as a PNG
  --screenshot-at FRAME FILE.png
                        write frame FRAME as a PNG (repeatable)
  --trace FILE          write one JSON line a frame: scene, player position, velocity,
                        grounded, health, lives
  --render              headless: draw every frame (otherwise only the --screenshot one)
  --window WxH          window (or off-screen) size in pixels, default from project.json
  --fullscreen          start fullscreen (F11 toggles)
  --debug-draw          draw colliders, rays and debug lines (F3 toggles)
  --report              print one JSON object describing the run at exit (scene, player,
                        camera, open panels, the texts on screen)
  --assets DIR          run from another assets folder
  --schema              print every component type (fields, kinds, defaults, methods, tick
                        order) as JSON, and exit
  --tiled-project       write the map editor's property types (every template as a class
                        with its components' fields) to ASSETS/maps/skokan.tiled-project
  --watch               load the scene again when its map, a tileset or a template changes
  --help, --version
)";
}

namespace {
// True only when the whole string is a number that fits a long: "12x" stops at the x, "" and "+5"
// do not parse, and an overflow sets ec. "12x" still leaves 12 in out, so use out only on true.
bool parseLong(const std::string& s, long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
// The end pointer must reach the end of the string, which refuses "0.5s". An empty string would
// pass that test, since strtod stops where it began, hence the separate check.
bool parseDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size();
}
}  // namespace

// The first bad word ends the parse, even after --help. An option given twice keeps its last
// value, except --screenshot-at, which adds one shot each time.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word and moves i past it, so the loop does not read it as an option. The word
    // is taken as it stands, dashes included: "--frames -1" reaches the range check below.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--schema")
      o.schema = true;
    else if (a == "--tiled-project")
      o.tiledProject = true;
    else if (a == "--watch")
      o.watch = true;
    else if (a == "--headless")
      o.headless = true;
    else if (a == "--report")
      o.report = true;
    else if (a == "--fullscreen")
      o.fullscreen = true;
    else if (a == "--debug-draw")
      o.debugDraw = true;
    else if (a == "--render")
      o.render = true;
    else if (a == "--scene") {
      if (!value(v)) return {};
      // run() reads an empty scene name as none given and would quietly start the first scene of
      // the build order.
      if (v.empty()) {
        error = "--scene needs the name of a scene";
        return {};
      }
      o.scene = v;
    } else if (a == "--assets") {
      if (!value(v)) return {};
      o.assets = v;
    } else if (a == "--input") {
      if (!value(v)) return {};
      o.input = v;
    } else if (a == "--replay") {
      if (!value(v)) return {};
      if (v.empty()) {
        error = "--replay needs the name of a level";
        return {};
      }
      o.replay = v;
    } else if (a == "--record") {
      if (!value(v)) return {};
      o.record = v;
    } else if (a == "--settings") {
      if (!value(v)) return {};
      o.settings = v;
    } else if (a == "--screenshot") {
      if (!value(v)) return {};
      o.screenshot = v;
    } else if (a == "--trace") {
      if (!value(v)) return {};
      o.trace = v;
    } else if (a == "--screenshot-at") {
      long n = 0;
      std::string file;
      if (!value(v)) return {};
      // Session::step() compares the shot with n + 1, which is 1 for the first frame, so a shot at
      // 0 would never come due.
      if (!parseLong(v, n) || n < 1) {
        error = "--screenshot-at needs a frame number from 1, got '" + v + "'";
        return {};
      }
      if (!value(file)) return {};
      o.screenshotsAt.push_back({n, file});
    } else if (a == "--frames") {
      long n;
      if (!value(v)) return {};
      // 0 is allowed: the scene loads, step() returns false at once, and the report shows the
      // state before any frame.
      if (!parseLong(v, n) || n < 0) {
        error = "--frames needs a whole number of frames, got '" + v + "'";
        return {};
      }
      o.frames = n;
    } else if (a == "--dt") {
      double d;
      if (!value(v)) return {};
      // The range input scripts allow: far shorter frames would all but stop game time.
      if (!parseDouble(v, d) || !(d >= 0.0001 && d <= 1)) {
        // "nan" ends here too: strtod accepts it, but it fails both comparisons, and the test asks
        // for what must hold.
        error = "--dt needs seconds from 0.0001 to 1, got '" + v + "'";
        return {};
      }
      o.dt = d;
    } else if (a == "--window") {
      if (!value(v)) return {};
      auto x = v.find('x');
      long w, h;
      // "1280x720" splits at the first x into 1280 and 720; "1280x720x2" fails because "720x2" is
      // no number. The parses come before the comparisons, as w and h hold nothing until then. The
      // lower bound also keeps 0 free to mean the project's own size.
      if (x == std::string::npos || !parseLong(v.substr(0, x), w) || !parseLong(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 8192 || h > 8192) {
        error = "--window needs WIDTHxHEIGHT (64 to 8192 each), got '" + v + "'";
        return {};
      }
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else {
      error = "unknown argument '" + a + "'";
      return {};
    }
  }
  if (o.replay && o.input) {
    error = "--replay plays the kept run's input: it takes no --input script";
    return {};
  }
  if (o.replay && o.scene && *o.scene != *o.replay) {
    error = "--replay " + *o.replay + " starts in its own level, not in --scene " + *o.scene;
    return {};
  }
  if (o.input && o.record) {
    std::error_code ec;
    // equivalent() catches one file under two spellings, such as "run.txt" and "./run.txt". With
    // ec it returns false instead of throwing when a file does not exist yet.
    if (*o.input == *o.record || std::filesystem::equivalent(*o.input, *o.record, ec)) {
      error = "--record " + *o.record + " would overwrite the --input script it replays";
      return {};
    }
  }
  return o;
}

}  // namespace app
