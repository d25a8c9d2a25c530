#include "app/Report.h"

#include "host/core/Game.h"
#include "host/core/Log.h"

namespace app {

host::Json buildReport(host::Game& game) {
  host::Json r = host::Json::object();
  r["scene"] = game.activeSceneName();
  r["buildIndex"] = game.activeSceneBuildIndex();
  r["frame"] = game.time().frame;
  r["time"] = game.time().time;
  r["faults"] = game.faultCount();
  host::Json errors = host::Json::array();
  for (const auto& line : host::Log::lines())
    if (line.level == host::LogLevel::Error && errors.size() < 20) errors.push_back(line.text);
  r["errors"] = errors;
  return r;
}

}  // namespace app
