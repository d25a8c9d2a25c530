// The program on maps it must refuse: exit status 2, and a message naming the map file and the
// object, layer or tileset at fault.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HostileMaps.h"
#include "host/core/SceneLoader.h"
#include "support/TempDir.h"

namespace {

// Runs the built game as a separate process and judges it from outside, by its exit status, its
// printed text and the files it writes. The short tests go through runScene, which waits for the
// program to end and hands back an Outcome. The live-reload test keeps one process running
// instead, swaps its map with save, and polls the log with readAll and count for each answer. Maps
// that a test changes are written in a temporary folder.
const std::string kAssets = std::string(SKOKAN_TEST_DATA_DIR) + "/data/assets";

struct Outcome {
  // Stays -1 when the program could not be started or did not exit by itself, so it matches
  // neither the expected 0 nor the expected 2.
  int status = -1;
  std::string text;  // standard output and error
};

// Binary and assets path are quoted for the shell but the scene is not, so a scene name must be
// one plain word. The settings path lies below /dev/null, which is not a folder, so no saved
// settings can exist there to change the result.
Outcome runScene(const std::string& scene, const std::string& assets = kAssets) {
  std::string cmd = std::string("'") + SKOKAN_BINARY + "' --headless --frames 2 --assets '" + assets +
                    "' --settings /dev/null/none --scene " + scene + " 2>&1";
  Outcome o;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return o;
  std::array<char, 4096> buf;
  // The pipe is read to its end before pclose; a program with much to say would otherwise block on
  // a full pipe or lose its reader.
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) o.text.append(buf.data(), n);
  int st = pclose(p);
  // A crash cannot pass as a refusal: it gives -1 here, or 128 plus the signal number when the
  // shell reports it.
  o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return o;
}

TEST(MapProgram, EachRefusedMapStopsTheProgramWithStatusTwoAndSaysWhere) {
  struct Case {
    const char* scene;
    // Each fragment is looked for by itself anywhere in the text, so their order and the words
    // between them are free.
    std::vector<std::string> said;
  };
  const std::vector<Case> cases = {
      {"BadClass", {"maps/BadClass.tmj", "object 7", "unknown class 'Spaceship'"}},
      {"BadProperty", {"maps/BadProperty.tmj", "object 8", "Sprite.frmae"}},
      {"BadKind", {"maps/BadKind.tmj", "object 9", "Sprite.frame"}},
      {"BadReference", {"maps/BadReference.tmj", "object 10", "FixedJoint.connectedBody", "object 99"}},
      {"MissingTileset", {"maps/MissingTileset.tmj", "tileset 'nowhere.tsj'"}},
  };
  for (const auto& k : cases) {
    Outcome o = runScene(k.scene);
    EXPECT_EQ(o.status, 2) << k.scene << ": " << o.text;
    for (const auto& s : k.said) EXPECT_NE(o.text.find(s), std::string::npos) << k.scene << ": " << o.text;
  }
}

TEST(MapProgram, DamagedXmlMapsStopTheProgramWithStatusTwoAndTheirLine) {
  struct Case {
    const char* scene;
    std::vector<std::string> said;
  };
  // Here file, line and fault are partly one string, which also fixes their order: the line number
  // has to follow the file name directly.
  const std::vector<Case> cases = {
      {"UnclosedXml", {"maps/UnclosedXml.tmx: line 5", "not well-formed XML"}},
      {"MissingTilesetXml", {"maps/MissingTilesetXml.tmx: line 3: tileset 'nowhere.tsx': missing"}},
  };
  for (const auto& k : cases) {
    Outcome o = runScene(k.scene);
    EXPECT_EQ(o.status, 2) << k.scene << ": " << o.text;
    for (const auto& s : k.said) EXPECT_NE(o.text.find(s), std::string::npos) << k.scene << ": " << o.text;
  }
  // The counterpart to the refusals: a sound XML map must still run, or a reader that refused all
  // XML would pass the cases above.
  EXPECT_EQ(runScene("ExternalXml").status, 0);
}

TEST(MapProgram, AGoodMapRunsCleanly) {
  Outcome o = runScene("Basic");
  EXPECT_EQ(o.status, 0) << o.text;
}

// A file that cannot be opened reads as an empty string, without an error; callers have to check
// for that themselves.
std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The editor's project is written from the templates and the component types: a template or a
// field added without writing it again leaves the editor offering the old classes.
TEST(MapProgram, TheCommittedEditorProjectIsWhatTheProgramWritesForTheShippedTemplates) {
  namespace fs = std::filesystem;
  const fs::path shipped = SKOKAN_ASSETS_DIR;
  // The process id keeps test processes running at the same time apart; the remove_all clears what
  // an earlier run with the same id may have left.
  const fs::path dir = fs::temp_directory_path() / ("skokan-tiled-project-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "maps");
  // Only the templates are linked in. The maps folder is a real one, so the project file is
  // written here and not over the committed one it is compared with.
  fs::create_directory_symlink(shipped / "templates", dir / "templates");
  std::string cmd = std::string("'") + SKOKAN_BINARY + "' --tiled-project --assets '" + dir.string() + "' 2>&1";
  Outcome o;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) o.text.append(buf.data(), n);
  int st = pclose(p);
  o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  EXPECT_EQ(o.status, 0) << o.text;
  const std::string written = fileText(dir / "maps" / "skokan.tiled-project");
  // Removes the link to the templates, not the folder it points to. The written file has to be
  // read before this.
  fs::remove_all(dir);
  // Without this check two unreadable files would compare as equal, both being empty.
  EXPECT_FALSE(written.empty());
  EXPECT_TRUE(written == fileText(shipped / "maps" / "skokan.tiled-project"))
      << "assets/maps/skokan.tiled-project is not what the game writes for assets/templates: "
         "run build/skokan --tiled-project and commit the file";
}

TEST(MapProgram, EachHostileMapStopsTheProgramWithStatusTwoAndSaysWhere) {
  testsupport::TempDir tmp("hostile-program");
  const std::filesystem::path assets = tmp.dir() / "assets";
  std::filesystem::copy(hostile::kFixtureAssets, assets, std::filesystem::copy_options::recursive);
  const host::Json base = hostile::basicMap();
  // Each case gets a map name of its own, so all can be written before the first run. The case
  // name becomes part of an unquoted scene argument in runScene and must suit the shell.
  for (const hostile::Case& k : hostile::cases()) hostile::make(k, base, assets, "Hostile" + k.name);
  for (const hostile::Case& k : hostile::cases()) {
    SCOPED_TRACE(k.name);
    Outcome o = runScene("Hostile" + k.name, assets.string());
    EXPECT_EQ(o.status, 2) << o.text;
    EXPECT_NE(o.text.find("maps/Hostile" + k.name + ".tmj: "), std::string::npos) << o.text;
    for (const auto& said : k.said) EXPECT_NE(o.text.find(said), std::string::npos) << o.text;
  }
}

// --- live reload in the running program ----------------------------------------------------------

std::string readAll(const std::filesystem::path& p) {
  // Also used on the log while the game is still writing it, so the result is only what has
  // arrived so far; a file not there yet reads as empty.
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// Saves as an editor does: the whole file at once (written beside it, then renamed over it).
void save(const std::filesystem::path& file, const std::string& text) {
  // The temporary stream closes at the end of its statement, so the text is complete before the
  // rename. Being in the same folder, the rename replaces the map in one step and the watcher
  // cannot catch it half-written.
  const auto temp = file.string() + ".saving";
  std::ofstream(temp, std::ios::binary | std::ios::trunc) << text;
  std::filesystem::rename(temp, file);
}

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

/// Changes to a map that any map can take, with what the refusal must say.
struct Save {
  const char* name;
  // Gets the assets folder as well, for cases that need a file beside the map, such as a template
  // or a pipe.
  std::function<void(host::Json& map, const std::filesystem::path& assets)> change;
  const char* said;
};

// Returns a reference into the map, so what a case pushes onto the layer lands in the map that is
// saved. Only top-level layers are searched, not those inside a group.
host::Json& firstOf(host::Json& map, const char* type) {
  for (auto& l : map["layers"])
    if (l["type"] == type) return l;
  throw std::runtime_error(std::string("no layer of type ") + type);
}

// The game's own Level01 runs with --watch; each hostile save of its map is refused in the log,
// the game goes on (the process is still there, the run ends cleanly when asked), and the player
// is where it stood: at rest on the ground where it starts, as in a run without the saves.
TEST(MapProgram, LiveReloadRefusesEachHostileSaveAndTheLevelPlaysOn) {
  namespace fs = std::filesystem;
  // Declared before the reaper below and so destroyed after it: the game is stopped before its
  // folder is deleted.
  testsupport::TempDir tmp("watch-program");
  const fs::path shipped = SKOKAN_ASSETS_DIR, assets = tmp.dir() / "assets";
  // The maps and templates a copy of their own; the rest links to the shipped folders.
  fs::create_directories(assets);
  for (const auto& e : fs::directory_iterator(shipped)) {
    const auto name = e.path().filename();
    if (name == "maps" || name == "templates")
      fs::copy(e.path(), assets / name, fs::copy_options::recursive);
    else if (e.is_directory())
      fs::create_directory_symlink(e.path(), assets / name);
    else
      fs::copy_file(e.path(), assets / name);
  }
  const fs::path map = assets / "maps" / "Level01.tmj";
  // Stays unchanged throughout; each case alters a fresh copy, so faults do not add up from one
  // save to the next.
  const host::Json level = host::readJsonFile(map);
  const std::vector<Save> saves = {
      {"a flag of the wrong kind", [](host::Json& m, const fs::path&) { m["layers"][0]["visible"] = "yes"; },
       "visible: expected true or false"},
      {"a layer type that is a number", [](host::Json& m, const fs::path&) { m["layers"][0]["type"] = 5; },
       "type: expected a string, got 5"},
      {"a first id that is text", [](host::Json& m, const fs::path&) { m["tilesets"][0]["firstgid"] = "1"; },
       "firstgid: expected a whole number"},
      {"a class name of 300 characters",
       [](host::Json& m, const fs::path&) {
         firstOf(m, "objectgroup")["objects"].push_back(
             {{"id", 99999}, {"type", std::string(300, 'C')}, {"x", 0}, {"y", 0}, {"point", true}});
       },
       "300 characters long"},
      {"a template that is /dev/zero",
       [](host::Json& m, const fs::path&) {
         // /dev/zero has no end, so the path must be refused before anything tries to read the
         // whole file.
         firstOf(m, "objectgroup")["objects"].push_back({{"id", 99999}, {"template", "/dev/zero"}});
       },
       "is an absolute path"},
      {"a template that holds itself",
       [](host::Json& m, const fs::path& a) {
         hostile::gameTemplate(a, "Loop", host::Json::array({{{"template", "Loop"}}}));
         firstOf(m, "objectgroup")["objects"].push_back(
             {{"id", 99999}, {"type", "Loop"}, {"x", 0}, {"y", 0}, {"point", true}});
       },
       "template 'Loop' holds a copy of itself ('Loop' -> 'Loop')"},
      {"a tileset that is a pipe",
       [](host::Json& m, const fs::path& a) {
         ::mkfifo((a / "maps" / "pipe.tsj").c_str(), 0644);
         // Nobody writes to this pipe, and a plain open for reading would wait for a writer. A
         // game that got stuck there would log no refusal, and awaitLog would run out.
         m["tilesets"][0] = {{"firstgid", 1}, {"source", "pipe.tsj"}};
       },
       "is a pipe, not a file"},
      {"a layer offset beyond a float", [](host::Json& m, const fs::path&) { m["layers"][0]["offsetx"] = 1e39; },
       "outside the range of a float"},
      {"twelve layers of a million cells",
       [](host::Json& m, const fs::path&) {
         // Each layer alone has 1000 x 1000 cells; it is the sum, 12 million on top of the level's
         // own, that is refused.
         for (int i = 0; i < 12; ++i) m["layers"].push_back(hostile::emptyLayer("Big" + std::to_string(i), 1000, 1000));
       },
       "tile cells a level may hold in all its layers"},
      {"a chunk whose place overflows",
       [](host::Json& m, const fs::path&) {
         // 2147483647 is the largest 32-bit signed integer, so adding the chunk's width of 16 to
         // its x would overflow.
         m["layers"].push_back(
             {{"type", "tilelayer"},
              {"name", "Chunks"},
              {"chunks",
               host::Json::array(
                   {{{"x", 2147483647}, {"y", 0}, {"width", 16}, {"height", 1}, {"data", host::Json::array()}}})}});
       },
       "x: expected a whole number"},
  };

  // Kept apart because the report on standard output must parse as JSON, while the log is searched
  // as text.
  const fs::path out = tmp.dir() / "out.txt", err = tmp.dir() / "err.txt";
  const std::string settings = (tmp.dir() / "settings.json").string();
  // The frame count is practically endless; the run is meant to end by the SIGTERM below, not by
  // itself.
  std::vector<std::string> args = {SKOKAN_BINARY, "--headless", "--watch",       "--scene",    "Level01", "--frames",
                                   "2000000000",  "--assets",   assets.string(), "--settings", settings,  "--report"};
  // These pointers lead into the strings of args, which must not change or grow from here until
  // the process is spawned. The list ends with a null pointer, as exec needs.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, SKOKAN_BINARY, &files, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&files);
  // A failed ASSERT returns from the test at once; this still kills and collects the game. The
  // check on pid matters, as kill with -1 would signal every process it may reach.
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
    }
  } reaper{pid};
  // waitpid gives 0 while the game lives. Once it has ended, the first call collects it and later
  // ones fail, so the answer stays false.
  auto running = [&] { return ::waitpid(pid, nullptr, WNOHANG) == 0; };
  // Waits (up to half a minute: the watcher looks four times a second) for the log to say `what`
  // once more than it did.
  auto awaitLog = [&](const std::string& what, size_t before, int tries = 600) {
    // 600 tries of 50 ms make the half minute, 20 tries one second. A game that has died ends the
    // wait early.
    for (int i = 0; i < tries && running(); ++i) {
      if (count(readAll(err), what) > before) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  };

  // A save that loads, again until the watcher (made once the level has loaded) sees one.
  bool watching = false;
  for (int i = 0; i < 30 && !watching; ++i) {
    // Switching between indents of 2 and 1 changes the file's bytes on each try while the level
    // stays the same.
    save(map, level.dump(i % 2 ? 1 : 2));
    watching = awaitLog("live reload: 'Level01' loaded again", 0, 20);
  }
  ASSERT_TRUE(watching) << readAll(err);
  for (const Save& k : saves) {
    SCOPED_TRACE(k.name);
    host::Json changed = level;
    k.change(changed, assets);
    // Counted before the save: a refusal logged between saving and counting would be taken for an
    // old one, and the wait would run out.
    const size_t before = count(readAll(err), "(the running scene goes on)");
    save(map, changed.dump());
    ASSERT_TRUE(awaitLog("(the running scene goes on)", before)) << readAll(err);
    const std::string log = readAll(err);
    // Only the text from the last reload message on is checked, so an earlier case's refusal
    // cannot satisfy this one.
    const std::string last = log.substr(log.rfind("live reload: "));
    EXPECT_NE(last.find("maps/Level01.tmj: "), std::string::npos) << last;
    EXPECT_NE(last.find(k.said), std::string::npos) << last;
    ASSERT_TRUE(running()) << log;
  }
  // The map as it was loads again; the player keeps its place.
  const size_t loads = count(readAll(err), "loaded again");
  save(map, level.dump());
  ASSERT_TRUE(awaitLog("loaded again", loads)) << readAll(err);
  // Enough frames for the start panel to go and the player to come to rest, whatever the speed.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // The process is already collected and its id may be given to another, so the reaper must leave
  // it alone.
  reaper.pid = -1;
  // Fails if the signal itself ended the game; it has to catch SIGTERM, finish the run and write
  // its report.
  ASSERT_TRUE(WIFEXITED(status)) << readAll(err);
  EXPECT_EQ(WEXITSTATUS(status), 0) << readAll(err);
  // With exceptions off, bad JSON gives a discarded value that is no object, so the next line
  // fails and shows the text.
  const host::Json report = host::Json::parse(readAll(out), nullptr, false);
  ASSERT_TRUE(report.is_object()) << readAll(out);
  EXPECT_EQ(report["scene"], "Level01");
  // More frames than the 600 of the reference run below, so the player has had at least as long to
  // come to rest.
  EXPECT_GT(report["frame"].get<long>(), 600);

  // The same level, untouched, after 600 frames: the player stands where it stood above.
  Outcome still = [&] {
    // Uses the same assets, whose map was restored above, but a settings file of its own. The log
    // is thrown away to leave only the report in the text.
    std::string cmd = std::string("'") + SKOKAN_BINARY + "' --headless --frames 600 --scene Level01 --assets '" +
                      assets.string() + "' --settings '" + settings + "-still' --report 2>/dev/null";
    Outcome o;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    size_t n;
    while (p && (n = fread(buf.data(), 1, buf.size(), p)) > 0) o.text.append(buf.data(), n);
    o.status = p ? pclose(p) : -1;
    return o;
  }();
  const host::Json reference = host::Json::parse(still.text, nullptr, false);
  ASSERT_TRUE(reference.is_object()) << still.text;
  // Compares x and y only, to within a thousandth of a unit, since the two runs stop at different
  // frames.
  for (int i = 0; i < 2; ++i)
    EXPECT_NEAR(report["player"]["position"][i].get<double>(), reference["player"]["position"][i].get<double>(), 1e-3)
        << report["player"].dump() << " vs " << reference["player"].dump();
}

}  // namespace
