#include "host/store/SettingsStore.h"

#include "host/core/Log.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr int kFormat = 1;
// Far more than any value the game keeps; a file nested deeper is damaged (read back and written
// out again, such nesting would exhaust the stack or grow the file without bound).
constexpr int kMaxDepth = 100;

struct TooDeep {};

// "line L, column C" for a byte offset into text, so a damaged file is easy to find and fix.
std::string placeOf(const std::string& text, std::size_t byte) {
  int line = 1, column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool writeAll(int fd, const std::string& data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself durable: the directory entry is synced too.
void syncDirectory(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

fs::path SettingsStore::defaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  fs::path base;
  if (xdg && *xdg && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home ? home : ".") / ".local" / "share";
  }
  return base / "skokan" / "settings.json";
}

SettingsStore::SettingsStore(fs::path file) : path_(std::move(file)) {
  removeStaleTemporaries();
  load();
}

// A process killed while writing leaves its temporary file behind; it is of no use once that
// process is gone (the store on disk is the old one, whole).
void SettingsStore::removeStaleTemporaries() {
  std::error_code ec;
  const fs::path dir = path_.parent_path().empty() ? fs::path(".") : path_.parent_path();
  const std::string prefix = path_.filename().string() + ".tmp-";
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    long pid = 0;
    auto [p, err] = std::from_chars(name.data() + prefix.size(), name.data() + name.size(), pid);
    if (err != std::errc() || p != name.data() + name.size() || pid <= 0) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still running
    std::error_code rm;
    fs::remove(it->path(), rm);
  }
}

void SettingsStore::load() {
  std::error_code ec;
  if (!fs::exists(path_, ec)) {
    if (ec) Log::warning("settings " + path_.string() + ": cannot check the file (" + ec.message() + ")");
    return;
  }

  // A folder (--settings ~ by mistake), a pipe or a device (--settings /dev/null for a run that
  // keeps nothing) is neither read, which could wait for ever, nor moved aside, which is not ours
  // to do: the values stay in memory.
  const fs::file_type type = fs::status(path_, ec).type();
  if (!ec && type != fs::file_type::regular) {
    writable_ = false;
    Log::warning("settings " + path_.string() +
                 ": is not a file (a folder, a pipe or a device); it is left as it is and settings are not saved "
                 "this session");
    return;
  }

  std::string problem;
  std::string text;
  std::ifstream in;
  if (type != fs::file_type::regular) {
    problem = "is not a file";
  } else if (in.open(path_, std::ios::binary); !in) {
    problem = std::string("cannot be read (") + std::strerror(errno) + ")";
  } else {
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    if (in.bad()) problem = "cannot be read";
  }

  if (problem.empty()) {
    try {
      Json doc = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxDepth) throw TooDeep{};
        return true;
      });
      if (!doc.is_object()) {
        problem = "is not a JSON object";
      } else if (!doc.contains("format") || !doc["format"].is_number_integer() || doc["format"].get<long long>() != kFormat) {
        problem = "format: expected 1";
      } else if (!doc.contains("values") || !doc["values"].is_object()) {
        problem = "values: expected an object of keys";
      } else {
        values_ = doc["values"];
        return;
      }
    } catch (const Json::parse_error& e) {
      problem = placeOf(text, e.byte > 0 ? e.byte - 1 : 0) + ": not valid JSON";
    } catch (const TooDeep&) {
      problem = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    }
  }

  // Damaged or unreadable: keep the file for the player (or us) to look at, start from defaults.
  for (int n = 1; n < 1000; ++n) {
    fs::path aside = path_;
    aside += ".damaged-" + std::to_string(n);
    if (fs::exists(aside, ec)) continue;
    fs::rename(path_, aside, ec);
    if (!ec) {
      keptAside_ = aside;
      Log::warning("settings " + path_.string() + ": " + problem + "; kept aside as " + aside.string() +
                   ", starting from defaults");
      return;
    }
    break;
  }
  // It could not be moved: writing would replace it, so keep changes in memory only.
  writable_ = false;
  Log::warning("settings " + path_.string() + ": " + problem +
               "; it could not be moved aside, so it is left as it is and settings are not saved this session");
}

int SettingsStore::getInt(std::string_view key, int def) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end() || !it->is_number_integer()) return def;
  if (it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)) return def;
  long long v = it->get<long long>();
  if (v < INT_MIN || v > INT_MAX) return def;
  return static_cast<int>(v);
}

void SettingsStore::setInt(std::string_view key, int value) {
  Json& slot = values_[std::string(key)];
  if (!unsaved_ && slot.is_number_integer() && slot.get<long long>() == value) return;  // nothing new
  slot = value;
  save();
}

std::string SettingsStore::getString(std::string_view key, const std::string& def) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end() || !it->is_string()) return def;
  return it->get<std::string>();
}

void SettingsStore::setString(std::string_view key, const std::string& value) {
  Json& slot = values_[std::string(key)];
  if (!unsaved_ && slot.is_string() && slot.get_ref<const std::string&>() == value) return;
  slot = value;
  save();
}

bool SettingsStore::has(std::string_view key) const { return values_.contains(std::string(key)); }

void SettingsStore::remove(std::string_view key) {
  if (values_.erase(std::string(key)) > 0) save();
}

void SettingsStore::save() {
  if (!writable_) return;
  std::string text;
  try {
    text = Json{{"format", kFormat}, {"values", values_}}.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  } catch (const std::exception& e) {
    Log::error("settings " + path_.string() + ": cannot encode the values (" + e.what() + ")");
    return;
  }

  std::error_code ec;
  const fs::path dir = path_.parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);

  // A name of this process's own, so two copies of the game never write into one temporary file.
  fs::path tmp = path_;
  tmp += ".tmp-" + std::to_string(::getpid());
  unsaved_ = true;
  auto fail = [&](const char* what) {
    Log::error("settings " + path_.string() + ": " + what + " (" + std::strerror(errno) +
               "); the previous file is unchanged");
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot write");
  if (!writeAll(fd, text)) {
    fail("cannot write");
    ::close(fd);
    ::unlink(tmp.c_str());
    return;
  }
  if (::fsync(fd) != 0) {
    fail("cannot sync");
    ::close(fd);
    ::unlink(tmp.c_str());
    return;
  }
  ::close(fd);
  if (::rename(tmp.c_str(), path_.c_str()) != 0) {
    fail("cannot replace");
    ::unlink(tmp.c_str());
    return;
  }
  syncDirectory(dir);
  unsaved_ = false;
  if (onWritten_) onWritten_();
}

}  // namespace host
