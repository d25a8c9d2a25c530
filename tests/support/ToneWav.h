#pragma once
// Writes small sound clips for tests that need real files for the sound mixer to decode.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

/// A mono 16-bit WAV of a quiet tone, `seconds` long.
inline void writeTone(const std::filesystem::path& file, float seconds) {
  const int rate = 22050;
  const int n = static_cast<int>(seconds * rate);
  std::vector<std::int16_t> s(n);
  for (int i = 0; i < n; ++i) s[i] = static_cast<std::int16_t>(3000 * std::sin(i * 0.05));
  auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream o(file, std::ios::binary);
  o.write("RIFF", 4);
  u32(o, 36 + n * 2);
  o.write("WAVEfmt ", 8);
  u32(o, 16);
  u16(o, 1);
  u16(o, 1);
  u32(o, rate);
  u32(o, rate * 2);
  u16(o, 2);
  u16(o, 16);
  o.write("data", 4);
  u32(o, n * 2);
  o.write(reinterpret_cast<const char*>(s.data()), n * 2);
}
