// Feeds arbitrary bytes to the settings store as its file. Whatever the bytes, the store opens
// (keeping a damaged file aside), reads with defaults and writes a whole file again.
//
//   cmake --build build-fuzz --target fuzz_settings
//   build-fuzz/fuzz/fuzz_settings -max_total_time=60
#include "host/core/Log.h"
#include "host/store/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (host::Log::setQuiet(true), true);
  (void)quiet;
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("skokan-fuzz-settings-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / "settings.json";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    host::SettingsStore store(file);
    (void)store.getInt("levelReached", 1);
    (void)store.getString("HightScoreName", "tuvo");
    store.setInt("levelReached", 2);
  }
  host::SettingsStore again(file);
  if (again.getInt("levelReached", 1) != 2 || !again.keptAside().empty()) std::abort();  // a write must read back
  return 0;
}
