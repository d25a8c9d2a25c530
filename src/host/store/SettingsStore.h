#pragma once
// The settings store: integers and strings by key, kept in one JSON file under the user's data
// directory ($XDG_DATA_HOME/skokan/settings.json, or ~/.local/share/skokan/settings.json).
//
// Every write reaches the disk before the call returns, atomically: the file is written beside
// the old one, flushed, synced and renamed over it, so a crash at any moment leaves either the
// old or the new values. A damaged or unreadable file is renamed aside (NAME.damaged-N) with a
// warning, and the game starts from defaults.

#include "host/core/Codec.h"
#include "host/core/System.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace host {

class SettingsStore : public System {
 public:
  /// Opens (or, on the first write, creates) the store at `file`.
  explicit SettingsStore(std::filesystem::path file);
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

  const std::filesystem::path& path() const { return path_; }
  /// False when a damaged file could not be moved aside: values then live in memory only, and
  /// the file on disk is left alone. (A failed write is logged and retried at the next one.)
  bool writable() const { return writable_; }
  /// Where a damaged file was moved, if it was.
  const std::filesystem::path& keptAside() const { return keptAside_; }
  /// Called after each write that reached the file, never after a failed one (the browser build
  /// copies the file into the page's persistent storage from here).
  void setOnWritten(std::function<void()> hook) { onWritten_ = std::move(hook); }

 private:
  void load();
  void removeStaleTemporaries();
  void save();

  std::filesystem::path path_;
  Json values_ = Json::object();
  bool writable_ = true;
  bool unsaved_ = false;  // the last write failed: the next one goes out even if nothing changed
  std::filesystem::path keptAside_;
  std::function<void()> onWritten_;
};

}  // namespace host
