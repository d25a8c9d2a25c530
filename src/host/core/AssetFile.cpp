/*
 * Checks and reads asset files, turning what goes wrong into text a level's maker can act on.
 * pathInAssets() resolves a written path and keeps it inside the assets folder, working on the
 * text of the path alone. assetFileProblem() and readAssetFile() share the helpers that judge a
 * file's kind and size, where an empty string means no problem; the reader throws LoadError with
 * the path in front.
 */
#include "host/core/AssetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/core/Codec.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// Uses a larger unit only when it divides evenly: 256 << 20 gives "256 MB", but 1536 gives "1536
// bytes".
std::string sizeText(std::uintmax_t bytes) {
  if (bytes >= (1ull << 20) && bytes % (1ull << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

std::string kindProblem(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

std::string errnoProblem(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return "does not exist";
    case ENAMETOOLONG:
      return "has a name too long for the system";
    case ELOOP:
      return "is a loop of links";
    case EACCES:
      return "may not be read (permission denied)";
    default:
      return std::string("cannot be read (") + std::strerror(err) + ")";
  }
}

fs::path absoluteOf(const fs::path& p) {
  std::error_code ec;
  fs::path a = fs::absolute(p, ec);
  // If the working directory cannot be found, the path is used as it was given; either way "." and
  // ".." are folded away.
  return (ec ? p : a).lexically_normal();
}

}  // namespace

fs::path pathInAssets(const fs::path& assets, const fs::path& from, const std::string& written) {
  if (written.empty()) throw LoadError("'' is an empty path");
  // The system calls take C strings, which end at the first NUL, so the file opened would not be
  // the one named.
  if (written.find('\0') != std::string::npos) throw LoadError("a path with a NUL character");
  const fs::path w(written);
  if (w.has_root_directory() || w.has_root_name())
    throw LoadError("'" + written +
                    "' is an absolute path; write it relative to the file, inside the assets folder (a path "
                    "outside it works only on its maker's machine)");
  const fs::path root = absoluteOf(assets);
  const fs::path full = absoluteOf(from / w);
  // With assets at /g/assets and from at /g/assets/levels, "../sounds/a.wav" gives "sounds/a.wav"
  // and passes, while "../../x" gives "../x" and is refused.
  const fs::path rel = full.lexically_relative(root);
  // Compares the whole first element, so a folder whose name merely starts with two dots is
  // accepted.
  if (rel.empty() || *rel.begin() == "..")
    throw LoadError("'" + written + "' lies outside the assets folder " + root.string() +
                    "; keep every file a level uses inside it");
  return full;
}

std::string assetFileProblem(const fs::path& path, std::uintmax_t maxBytes) {
  struct stat st {};
  // stat follows links, so a link is judged by what it points to.
  if (::stat(path.c_str(), &st) != 0) return errnoProblem(errno);
  if (std::string k = kindProblem(st.st_mode); !k.empty()) return k;
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
    return "is larger than " + sizeText(maxBytes) + " (" + std::to_string(st.st_size) + " bytes)";
  return {};
}

// A file that is there but cannot be examined, for instance for lack of permission, counts as
// existing, so that reading it can report the real reason.
bool assetExists(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

std::string readAssetFile(const fs::path& path, std::uintmax_t maxBytes) {
  auto refuse = [&](const std::string& why) { throw LoadError(path.string() + ": " + why); };
  if (std::string p = assetFileProblem(path, maxBytes); !p.empty()) refuse(p);
  // Opened without waiting: a pipe swapped in after the check does not hold the game up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) refuse(errnoProblem(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // Asks again through the open descriptor: the path may have come to name another file since the
  // first check, and this one is what will be read.
  if (::fstat(fd, &st) != 0) refuse(errnoProblem(errno));
  if (std::string k = kindProblem(st.st_mode); !k.empty()) refuse(k);
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) refuse("is larger than " + sizeText(maxBytes));
  std::string text;
  // The reported size is just a first guess; the loop copes with a file that grows or shrinks
  // meanwhile.
  text.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  for (;;) {
    if (got == text.size()) {
      if (text.size() > maxBytes) refuse("grew larger than " + sizeText(maxBytes) + " while it was read");
      // Room for one byte past the limit shows growth: with a limit of 100, a file of 100 bytes
      // gets a buffer of 101 and the next read returns 0, while a 101st byte fills it and is
      // refused above.
      text.resize(std::min<std::uintmax_t>(maxBytes + 1, text.size() + 65536));
      if (got == text.size()) break;
    }
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0) {
      // A signal interrupted the read before any data came, so it is simply tried again.
      if (errno == EINTR) continue;
      refuse(errnoProblem(errno));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  // Cuts off the spare room that was never filled.
  text.resize(got);
  return text;
}

}  // namespace host
