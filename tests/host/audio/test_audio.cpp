// Sound heard through the loopback device: what the game plays is what gets mixed.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "host/audio/Audio.h"
#include "host/audio/Listener.h"
#include "host/audio/SoundClip.h"
#include "host/audio/SoundSource.h"
#include "host/core/Fault.h"
#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "support/TempDir.h"

using host::Audio;
using host::Game;
using host::SoundSource;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;

// Writes a test tone with libsndfile: `seconds` of a sine at `hz`, loud for the first `loudFor`
// seconds and silent after (when loudFor < seconds).
void writeTone(const fs::path& file, int format, int channels, float hz, float seconds, float loudFor) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  const int frames = static_cast<int>(seconds * kRate);
  std::vector<float> data(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float v = t < loudFor ? 0.5f * std::sin(2 * 3.14159265f * hz * t) : 0;
    for (int c = 0; c < channels; ++c) data[static_cast<size_t>(i * channels + c)] = v;
  }
  sf_writef_float(f, data.data(), frames);
  sf_close(f);
}

float rms(const std::vector<float>& mix) {
  if (mix.empty()) return 0;
  double sum = 0;
  for (float v : mix) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(mix.size())));
}

// Rising zero crossings per second of the left channel: the tone's frequency.
float frequency(const std::vector<float>& mix) {
  int crossings = 0;
  for (size_t i = 2; i < mix.size(); i += 2) crossings += mix[i - 2] < 0 && mix[i] >= 0;
  return static_cast<float>(crossings) / (static_cast<float>(mix.size() / 2) / kRate);
}

float channelRms(const std::vector<float>& mix, size_t channel) {
  std::vector<float> one;
  for (size_t i = channel; i < mix.size(); i += 2) one.push_back(mix[i]);
  return rms(one);
}

class Sound : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tmp = new testsupport::TempDir("sound");
    dir = new fs::path(tmp->dir());
    fs::create_directories(*dir / "sounds");
    writeTone(*dir / "sounds" / "tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 441, 1.0f, 1.0f);
    writeTone(*dir / "sounds" / "blip.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 441, 1.0f, 0.1f);
    writeTone(*dir / "sounds" / "music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 441, 0.5f, 0.5f);
    std::ofstream(*dir / "sounds" / "broken.wav") << "RIFF but not really a wave file";
  }
  static void TearDownTestSuite() {
    delete dir;
    delete tmp;
  }
  void SetUp() override {
    game = std::make_unique<Game>(host::Project::defaults(*dir));
    audio = &game->addSystem(std::make_unique<Audio>(Audio::Config{*dir / "sounds", Audio::Output::Loopback, kRate}));
    ASSERT_TRUE(audio->isLive());
    ASSERT_TRUE(audio->isLoopback());
    listener = &game->createEntity("camera").addComponent<host::Listener>();
    listener->entity().setPosition(host::Vec3(0, 0, -10));
    audio->setCapture(true);
  }
  // A source set up while its entity is inactive, then switched on, as a scene load does.
  SoundSource& source(const std::string& clip, float volume = 1, float pitch = 1) {
    auto& e = game->createEntity("speaker");
    e.setActive(false);
    auto& s = e.addComponent<SoundSource>();
    s.clip = clip;
    s.volume = volume;
    s.pitch = pitch;
    e.setActive(true);
    return s;
  }
  // Runs frames covering `seconds` and returns what was mixed meanwhile.
  std::vector<float> listen(float seconds) {
    audio->clearCaptured();
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) game->frame(1.0f / 60);
    return audio->captured();
  }

  static testsupport::TempDir* tmp;
  static fs::path* dir;
  std::unique_ptr<Game> game;
  Audio* audio = nullptr;
  host::Listener* listener = nullptr;
};
testsupport::TempDir* Sound::tmp = nullptr;
fs::path* Sound::dir = nullptr;

}  // namespace

TEST_F(Sound, ClipsDecodeFromWavAndOgg) {
  auto tone = audio->clip("tone");
  EXPECT_EQ(tone->channels(), 1);
  EXPECT_EQ(tone->sampleRate(), kRate);
  EXPECT_EQ(tone->frames(), kRate);
  EXPECT_NEAR(tone->seconds(), 1.0f, 1e-6);
  auto music = audio->clip("music.ogg");  // a file name with its extension works as well
  EXPECT_EQ(music->channels(), 2);
  EXPECT_NEAR(music->seconds(), 0.5f, 0.01f);
  EXPECT_EQ(audio->clip("tone"), tone);  // loaded once
}

TEST_F(Sound, ClipsThatDoNotLoadAreFaultsNamingTheFile) {
  struct Case {
    const char* clip;
    const char* message;
  } cases[] = {
      {"missing", "sound clip 'missing': no "},
      {"broken", "broken.wav: cannot decode the sound"},
  };
  for (const Case& c : cases) {
    for (int attempt = 0; attempt < 2; ++attempt) {  // the second time from the cache
      try {
        audio->clip(c.clip);
        ADD_FAILURE() << c.clip << " loaded";
      } catch (const host::Fault& f) {
        EXPECT_NE(std::string(f.what()).find(c.message), std::string::npos) << f.what();
      }
    }
  }
  // Played from a hook, the fault is reported with the entity and the game goes on.
  host::Log::setQuiet(true);
  const int faults = game->faultCount();
  SoundSource& s = source("missing");
  host::Log::setQuiet(false);
  EXPECT_EQ(game->faultCount(), faults + 1);
  EXPECT_TRUE(host::Log::contains("sound clip 'missing'"));
  EXPECT_FALSE(s.isPlaying());
  EXPECT_THROW(s.play(), host::Fault);
}

TEST_F(Sound, PlayingSourceIsHeardAndStoppedOneIsSilent) {
  EXPECT_EQ(rms(listen(0.1f)), 0);  // nothing playing yet
  SoundSource& s = source("tone");  // starts on its own: playOnActivate
  EXPECT_TRUE(s.isPlaying());
  const auto heard = listen(0.2f);
  EXPECT_GT(rms(heard), 0.05f);
  EXPECT_NEAR(frequency(heard), 441, 10);
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(rms(listen(0.1f)), 0);
}

TEST_F(Sound, LouderSourceGivesLouderMix) {
  struct Case {
    float volume;
  } cases[] = {{1.0f}, {0.5f}, {0.25f}, {0.0f}};
  float full = 0;
  for (const Case& c : cases) {
    SoundSource& s = source("tone", c.volume);
    const float level = rms(listen(0.2f));
    if (c.volume == 1) full = level;
    // Gain is linear: half the volume, half the level.
    EXPECT_NEAR(level, full * c.volume, full * 0.02f) << "volume " << c.volume;
    game->destroy(s.entity());
    game->frame(1.0f / 60);
  }
  EXPECT_GT(full, 0.05f);
}

TEST_F(Sound, PitchChangesFrequencyAndLength) {
  struct Case {
    float pitch;
  } cases[] = {{1.0f}, {2.0f}, {0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    SoundSource& s = source("tone", 1, c.pitch);
    EXPECT_NEAR(frequency(listen(0.25f)), 441 * c.pitch, 12 * c.pitch);
    // A one-second clip lasts 1 / pitch seconds.
    listen(1.0f / c.pitch - 0.25f - 0.05f);
    EXPECT_TRUE(s.isPlaying());
    listen(0.1f);
    EXPECT_FALSE(s.isPlaying());
    game->destroy(s.entity());
    game->frame(1.0f / 60);
  }
}

TEST_F(Sound, PlayRestartsAPlayingSource) {
  // "blip" is loud for 0.1 s, then silent for 0.9 s.
  SoundSource& s = source("blip");
  EXPECT_GT(rms(listen(0.1f)), 0.05f);
  EXPECT_EQ(rms(listen(0.2f)), 0);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.playbackPosition(), 0.3f, 0.02f);
  s.play();  // from the beginning again: the loud part is heard again
  EXPECT_NEAR(s.playbackPosition(), 0.0f, 0.001f);
  EXPECT_GT(rms(listen(0.1f)), 0.05f);
}

TEST_F(Sound, SourcesFollowTheirEntitysActivation) {
  auto& e = game->createEntity("speaker");
  e.setActive(false);
  auto& looped = e.addComponent<SoundSource>();
  looped.clip = "blip";
  looped.loop = true;
  auto& quiet = e.addComponent<SoundSource>();
  quiet.clip = "tone";
  quiet.playOnActivate = false;
  EXPECT_EQ(rms(listen(0.1f)), 0);

  e.setActive(true);
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_FALSE(quiet.isPlaying());
  listen(1.0f);  // past the clip's end: a looping source goes round
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_GT(rms(listen(0.1f)), 0.05f);  // the loud start, once more

  quiet.play();
  e.setActive(false);  // an inactive entity is silent
  EXPECT_FALSE(looped.isPlaying());
  EXPECT_FALSE(quiet.isPlaying());
  EXPECT_EQ(rms(listen(0.1f)), 0);

  e.setActive(true);  // back on: only the playOnActivate source starts, from the beginning
  EXPECT_FALSE(quiet.isPlaying());
  EXPECT_NEAR(looped.playbackPosition(), 0.0f, 0.001f);

  looped.setEnabled(false);  // turning the component off silences it too
  EXPECT_FALSE(looped.isPlaying());
}

TEST_F(Sound, OnlyAnEnabledListenerHears) {
  source("tone");
  listener->setEnabled(false);
  EXPECT_EQ(rms(listen(0.1f)), 0);
  listener->setEnabled(true);
  listener->volume = 0.5f;
  const float half = rms(listen(0.1f));
  listener->volume = 1;
  const float full = rms(listen(0.1f));
  EXPECT_GT(full, 0.05f);
  EXPECT_NEAR(half, full / 2, full * 0.02f);
  listener->entity().setActive(false);
  listen(0.05f);  // the mixer fades gain changes in over a few milliseconds
  EXPECT_EQ(rms(listen(0.1f)), 0);
}

TEST_F(Sound, ClipPlayedAtAPositionIsHeardFromThatSide) {
  struct Case {
    float x;
    bool rightLouder;
  } cases[] = {{15, true}, {-15, false}};
  for (const Case& c : cases) {
    audio->playClipAt("blip", host::Vec3(c.x, 0, 0), 1.0f);
    EXPECT_EQ(audio->oneShotsPlaying(), 1);
    const auto heard = listen(0.1f);
    const float left = channelRms(heard, 0), right = channelRms(heard, 1);
    EXPECT_GT(left + right, 0.05f);
    EXPECT_EQ(right > left, c.rightLouder) << "x " << c.x << ": left " << left << ", right " << right;
    listen(1.0f);
    EXPECT_EQ(audio->oneShotsPlaying(), 0);  // gone once it ended
  }
  // Far away is quieter.
  audio->playClipAt("blip", host::Vec3(0, 0, 0), 1.0f);
  const float near = rms(listen(0.1f));
  listen(1.0f);
  audio->playClipAt("blip", host::Vec3(0, 200, 0), 1.0f);
  const float far = rms(listen(0.1f));
  EXPECT_LT(far, near / 4);
}

TEST_F(Sound, RenderLoopbackGivesTheNextSamples) {
  source("tone", 0.5f);
  game->frame(1.0f / 60);  // the listener is taken up at the end of a frame
  const auto mix = audio->renderLoopback(1000);
  ASSERT_EQ(mix.size(), 2000u);
  EXPECT_GT(rms(mix), 0.02f);
}

TEST_F(Sound, SceneSourcesStartWhenTheSceneLoads) {
  fs::create_directories(*dir / "scenes");
  std::ofstream(*dir / "scenes" / "Music.json") << R"({"format": 1, "entities": [
    {"name": "cam", "position": [0, 0, -10], "components": [{"type": "Listener"}]},
    {"name": "theme", "components": [{"type": "SoundSource", "clip": "music", "loop": true, "volume": 0.5}]},
    {"name": "later", "components": [{"type": "SoundSource", "clip": "tone", "playOnActivate": false}]}]})";
  game->loadSceneNow("Music");
  auto* theme = game->findByName("theme")->findComponent<SoundSource>();
  EXPECT_TRUE(theme->isPlaying());
  EXPECT_FLOAT_EQ(theme->volume, 0.5f);
  EXPECT_FALSE(game->findByName("later")->findComponent<SoundSource>()->isPlaying());
  EXPECT_GT(rms(listen(0.1f)), 0.02f);

  std::ofstream(*dir / "scenes" / "Bad.json") << R"({"format": 1, "entities": [
    {"name": "x", "components": [{"type": "SoundSource", "pitch": "high"}]}]})";
  try {
    game->loadSceneNow("Bad");
    ADD_FAILURE() << "a pitch of \"high\" loaded";
  } catch (const host::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("Bad.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("pitch"), std::string::npos) << e.what();
  }
}

TEST_F(Sound, TwoGamesKeepTheirSoundsApart) {
  SoundSource& here = source("tone");
  {
    // A second game with its own loopback device, alive at the same time.
    Game other(host::Project::defaults(*dir));
    auto& otherAudio =
        other.addSystem(std::make_unique<Audio>(Audio::Config{*dir / "sounds", Audio::Output::Loopback, kRate}));
    other.createEntity("camera").addComponent<host::Listener>();
    auto& there = other.createEntity("speaker").addComponent<SoundSource>();
    there.clip = "blip";
    there.play();
    EXPECT_TRUE(here.isPlaying());
    there.stop();
    EXPECT_TRUE(here.isPlaying());  // stopping the other game's source leaves ours alone
    EXPECT_FALSE(there.isPlaying());
    otherAudio.setCapture(true);
    other.frame(1.0f / 60);
    EXPECT_EQ(rms(otherAudio.captured()), 0);
  }
  EXPECT_TRUE(here.isPlaying());
  EXPECT_GT(rms(listen(0.1f)), 0.05f);
}

TEST(SoundWithoutService, SourcesPlayNothing) {
  Game game(host::Project::defaults());
  auto& s = game.createEntity("speaker").addComponent<SoundSource>();
  s.clip = "tone";
  s.play();
  EXPECT_FALSE(s.isPlaying());
  game.frame(1.0f / 60);
}
