#include "host/store/SettingsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/core/SceneLoader.h"

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr int kFormat = 1;
// Far more than any value the game keeps; a file nested deeper is damaged (read back and written
// out again, such nesting would exhaust the stack or grow the file without bound).
constexpr int kMaxDepth = 100;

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

fs::path folderOf(const fs::path& file) { return file.parent_path().empty() ? fs::path(".") : file.parent_path(); }

// Makes the rename itself durable: the directory entry is synced too.
void syncDirectory(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The values of a store's text, or what is wrong with it.
std::string tooLarge(std::uintmax_t bytes) {
  return "is " + std::to_string(bytes) + " bytes, larger than the " + std::to_string(kMaxSettingsFileBytes / 1024) +
         " KB a settings file may be";
}

std::string valuesOf(const std::string& text, Json& values) {
  if (text.size() > kMaxSettingsFileBytes) return tooLarge(text.size());
  Json doc;
  std::string problem = parseJsonText(text, kMaxDepth, doc);
  if (!problem.empty()) return problem;
  if (!doc.is_object()) return "is not a JSON object";
  if (!doc.contains("format") || !doc["format"].is_number_integer() || doc["format"].get<long long>() != kFormat)
    return "format: expected 1";
  if (!doc.contains("values") || !doc["values"].is_object()) return "values: expected an object of keys";
  values = std::move(doc["values"]);
  return {};
}

// The folder lock: flock on the folder itself, so no lock file is left lying about.
class FolderLock : public SettingsFile::Lock {
 public:
  explicit FolderLock(const fs::path& dir) {
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FolderLock() override {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }

 private:
  int fd_ = -1;
};

class MemoryLock : public SettingsFile::Lock {
 public:
  explicit MemoryLock(std::mutex& m) : hold_(m) {}

 private:
  std::lock_guard<std::mutex> hold_;
};

}  // namespace

// --- the file on disk -------------------------------------------------------------------------

fs::path DiskSettingsFile::target() const {
  fs::path p = path_;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec) return p;
    fs::path to = fs::read_symlink(p, ec);
    if (ec) return p;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p;
}

std::unique_ptr<SettingsFile::Lock> DiskSettingsFile::lock() {
  const fs::path dir = folderOf(target());
  std::error_code ec;
  fs::create_directories(dir, ec);
  return std::make_unique<FolderLock>(dir);
}

SettingsFile::Contents DiskSettingsFile::read() {
  Contents c;
  const fs::path file = target();
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) {
    // Nothing to read (a file where a folder should be, say); writing will say what is wrong.
    c.error = "cannot check the file (" + ec.message() + ")";
    return c;
  }
  if (!fs::exists(st)) return c;
  // A folder (--settings ~ by mistake), a pipe or a device (--settings /dev/null for a run that
  // keeps nothing) is neither read, which could wait for ever, nor moved aside.
  if (st.type() != fs::file_type::regular) {
    c.state = State::NotAFile;
    return c;
  }
  if (const auto bytes = fs::file_size(file, ec); !ec && bytes > kMaxSettingsFileBytes) {
    c.state = State::Unreadable;
    c.error = tooLarge(bytes);
    return c;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    c.state = State::Unreadable;
    c.error = std::string("cannot be read (") + std::strerror(errno) + ")";
    return c;
  }
  // No more than the cap and a byte, should the file grow while it is read.
  std::string text(kMaxSettingsFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) {
    c.state = State::Unreadable;
    c.error = "cannot be read";
    return c;
  }
  text.resize(static_cast<size_t>(in.gcount()));
  c.state = State::Present;
  c.text = std::move(text);
  return c;
}

std::optional<fs::path> DiskSettingsFile::keepAside() {
  const fs::path file = target();
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    fs::path aside = file;
    aside += ".damaged-" + std::to_string(n);
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    fs::rename(file, aside, ec);
    if (ec) return std::nullopt;
    return aside;
  }
  return std::nullopt;
}

std::string DiskSettingsFile::replace(const std::string& text) {
  const fs::path file = target();
  const fs::path dir = folderOf(file);
  std::error_code ec;
  fs::create_directories(dir, ec);

  // The file keeps the mode it has; a new one gets the usual 0644 less the umask.
  struct stat old {};
  const bool keepMode = ::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  // A name of this process's own, so two copies of the game never write into one temporary file.
  fs::path tmp = file;
  tmp += ".tmp-" + std::to_string(::getpid());
  auto failed = [&](const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failed("cannot write");
  std::string error;
  if (keepMode && ::fchmod(fd, old.st_mode & 07777) != 0) error = failed("cannot keep the file's mode");
  if (error.empty() && !writeAll(fd, text)) error = failed("cannot write");
  if (error.empty() && ::fsync(fd) != 0) error = failed("cannot sync");
  if (::close(fd) != 0 && error.empty()) error = failed("cannot write");
  if (error.empty() && ::rename(tmp.c_str(), file.c_str()) != 0) error = failed("cannot replace");
  if (!error.empty()) {
    ::unlink(tmp.c_str());
    return error;
  }
  syncDirectory(dir);
  return {};
}

// A process killed while writing leaves its temporary file behind; it is of no use once that
// process is gone (the store on disk is the old one, whole).
void DiskSettingsFile::tidy() {
  const fs::path file = target();
  std::error_code ec;
  const std::string prefix = file.filename().string() + ".tmp-";
  for (auto it = fs::directory_iterator(folderOf(file), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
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

// --- the file in memory -----------------------------------------------------------------------

std::unique_ptr<SettingsFile::Lock> MemorySettingsFile::lock() { return std::make_unique<MemoryLock>(mutex_); }

SettingsFile::Contents MemorySettingsFile::read() {
  Contents c;
  if (text) {
    c.state = State::Present;
    c.text = *text;
  }
  return c;
}

std::optional<fs::path> MemorySettingsFile::keepAside() {
  if (!text) return std::nullopt;
  keptAside.push_back(std::move(*text));
  text.reset();
  return fs::path("damaged-" + std::to_string(keptAside.size()));
}

std::string MemorySettingsFile::replace(const std::string& newText) {
  if (failWrites) return "cannot write (No space left on device)";
  text = newText;
  return {};
}

// --- the store --------------------------------------------------------------------------------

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

SettingsStore::SettingsStore(fs::path file) : SettingsStore(std::make_shared<DiskSettingsFile>(file), file) {}

SettingsStore::SettingsStore(std::shared_ptr<SettingsFile> file, fs::path name, Writing writing)
    : file_(std::move(file)), path_(std::move(name)), inline_(writing == Writing::Inline) {
  load();
  whole_ = values_;
}

SettingsStore::~SettingsStore() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  passOnMessages();
}

void SettingsStore::load() {
  std::error_code ec;
  const std::string where = "settings " + path_.string() + ": ";
  // Under the lock, so two copies starting together never move aside a file the other just wrote.
  std::unique_ptr<SettingsFile::Lock> hold;
  SettingsFile::Contents c;
  {
    // Only take (and so create the folder for) a lock where there is a file to read.
    c = file_->read();
    if (c.state == SettingsFile::State::Missing) {
      if (!c.error.empty()) Log::warning(where + c.error);
      return;
    }
    hold = file_->lock();
    file_->tidy();
    c = file_->read();
  }
  std::string problem;
  switch (c.state) {
    case SettingsFile::State::Missing:
      return;
    case SettingsFile::State::NotAFile:
      writable_ = false;
      Log::warning(where +
                   "is not a file (a folder, a pipe or a device); it is left as it is and settings are not saved "
                   "this session");
      return;
    case SettingsFile::State::Unreadable:
      problem = c.error;
      break;
    case SettingsFile::State::Present:
      problem = valuesOf(c.text, values_);
      if (problem.empty()) return;
      values_ = Json::object();
      break;
  }

  // Damaged or unreadable: keep the file for the player (or us) to look at, start from defaults.
  if (auto aside = file_->keepAside()) {
    keptAside_ = *aside;
    Log::warning(where + problem + "; kept aside as " + aside->string() + ", starting from defaults");
    return;
  }
  // It could not be moved: writing would replace it, so keep changes in memory only.
  writable_ = false;
  Log::warning(where + problem +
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
  auto it = values_.find(std::string(key));
  if (it != values_.end() && it->is_number_integer() && !it->is_number_unsigned() && it->get<long long>() == value) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!lastFailed_) return;  // nothing new
  }
  change(key, Json(value));
}

std::string SettingsStore::getString(std::string_view key, const std::string& def) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end() || !it->is_string()) return def;
  return it->get<std::string>();
}

void SettingsStore::setString(std::string_view key, const std::string& value) {
  auto it = values_.find(std::string(key));
  if (it != values_.end() && it->is_string() && it->get_ref<const std::string&>() == value) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!lastFailed_) return;
  }
  change(key, Json(value));
}

bool SettingsStore::has(std::string_view key) const { return values_.contains(std::string(key)); }

void SettingsStore::remove(std::string_view key) {
  if (values_.erase(std::string(key)) > 0) change(key, std::nullopt);
}

void SettingsStore::change(std::string_view key, std::optional<Json> value) {
  std::string k(key);
  if (value)
    values_[k] = *value;
  else
    values_.erase(k);
  if (!writable_) return;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (value)
      whole_[k] = *value;
    else
      whole_.erase(k);
    pending_[k] = std::move(value);
    fresh_ = true;
    if (!writer_.joinable() && !inline_) {
      try {
        writer_ = std::thread([this] { writeLoop(); });
      } catch (const std::system_error&) {
        inline_ = true;  // a platform without threads: each write waits on the disk, as it must
      }
    }
  }
  if (inline_) {
    std::unique_lock<std::mutex> hold(mutex_);
    writeBatch(hold);
  }
  wake_.notify_one();
  passOnMessages();
}

void SettingsStore::flush() {
  {
    std::unique_lock<std::mutex> hold(mutex_);
    idle_.wait(hold, [&] { return !fresh_ && !writing_; });
  }
  passOnMessages();
}

void SettingsStore::writeLoop() {
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    wake_.wait(hold, [&] { return fresh_ || stopping_; });
    if (!fresh_) break;  // stopping, and everything is out (or failed with nothing new since)
    writeBatch(hold);
  }
}

// Takes the pending changes to the disk; `hold` holds mutex_, and is let go while writing.
void SettingsStore::writeBatch(std::unique_lock<std::mutex>& hold) {
  {
    Changes batch;
    batch.swap(pending_);
    Json whole = whole_;
    fresh_ = false;
    writing_ = true;
    hold.unlock();
    std::string error;
    try {
      error = write(batch, whole);
    } catch (const std::exception& e) {  // nothing may escape the writer thread
      error = std::string("cannot write (") + e.what() + ")";
    }
    hold.lock();
    writing_ = false;
    lastFailed_ = !error.empty();
    if (!lastFailed_) written_ = true;
    if (lastFailed_) {
      // Kept for the next write; a key changed again since keeps its newer value.
      for (auto& [k, v] : batch) pending_.try_emplace(k, std::move(v));
      messages_.push_back("settings " + path_.string() + ": " + error + "; the previous file is unchanged");
    }
    idle_.notify_all();
  }
}

// Runs on the writer thread: the lock, the file as it is now, this copy's changes over it.
std::string SettingsStore::write(const Changes& changes, const Json& whole) {
  auto hold = file_->lock();
  Json values;
  const SettingsFile::Contents now = file_->read();
  // Another copy of the game may have written since: its keys stay. With no good file to merge
  // into (the first write, or one deleted or damaged since), this copy's values are written whole.
  if (now.state != SettingsFile::State::Present || !valuesOf(now.text, values).empty()) values = whole;
  for (const auto& [k, v] : changes) {
    if (v)
      values[k] = *v;
    else
      values.erase(k);
  }
  std::string text;
  try {
    text = Json{{"format", kFormat}, {"values", values}}.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  } catch (const std::exception& e) {
    return std::string("cannot encode the values (") + e.what() + ")";
  }
  return file_->replace(text);
}

void SettingsStore::passOnMessages() {
  std::vector<std::string> lines;
  bool written = false;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    lines.swap(messages_);
    std::swap(written, written_);
  }
  for (const std::string& line : lines) Log::error(line);
  if (written && onWritten_) onWritten_();
}

}  // namespace host
