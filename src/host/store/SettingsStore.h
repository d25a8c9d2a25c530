#pragma once
// The settings store: integers and strings by key, kept in one JSON file under the user's data
// directory ($XDG_DATA_HOME/skokan/settings.json, or ~/.local/share/skokan/settings.json).
//
// A change is seen by the getters at once and written out by a thread of the store's own, so a
// frame never waits on the disk; every change is on disk before the store is destroyed (the game
// closes it on exit), and flush() waits for it sooner. Each write takes a lock on the store's
// folder, reads the file again, merges in the keys this copy of the game changed and replaces the
// file atomically (written beside the old one, flushed, renamed over it, the folder synced): two
// copies of the game sharing the file keep each other's values, and a crash at any moment leaves
// the old or the new file. A symbolic link stays a link (its target is rewritten) and the file
// keeps its mode. A damaged or unreadable file is renamed aside (NAME.damaged-N) with a warning,
// and the game starts from defaults.

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/core/Codec.h"
#include "host/core/Json.h"
#include "host/core/System.h"

namespace host {

/// Largest settings file read: the game's own is a few hundred bytes. A larger one is treated as
/// damaged (kept aside, the defaults used) without being read.
inline constexpr std::size_t kMaxSettingsFileBytes = 256 * 1024;

/// Where a settings store keeps its file: the disk, or memory (tests and the fuzzer).
class SettingsFile {
 public:
  virtual ~SettingsFile() = default;
  enum class State { Missing, Present, NotAFile, Unreadable };
  struct Contents {
    State state = State::Missing;
    std::string text;   // Present: the whole file
    std::string error;  // Unreadable: why; Missing: why it could not even be looked for, if so
  };
  /// Taken around every read-merge-replace (and the first read), so copies of the game that share
  /// the file take turns. Unlocks when destroyed.
  class Lock {
   public:
    virtual ~Lock() = default;
  };

  virtual std::unique_ptr<Lock> lock() = 0;
  virtual Contents read() = 0;
  /// Renames a damaged file aside; where it went, or nullopt when it could not be moved.
  virtual std::optional<std::filesystem::path> keepAside() = 0;
  /// Replaces the file whole, so a crash leaves the old or the new text: empty, or what failed.
  virtual std::string replace(const std::string& text) = 0;
  /// Clears what writers that died left behind (called once, under the lock, when a store opens).
  virtual void tidy() {}
};

/// The file on disk. A symbolic link is followed: the file it points to is read and replaced.
class DiskSettingsFile : public SettingsFile {
 public:
  explicit DiskSettingsFile(std::filesystem::path path) : path_(std::move(path)) {}
  std::unique_ptr<Lock> lock() override;
  Contents read() override;
  std::optional<std::filesystem::path> keepAside() override;
  std::string replace(const std::string& text) override;
  void tidy() override;

 private:
  std::filesystem::path target() const;  // the path with symbolic links followed
  std::filesystem::path path_;
};

/// A file in memory: what fuzzing and tests use where the disk would only slow them down.
class MemorySettingsFile : public SettingsFile {
 public:
  std::optional<std::string> text;     // nullopt: no file yet
  std::vector<std::string> keptAside;  // damaged texts moved aside, oldest first
  bool failWrites = false;             // a full disk

  std::unique_ptr<Lock> lock() override;
  Contents read() override;
  std::optional<std::filesystem::path> keepAside() override;
  std::string replace(const std::string& newText) override;

 private:
  std::mutex mutex_;
};

class SettingsStore : public System {
 public:
  /// Opens (or, on the first write, creates) the store at `file`.
  explicit SettingsStore(std::filesystem::path file);
  /// How changes reach the file: on the store's own thread (the game's way), or within the call
  /// that made them (the fuzzer's, whose file is in memory).
  enum class Writing { Background, Inline };
  /// A store on another kind of file; `name` is how messages call it.
  SettingsStore(std::shared_ptr<SettingsFile> file, std::filesystem::path name, Writing writing = Writing::Background);
  /// Waits for the writes still under way.
  ~SettingsStore() override;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;
  /// $XDG_DATA_HOME/skokan/settings.json, or ~/.local/share/skokan/settings.json.
  static std::filesystem::path defaultPath();

  /// The integer under key, or def when the key is missing or holds something else.
  int getInt(std::string_view key, int def) const;
  void setInt(std::string_view key, int value);
  /// The string under key, or def when the key is missing or holds something else.
  std::string getString(std::string_view key, const std::string& def) const;
  void setString(std::string_view key, const std::string& value);
  bool has(std::string_view key) const;
  void remove(std::string_view key);

  /// Waits until every change made so far is on disk (or its write failed and was logged).
  void flush();

  const std::filesystem::path& path() const { return path_; }
  /// False when a damaged file could not be moved aside: values then live in memory only, and
  /// the file on disk is left alone. (A failed write is logged and retried at the next change.)
  bool writable() const { return writable_; }
  /// Where a damaged file was moved, if it was.
  const std::filesystem::path& keptAside() const { return keptAside_; }

  /// Called on the game's thread once a write has reached the file: within the change itself
  /// when writes are inline, else at the next frame, flush() or the store's end (several writes
  /// finished since then make one call). A write that failed, or a change that changed nothing,
  /// does not call it. The browser build copies the file into the page's persistent storage here.
  void setOnWritten(std::function<void()> hook) { onWritten_ = std::move(hook); }

  /// The writer thread's messages reach the log here, on the game's thread.
  void beginFrame(Game&) override { passOnMessages(); }

 private:
  using Changes = std::map<std::string, std::optional<Json>, std::less<>>;  // nullopt: removed
  void load();
  void change(std::string_view key, std::optional<Json> value);
  void writeLoop();
  void writeBatch(std::unique_lock<std::mutex>& hold);
  std::string write(const Changes& changes, const Json& whole);
  void passOnMessages();

  std::shared_ptr<SettingsFile> file_;
  std::filesystem::path path_;
  Json values_ = Json::object();  // what the game sees, read and changed on its thread only
  bool writable_ = true;
  std::filesystem::path keptAside_;

  // Shared with the writer thread.
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  Changes pending_;              // keys changed and not yet on disk
  Json whole_ = Json::object();  // a copy of values_, for a write that finds no file to merge into
  bool fresh_ = false;           // changes came since the last write began
  bool writing_ = false;
  bool stopping_ = false;
  bool lastFailed_ = false;  // the next change goes out even if it changes nothing
  bool inline_ = false;      // Writing::Inline, or no thread could be started: written as they come
  std::vector<std::string> messages_;
  bool written_ = false;             // a write reached the file since the hook was last called
  std::function<void()> onWritten_;  // game's thread only
  std::thread writer_;
};

}  // namespace host
