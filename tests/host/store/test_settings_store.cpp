// The settings store: values across restarts, damaged files, and writes cut short by a kill.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "host/core/Log.h"
#include "host/store/SettingsStore.h"
#include "support/TempDir.h"

using host::SettingsStore;
namespace fs = std::filesystem;

namespace {

class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp = std::make_unique<testsupport::TempDir>("store");
    dir = tmp->dir();
    file = dir / "settings.json";
    host::Log::clear();
    host::Log::setQuiet(true);
  }
  void TearDown() override {
    host::Log::setQuiet(false);
    tmp.reset();
  }
  void write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::unique_ptr<testsupport::TempDir> tmp;
  fs::path dir, file;
};

}  // namespace

TEST_F(Store, ValuesSurviveARestart) {
  {
    SettingsStore s(file);
    EXPECT_EQ(s.getInt("levelReached", 1), 1);  // never written: the reader's default
    EXPECT_EQ(s.getString("HightScoreName", "tuvo"), "tuvo");
    EXPECT_FALSE(s.has("levelReached"));
    s.setInt("levelReached", 3);
    s.setInt("PlayerScore", -2147483647 - 1);
    s.setInt("HighScore", 2147483647);
    s.setString("HightScoreName", "Zoë \"the\" jumper\n");
    s.setString("ScoreName", "");
    s.setInt("gone", 1);
    s.remove("gone");
  }
  SettingsStore s(file);
  EXPECT_EQ(s.getInt("levelReached", 1), 3);
  EXPECT_EQ(s.getInt("PlayerScore", 0), -2147483647 - 1);
  EXPECT_EQ(s.getInt("HighScore", 0), 2147483647);
  EXPECT_EQ(s.getString("HightScoreName", "tuvo"), "Zoë \"the\" jumper\n");
  EXPECT_TRUE(s.has("ScoreName"));
  EXPECT_EQ(s.getString("ScoreName", "x"), "");
  EXPECT_FALSE(s.has("gone"));
  EXPECT_EQ(s.getInt("gone", 7), 7);
  // A key read as the other kind gives the default; the value stays.
  EXPECT_EQ(s.getInt("HightScoreName", 5), 5);
  EXPECT_EQ(s.getString("levelReached", "none"), "none");
  EXPECT_TRUE(s.keptAside().empty());
  // The first write made the folder; nothing temporary is left beside the file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(Store, CreatesItsFolderOnFirstWrite) {
  SettingsStore s(dir / "a" / "b" / "settings.json");
  s.setInt("k", 1);
  s.flush();
  EXPECT_EQ(SettingsStore(dir / "a" / "b" / "settings.json").getInt("k", 0), 1);
}

TEST_F(Store, KeepsValuesOfOtherKindsItDoesNotUse) {
  write(R"({"format": 1, "values": {"volume": 0.5, "list": [1, 2], "big": 1e12, "huge": 18446744073709551615, "n": 4,
                           "nested": {"a": [[{"b": [1]}]]}}})");
  SettingsStore s(file);
  EXPECT_EQ(s.getInt("volume", -1), -1);
  EXPECT_EQ(s.getInt("big", -1), -1);  // out of the 32-bit range
  EXPECT_EQ(s.getInt("huge", -2), -2);
  EXPECT_EQ(s.getInt("n", -1), 4);
  s.setInt("n", 5);
  s.flush();
  const std::string after = read(file);
  EXPECT_NE(after.find("\"volume\": 0.5"), std::string::npos) << after;
  EXPECT_NE(after.find("\"list\""), std::string::npos) << after;
  EXPECT_NE(after.find("\"b\": ["), std::string::npos) << after;
}

TEST_F(Store, DamagedFileIsKeptAsideAndDefaultsUsed) {
  struct Case {
    std::string text;
    const char* problem;
  } cases[] = {
      {"", "line 1, column 1: not valid JSON"},
      {"{\"format\": 1,\n \"values\": {\"levelReached\": 4,}}", "line 2, column 31: not valid JSON"},
      {"{\"format\": 1, \"values\": {\"levelReached\": 4", "not valid JSON"},
      {"\x89PNG\r\n\x1a\n\x00\x00", "not valid JSON"},
      {"[1, 2]", "is not a JSON object"},
      {R"({"format": 2, "values": {}})", "format: expected 1"},
      {R"({"format": 1})", "values: expected an object of keys"},
      {R"({"format": 1, "values": [1]})", "values: expected an object of keys"},
      // A number no double holds.
      {"{\"format\": 1,\n \"values\": {\"levelReached\": 1e400}}",
       "line 2, column 29: not valid JSON (a number too large (1e400))"},
      // Nesting that, read and written back, would overflow the stack.
      {R"({"format": 1, "values": {"x": )" + std::string(100000, '[') + std::string(100000, ']') + "}}",
       "nested deeper than 100 levels"},
      // A file far larger than any settings file, good JSON or not, is not read at all.
      {R"({"format": 1, "values": {"pad": ")" + std::string(300000, 'x') + "\"}}",
       "is 300036 bytes, larger than the 256 KB a settings file may be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    host::Log::clear();
    write(c.text);
    {
      SettingsStore s(file);
      EXPECT_EQ(s.getInt("levelReached", 1), 1);
      ASSERT_FALSE(s.keptAside().empty());
      EXPECT_EQ(read(s.keptAside()), c.text);  // kept byte for byte
      EXPECT_TRUE(host::Log::contains("settings " + file.string() + ": ")) << host::Log::lines().back().text;
      EXPECT_TRUE(host::Log::contains(c.problem)) << host::Log::lines().back().text;
      EXPECT_TRUE(host::Log::contains("kept aside as " + s.keptAside().string()));
      s.setInt("levelReached", 2);
    }
    EXPECT_EQ(SettingsStore(file).getInt("levelReached", 1), 2);
  }
  // Each damaged file got a name of its own.
  int aside = 0;
  for (auto& e : fs::directory_iterator(dir))
    aside += e.path().filename().string().find(".damaged-") != std::string::npos;
  EXPECT_EQ(aside, static_cast<int>(std::size(cases)));
}

TEST_F(Store, NonFileInPlaceOfTheFileIsLeftAloneAndValuesStayInMemory) {
  // A folder (the home folder, say, named by mistake) must never be moved; reading a pipe would
  // wait for a writer that never comes, and moving it is not the store's business either.
  struct Case {
    const char* what;
    std::function<void()> make;
    std::function<bool()> stillThere;
  } cases[] = {
      {"folder",
       [&] {
         fs::create_directory(file);
         std::ofstream(file / "keep.txt") << "mine";
       },
       [&] { return fs::is_directory(file) && fs::exists(file / "keep.txt"); }},
      {"pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, [&] { return fs::is_fifo(file); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(file);
    host::Log::clear();
    c.make();
    SettingsStore s(file);
    EXPECT_FALSE(s.writable()) << c.what;
    EXPECT_TRUE(s.keptAside().empty()) << c.what;
    EXPECT_TRUE(host::Log::contains("is not a file (a folder, a pipe or a device)")) << c.what;
    EXPECT_EQ(s.getInt("levelReached", 1), 1) << c.what;
    s.setInt("levelReached", 2);
    EXPECT_EQ(s.getInt("levelReached", 1), 2) << c.what;
    EXPECT_TRUE(c.stillThere()) << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << c.what;
  }
}

TEST_F(Store, UnreadableFileIsKeptAside) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  write(R"({"format": 1, "values": {"levelReached": 4}})");
  fs::permissions(file, fs::perms::none);
  SettingsStore s(file);
  EXPECT_EQ(s.getInt("levelReached", 1), 1);
  EXPECT_FALSE(s.keptAside().empty());
  EXPECT_TRUE(host::Log::contains("cannot be read"));
}

TEST_F(Store, DamagedFileThatCannotMoveIsNeverOverwritten) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  write("{broken");
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  {
    SettingsStore s(file);
    EXPECT_FALSE(s.writable());
    s.setInt("levelReached", 2);
    EXPECT_EQ(s.getInt("levelReached", 1), 2);  // in memory for this session
  }
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(read(file), "{broken");
}

TEST_F(Store, FailedWriteIsReportedAndLeavesTheOldFile) {
  {
    SettingsStore s(file);
    s.setInt("levelReached", 2);
  }
  // A folder where the temporary file has to go makes every write fail.
  const fs::path blocker = fs::path(file) += ".tmp-" + std::to_string(getpid());
  fs::create_directory(blocker);
  SettingsStore s(file);
  s.setInt("levelReached", 3);
  EXPECT_EQ(s.getInt("levelReached", 1), 3);
  s.flush();
  EXPECT_TRUE(host::Log::contains("settings " + file.string() + ": cannot write"));
  EXPECT_EQ(SettingsStore(file).getInt("levelReached", 1), 2);
  fs::remove(blocker);
  s.setInt("levelReached", 3);  // the same value again: this time it reaches the disk
  s.flush();
  EXPECT_EQ(SettingsStore(file).getInt("levelReached", 1), 3);
}

TEST_F(Store, WrittenHookRunsOnceTheValuesAreInTheFile) {
  // The browser build copies the file into the page's persistent storage from this hook, so each
  // call must find the new values already in the file; a write that failed or a change that changed
  // nothing makes no call. Inline (the browser's way) it runs within the change that wrote.
  for (auto writing : {SettingsStore::Writing::Inline, SettingsStore::Writing::Background}) {
    const bool inlined = writing == SettingsStore::Writing::Inline;
    SCOPED_TRACE(inlined ? "inline" : "background");
    fs::remove(file);
    host::Log::clear();
    SettingsStore s(std::make_shared<host::DiskSettingsFile>(file), file, writing);
    std::vector<int> seen;
    s.setOnWritten([&] { seen.push_back(SettingsStore(file).getInt("levelReached", 0)); });
    auto settle = [&] {
      if (!inlined) s.flush();
    };
    s.setInt("levelReached", 2);
    settle();
    EXPECT_EQ(seen, std::vector<int>{2});
    s.setInt("levelReached", 2);  // nothing new: no write
    s.remove("HightScoreName");   // not there: no write
    settle();
    EXPECT_EQ(seen.size(), 1u);

    const fs::path blocker = fs::path(file) += ".tmp-" + std::to_string(getpid());
    fs::create_directory(blocker);
    s.setInt("levelReached", 3);
    settle();
    EXPECT_TRUE(host::Log::contains("cannot write"));
    EXPECT_EQ(seen.size(), 1u);
    fs::remove(blocker);
    s.setInt("levelReached", 3);  // the retry that reaches the file
    settle();
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
  }
}

TEST_F(Store, KilledWriterLeavesAReadableStore) {
  // A child writes as fast as it can; it is killed at a different moment each round. What is
  // on disk afterwards is always a whole store holding one of the values written.
  std::mt19937 rng(7);
  int lastSeen = -1;
  for (int round = 0; round < 20; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SettingsStore s(file);
      const std::string filler(4000, 'x');  // a file large enough to be written in pieces
      for (int i = s.getInt("counter", 0) + 1;; ++i) {
        s.setString("filler", filler + std::to_string(i));
        s.setInt("counter", i);
      }
    }
    usleep(std::uniform_int_distribution<useconds_t>(500, 20000)(rng));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    SettingsStore s(file);
    ASSERT_TRUE(s.keptAside().empty()) << "round " << round << ": the store was damaged";
    const int counter = s.getInt("counter", 0);
    EXPECT_GE(counter, lastSeen) << "round " << round << ": a value went back";
    if (counter > 0) {
      // The two keys are written one after the other: the filler is this value or the next.
      const std::string filler = s.getString("filler", "");
      const std::string tail = filler.substr(filler.find_first_not_of('x'));
      EXPECT_TRUE(tail == std::to_string(counter) || tail == std::to_string(counter + 1)) << tail;
    }
    lastSeen = counter;
  }
  EXPECT_GT(lastSeen, 0) << "the writer never got a value out";
  // What the killed writers left half-written was cleared away when the store opened.
  for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path(), file);
}

TEST(StorePath, FollowsTheDataDirectory) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/data", "/home/p", "/data/skokan/settings.json"},
      {nullptr, "/home/p", "/home/p/.local/share/skokan/settings.json"},
      {"", "/home/p", "/home/p/.local/share/skokan/settings.json"},
      {"relative/dir", "/home/p", "/home/p/.local/share/skokan/settings.json"},  // only absolute ones count
  };
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  for (const Case& c : cases) {
    if (c.xdg)
      setenv("XDG_DATA_HOME", c.xdg, 1);
    else
      unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home, 1);
    EXPECT_EQ(SettingsStore::defaultPath(), fs::path(c.expected));
  }
  if (oldXdg)
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

// --- two copies of the game, links, modes, and writes off the game's thread -------------------

TEST_F(Store, TwoProcessesSharingTheFileLoseNoWrite) {
  // Two copies of the game write keys of their own, interleaved, into one file: every key of
  // both reaches it.
  constexpr int kEach = 150;
  {
    SettingsStore first(file);
    first.setString("shared", "before");  // a key both find when they open
  }
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      {
        SettingsStore s(file);
        for (int i = 0; i < kEach; ++i) {
          s.setInt(std::string(1, static_cast<char>('a' + c)) + std::to_string(i), i);
          if (i % 10 == 0) s.flush();  // some writes go out one by one, some together
        }
      }
      _exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  SettingsStore s(file);
  int lost = 0;
  for (char c : {'a', 'b'})
    for (int i = 0; i < kEach; ++i) lost += s.getInt(std::string(1, c) + std::to_string(i), -1) != i;
  EXPECT_EQ(lost, 0) << "of " << 2 * kEach << " writes";
  EXPECT_EQ(s.getString("shared", ""), "before");
}

TEST_F(Store, WritingKeysDoesNotUndoAnotherCopysChanges) {
  // Both copies open; one removes a key and changes another; the other then writes a third key.
  write(R"({"format": 1, "values": {"a": 1, "b": 2}})");
  SettingsStore one(file), two(file);
  one.remove("a");
  one.setInt("b", 20);
  one.flush();
  two.setInt("c", 3);  // two still holds a=1, b=2 in memory: neither comes back
  two.flush();
  SettingsStore after(file);
  EXPECT_FALSE(after.has("a"));
  EXPECT_EQ(after.getInt("b", 0), 20);
  EXPECT_EQ(after.getInt("c", 0), 3);
}

TEST_F(Store, SymbolicLinkStaysALinkAndTheFileKeepsItsMode) {
  const fs::path real = dir / "real";
  fs::create_directory(real);
  const fs::path target = real / "mine.json";
  std::ofstream(target) << R"({"format": 1, "values": {"levelReached": 2}})";
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  fs::create_symlink(fs::path("real") / "mine.json", file);  // relative, as people make them
  {
    SettingsStore s(file);
    EXPECT_EQ(s.getInt("levelReached", 1), 2);
    s.setInt("levelReached", 3);
  }
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(fs::read_symlink(file), fs::path("real") / "mine.json");
  EXPECT_EQ(SettingsStore(target).getInt("levelReached", 1), 3);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // Nothing was left in either folder but the file and the link.
  EXPECT_EQ(std::distance(fs::directory_iterator(real), fs::directory_iterator()), 1);

  // A plain file keeps its mode too.
  fs::remove(file);
  write(R"({"format": 1, "values": {}})");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  SettingsStore(file).setInt("k", 1);
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

namespace {
// A file whose writes wait until the test lets them through: a disk that takes its time.
class SlowFile : public host::MemorySettingsFile {
 public:
  std::string replace(const std::string& newText) override {
    std::unique_lock<std::mutex> hold(gate);
    ++started;
    opened.notify_all();
    opened.wait(hold, [&] { return open; });
    return MemorySettingsFile::replace(newText);
  }
  std::mutex gate;
  std::condition_variable opened;
  bool open = false;
  int started = 0;
};
}  // namespace

TEST(StoreWrites, ASlowDiskNeverHoldsUpTheGame) {
  auto slow = std::make_shared<SlowFile>();
  SettingsStore s(slow, "slow.json");
  s.setInt("levelReached", 2);  // returns while the write waits on the disk
  {
    std::unique_lock<std::mutex> hold(slow->gate);
    slow->opened.wait(hold, [&] { return slow->started == 1; });
  }
  s.setInt("levelReached", 3);  // more changes meanwhile, also without waiting
  s.setString("HightScoreName", "tuvo");
  EXPECT_EQ(s.getInt("levelReached", 1), 3);  // the game sees its values at once
  {
    std::lock_guard<std::mutex> hold(slow->gate);
    slow->open = true;
  }
  slow->opened.notify_all();
  s.flush();
  SettingsStore again(slow, "slow.json");
  EXPECT_EQ(again.getInt("levelReached", 1), 3);
  EXPECT_EQ(again.getString("HightScoreName", ""), "tuvo");
}

TEST(StoreWrites, ChangesStillPendingAtCloseReachTheFile) {
  auto mem = std::make_shared<host::MemorySettingsFile>();
  {
    SettingsStore s(mem, "mem.json");
    for (int i = 0; i < 100; ++i) s.setInt("k" + std::to_string(i), i);
  }  // no flush: closing the store waits for them
  SettingsStore again(mem, "mem.json");
  for (int i = 0; i < 100; ++i) EXPECT_EQ(again.getInt("k" + std::to_string(i), -1), i);
}
