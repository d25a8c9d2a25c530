// What input, sound and the settings store cost per frame or per call.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "host/audio/Audio.h"
#include "host/audio/Listener.h"
#include "host/audio/SoundSource.h"
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/input/Input.h"
#include "host/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

// Times the input, sound and settings services one at a time, each benchmark building its own game
// or store before its loop. Those that need files get a folder from here, with the process id in
// its name so that two runs at once do not share it. They hold the game or store in an inner
// block, so it is destroyed before the folder is removed.
fs::path scratch(const std::string& what) {
  fs::path p = fs::temp_directory_path() / ("skokan-bench-" + what + "-" + std::to_string(getpid()));
  fs::create_directories(p);
  return p;
}

}  // namespace

// One frame of input: a few presses and releases, both axes smoothed, the keys sampled.
static void InputFrame(benchmark::State& state) {
  host::Game game(host::Project::load(SKOKAN_ASSETS_DIR));
  auto& in = game.addSystem(std::make_unique<host::Input>(game.project()));
  bool on = false;
  for (auto _ : state) {
    // Flipping first means the first frame presses the three keys and the second releases them, so
    // each frame carries three key changes.
    on = !on;
    for (int k : {host::Key::Right, host::Key::Space, host::Key::E}) on ? in.press(k) : in.release(k);
    game.frame(1.0f / 60);
    benchmark::DoNotOptimize(in.axis("Horizontal") + static_cast<float>(in.buttonDown("Jump")));
  }
}
BENCHMARK(InputFrame);

// Parsing a recorded session of a given number of lines.
static void ParseScript(benchmark::State& state) {
  std::string text;
  // Three lines would read "0 +Left", "1 -Left", "2 +Left": rising numbers, with each press
  // released on the next line.
  for (int i = 0; i < state.range(0); ++i) text += std::to_string(i) + (i % 2 ? " -Left\n" : " +Left\n");
  for (auto _ : state) benchmark::DoNotOptimize(host::InputScript::parse(text, "bench").events.size());
  // Counting lines as items makes the short and the long script comparable per line.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ParseScript)->Arg(1000)->Arg(100000);

// A frame of the loopback mix (1/60 s at 44.1 kHz) with N looping sources playing.
static void LoopbackFrame(benchmark::State& state) {
  const fs::path dir = scratch("sound");
  fs::create_directories(dir / "sounds");
  {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open((dir / "sounds" / "tone.wav").c_str(), SFM_WRITE, &info);
    std::vector<float> data(44100);
    // One second of a sine at about 421 Hz (44100 * 0.06 / 2π), peaking at 0.3.
    for (size_t i = 0; i < data.size(); ++i) data[i] = 0.3f * std::sin(static_cast<float>(i) * 0.06f);
    // The count is in frames, which equals the number of samples only because the file is mono.
    sf_writef_float(f, data.data(), static_cast<sf_count_t>(data.size()));
    // Closing completes the file, so it has to come before the game below uses the folder.
    sf_close(f);
  }
  {
    host::Game game(host::Project::defaults(dir));
    game.addSystem(std::make_unique<host::Audio>(host::Audio::Config{dir / "sounds", host::Audio::Output::Loopback}));
    game.createEntity("camera").addComponent<host::Listener>();
    for (int i = 0; i < state.range(0); ++i) {
      auto& e = game.createEntity("speaker");
      e.setPosition(host::Vec3(static_cast<float>(i % 20) - 10, 0, 0));
      auto& s = e.addComponent<host::SoundSource>();
      s.clip = "tone";
      // At pitch 1 the clip lasts only 60 frames; without looping, later iterations would have
      // fewer sources to mix.
      s.loop = true;
      // Pitches run from 0.5 to 1.45: source 10 sits at x = 0 with pitch 1, and source 20 repeats
      // the place and pitch of source 0.
      s.pitch = 0.5f + 0.05f * static_cast<float>(i % 20);
      s.play();
    }
    for (auto _ : state) game.frame(1.0f / 60);
  }
  fs::remove_all(dir);
}
BENCHMARK(LoopbackFrame)->Arg(1)->Arg(16)->Arg(64);

// One durable write of the store (temporary file, sync, rename, folder sync).
static void SettingsWrite(benchmark::State& state) {
  const fs::path dir = scratch("store");
  {
    host::SettingsStore store(dir / "settings.json");
    // Filled in before the timing, so the store already holds five other keys at each timed write.
    for (int k = 0; k < 5; ++k) store.setString("key" + std::to_string(k), "value");
    int v = 0;
    // The rising value means no call stores what is already there.
    for (auto _ : state) store.setInt("PlayerScore", ++v);
  }
  fs::remove_all(dir);
}
BENCHMARK(SettingsWrite)->Unit(benchmark::kMicrosecond);

// Reads are from memory.
static void SettingsRead(benchmark::State& state) {
  const fs::path dir = scratch("store-read");
  {
    host::SettingsStore store(dir / "settings.json");
    // With the key present, the timed read finds 3 and does not fall back to the default of 1.
    store.setInt("levelReached", 3);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("levelReached", 1));
  }
  fs::remove_all(dir);
}
BENCHMARK(SettingsRead);
