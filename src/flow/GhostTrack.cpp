/*
 * Packs a recorded path into a small compressed file and reads it back, refusing anything
 * malformed. encode rounds positions to a grid, writes the steps between them as variable-length
 * integers and compresses the result behind a nine-byte header; decode undoes this in reverse,
 * checking sizes before it allocates. save and load join these to two general file helpers, one
 * that replaces a file in a single step and one that reads a plain file up to a limit. Any change
 * to the layout must be made in both encode and decode.
 */
#include "flow/GhostTrack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

namespace {

// Four characters with no terminating zero, so each use gives the length.
constexpr char kMagic[4] = {'S', 'K', 'G', 'H'};
constexpr unsigned char kFormat = 1;
// Positions are kept to 1/256 of a world unit: 0.7 becomes 179 and reads back as 0.69921875.
constexpr double kUnitsPerWorld = 256.0;
// A sample is a few bytes; the rest is the names.
constexpr std::size_t kMaxRaw = GhostTrack::kMaxSamples * 12 + 4096;

// Seven bits a byte, lowest first, the top bit saying that more follow: 300 becomes AC 02 in hex.
void putVarint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

void putSigned(std::string& out, std::int64_t v) {
  // Folds the sign into the lowest bit so that small steps either way stay short: -1 becomes 1, 1
  // becomes 2, -3 becomes 5.
  putVarint(out, (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}

void putText(std::string& out, const std::string& s) {
  putVarint(out, s.size());
  out += s;
}

// Once ok is false it stays false, so a caller can make several reads and test it once. The string
// read from is only referenced and must outlive the Reader.
struct Reader {
  const std::string& bytes;
  std::size_t at = 0;
  bool ok = true;

  std::uint64_t varint() {
    std::uint64_t v = 0;
    // Ten bytes at most; a tenth that still announces more is damage, as is running out of input.
    for (int shift = 0; shift < 64; shift += 7) {
      if (at >= bytes.size()) break;
      const auto b = static_cast<unsigned char>(bytes[at++]);
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    ok = false;
    return 0;
  }
  std::int64_t signedVarint() {
    const std::uint64_t z = varint();
    // The bracket on the right is 0 for an even value and all ones for an odd one: 5 gives 2 with
    // its bits flipped, -3.
    return static_cast<std::int64_t>((z >> 1) ^ (~(z & 1) + 1));
  }
  std::string text(std::size_t limit) {
    const std::uint64_t n = varint();
    // Compares with the bytes left rather than adding the length to the position, which a huge
    // length could make wrap around.
    if (!ok || n > limit || n > bytes.size() - at) {
      ok = false;
      return {};
    }
    std::string s = bytes.substr(at, n);
    at += n;
    return s;
  }
  int byte() {
    if (at >= bytes.size()) {
      ok = false;
      return 0;
    }
    return static_cast<unsigned char>(bytes[at++]);
  }
};

std::int64_t quantize(float v) { return std::llround(static_cast<double>(v) * kUnitsPerWorld); }

}  // namespace

const GhostTrack::Sample* GhostTrack::at(std::size_t tick) const {
  if (samples.empty()) return nullptr;
  // Past its end the track stays on its last sample: with 300 samples, tick 500 gives number 299.
  // The empty case is handled first because size() - 1 would wrap.
  return &samples[std::min(tick, samples.size() - 1)];
}

std::string GhostTrack::encode() const {
  std::string raw;
  putText(raw, level);
  putText(raw, version);
  putVarint(raw, samples.size());
  // Deltas between the rounded positions, so rounding never adds up along the run.
  std::int64_t px = 0, py = 0;
  for (const Sample& s : samples) {
    const std::int64_t qx = quantize(s.x), qy = quantize(s.y);
    // Going from x 1.0 to 1.1 is 256 to 282, a step of 26, which fits in one byte.
    putSigned(raw, qx - px);
    putSigned(raw, qy - py);
    // The top bit is the facing and the low seven the frame, so frame 5 facing left is 85 in hex;
    // frames above 127 do not fit.
    raw.push_back(static_cast<char>((s.facingLeft ? 0x80 : 0) | (s.sheetFrame & 0x7f)));
    px = qx;
    py = qy;
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
  packed.resize(packedSize);

  std::string out(kMagic, 4);
  out.push_back(static_cast<char>(kFormat));
  const auto n = static_cast<std::uint32_t>(raw.size());
  // Lowest byte first by shifting, so the file is the same whatever the machine's byte order.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
  return out + packed;
}

std::optional<GhostTrack> GhostTrack::decode(const std::string& bytes, std::string& why) {
  // Nine bytes are the magic, the format and the unpacked size, so the fixed positions read below
  // exist.
  if (bytes.size() < 9 || bytes.compare(0, 4, kMagic, 4) != 0) {
    why = "not a ghost file";
    return std::nullopt;
  }
  if (static_cast<unsigned char>(bytes[4]) != kFormat) {
    why = "ghost format " + std::to_string(static_cast<unsigned char>(bytes[4])) + ", this game reads format 1";
    return std::nullopt;
  }
  std::uint32_t rawSize = 0;
  for (int i = 0; i < 4; ++i)
    rawSize |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[5 + i])) << (8 * i);
  // The size comes from the file, so it is limited before memory is set aside for it.
  if (rawSize > kMaxRaw) {
    why = "the ghost says it holds " + std::to_string(rawSize) + " bytes, more than a run can";
    return std::nullopt;
  }
  std::string raw(rawSize, '\0');
  // Goes in as the room available and comes back as the bytes unpacked; fewer than the header
  // promised is refused too.
  uLongf got = rawSize;
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &got, reinterpret_cast<const Bytef*>(bytes.data() + 9),
                 static_cast<uLong>(bytes.size() - 9)) != Z_OK ||
      got != rawSize) {
    why = "the ghost's data is damaged (it does not unpack)";
    return std::nullopt;
  }
  Reader r{raw};
  GhostTrack t;
  t.level = r.text(256);
  t.version = r.text(256);
  const std::uint64_t n = r.varint();
  if (!r.ok || n > kMaxSamples) {
    why = "the ghost's header is damaged";
    return std::nullopt;
  }
  t.samples.reserve(n);
  std::int64_t qx = 0, qy = 0;
  for (std::uint64_t i = 0; i < n && r.ok; ++i) {
    qx += r.signedVarint();
    qy += r.signedVarint();
    const int b = r.byte();
    t.samples.push_back({static_cast<float>(static_cast<double>(qx) / kUnitsPerWorld),
                         static_cast<float>(static_cast<double>(qy) / kUnitsPerWorld), (b & 0x80) != 0, b & 0x7f});
  }
  // Bytes left over after the last sample are damage as well.
  if (!r.ok || r.at != raw.size()) {
    why = "the ghost's samples are damaged";
    return std::nullopt;
  }
  for (const Sample& s : t.samples)
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || std::fabs(s.x) > 1e6f || std::fabs(s.y) > 1e6f) {
      why = "the ghost leaves the world";
      return std::nullopt;
    }
  return t;
}

bool writeFileAtomically(const std::filesystem::path& file, const std::string& bytes, std::string& why) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // The temporary file lies beside its target because a rename can't cross file systems; the
  // process id keeps two running games off each other's file.
  const std::filesystem::path tmp = file.string() + ".tmp-" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = tmp.string() + ": " + std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = tmp.string() + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents. Until the rename the old file stays whole.
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced || std::rename(tmp.c_str(), file.c_str()) != 0) {
    why = file.string() + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

std::optional<std::string> readSmallFile(const std::filesystem::path& file, std::size_t limit, std::string& why) {
  // Without O_NONBLOCK, opening a named pipe would wait for a writer; this way the check below
  // gets to refuse it.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "not a plain file";
    return std::nullopt;
  }
  if (static_cast<std::uint64_t>(st.st_size) > limit) {
    ::close(fd);
    why = "larger than " + std::to_string(limit) + " bytes";
    return std::nullopt;
  }
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    // Checked again while reading, since the file may have grown after its size was taken.
    if (out.size() > limit) {
      ::close(fd);
      why = "larger than " + std::to_string(limit) + " bytes";
      return std::nullopt;
    }
  }
  ::close(fd);
  return out;
}

bool GhostTrack::save(const std::filesystem::path& file, std::string& why) const {
  return writeFileAtomically(file, encode(), why);
}

std::optional<GhostTrack> GhostTrack::load(const std::filesystem::path& file, std::string& why) {
  // The limit on unpacked data serves here for the packed file. Unlike those from save, the
  // reasons given on failure do not name the file.
  auto bytes = readSmallFile(file, kMaxRaw, why);
  if (!bytes) return std::nullopt;
  return decode(*bytes, why);
}
