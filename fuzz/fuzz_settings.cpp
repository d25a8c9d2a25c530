// Feeds arbitrary bytes to the settings store as its file, kept in memory so nothing waits on a
// disk. Whatever the bytes, the store opens (keeping a damaged file aside), reads with defaults,
// writes, and a second store opened on the result reads the write back.
//
//   cmake --build build-fuzz --target fuzz_settings
//   build-fuzz/fuzz/fuzz_settings -max_total_time=300
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/core/Log.h"
#include "host/store/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (host::Log::setQuiet(true), true);
  (void)quiet;
  auto file = std::make_shared<host::MemorySettingsFile>();
  file->text = std::string(reinterpret_cast<const char*>(data), size);
  {
    host::SettingsStore store(file, "fuzz-settings.json", host::SettingsStore::Writing::Inline);
    (void)store.getInt("levelReached", 1);
    (void)store.getString("HightScoreName", "tuvo");
    store.setInt("levelReached", 2);
    store.setString("HightScoreName", std::string(reinterpret_cast<const char*>(data), size < 16 ? size : 16));
    store.remove("PlayerScore");
  }
  host::SettingsStore again(file, "fuzz-settings.json", host::SettingsStore::Writing::Inline);
  // A write must read back whole, and what the fuzzer's bytes held must not come back damaged.
  if (again.getInt("levelReached", 1) != 2 || !again.keptAside().empty() || again.has("PlayerScore")) std::abort();
  host::Log::clear();
  return 0;
}
