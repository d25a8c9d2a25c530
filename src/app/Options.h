#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  std::string assets;                     // --assets DIR
  std::optional<std::string> scene;       // --scene NAME
  bool headless = false;                  // --headless
  std::optional<long> frames;             // --frames N
  std::optional<double> dt;               // --dt SECONDS
  std::optional<std::string> input;       // --input FILE
  std::optional<std::string> record;      // --record FILE
  std::optional<std::string> replay;      // --replay LEVEL: the level's best run, played back
  std::optional<std::string> settings;    // --settings FILE
  std::optional<std::string> screenshot;  // --screenshot FILE.png
  struct Shot {
    long frame;
    std::string file;
  };
  std::vector<Shot> screenshotsAt;        // --screenshot-at FRAME FILE.png (repeatable)
  std::optional<std::string> trace;       // --trace FILE: one JSON line a frame
  int windowWidth = 0, windowHeight = 0;  // --window WxH; 0 takes assets/project.json "window"
  bool fullscreen = false;                // --fullscreen
  bool debugDraw = false;                 // --debug-draw
  bool report = false;                    // --report
  bool render = false;                    // --render: draw every headless frame
  bool schema = false;                    // --schema
  bool tiledProject = false;              // --tiled-project
  bool watch = false;                     // --watch
  bool help = false, version = false;
};

/// Parses argv; on a bad argument returns nullopt and sets error.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usageText();

}  // namespace app
