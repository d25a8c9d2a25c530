// The sound bank on the real OpenAL mixer (loopback device): child sources named after the
// records, play by exact name, restarts, one bank per scene, and switching the bank off and on.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "host/audio/Audio.h"
#include "host/audio/SoundSource.h"
#include "host/core/Fault.h"
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "support/TempDir.h"
#include "support/ToneWav.h"

namespace {

// One frame at 60 a second, so runFrames(30, kDt) moves the game on by half a second.
constexpr float kDt = 1.0f / 60.0f;

// Tests write their scene files into a temporary project first and then load them; the first call
// of game() makes the game.
class SoundBank : public ::testing::Test {
 protected:
  SoundBank() {
    // Two differently named clips let a test tell which record a source was built from.
    writeTone(dir_ / "sounds" / "tone.wav", 2.0f);
    writeTone(dir_ / "sounds" / "blip.wav", 2.0f);
    std::ofstream(dir_ / "project.json") << R"({"format":1,"buildOrder":["A","B"],"tags":[],"layers":["Default"]})";
  }
  // Ends the game while the temporary folder it loaded from still exists. Declaring dir_ before
  // game_ gives the same order among the members.
  ~SoundBank() override { game_.reset(); }

  // Built on first use, so a test that needs no game opens no mixer. Later calls return the same
  // game, which lets one test load several scenes in a row.
  host::Game& game() {
    if (!game_) {
      game_ = std::make_unique<host::Game>(host::Project::load(dir_));
      game_->addSystem(
          std::make_unique<host::Audio>(host::Audio::Config{dir_ / "sounds", host::Audio::Output::Loopback}));
    }
    return *game_;
  }
  /// A scene whose one entity "Bank" carries a bank with these records (JSON list).
  void bankScene(const std::string& scene, const std::string& records, bool active = true) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // load reads it. The records go in as raw text and must be a valid JSON list.
    std::ofstream(dir_ / "scenes" / (scene + ".json"))
        << R"({"format":1,"entities":[{"name":"Bank","active":)" << (active ? "true" : "false")
        << R"(,"components":[{"type":"AudioManager","sound":)" << records << "}]}]}";
  }
  // The frame after loading lets an active bank run its on-start, which builds the child sources
  // the tests look up.
  void load(const std::string& scene) {
    game().loadSceneNow(scene);
    game().runFrames(1, kDt);
  }
  host::SoundSource& source(const std::string& child) {
    host::Entity* bank = game().findByName("Bank");
    EXPECT_NE(bank, nullptr);
    host::Entity* c = bank ? bank->findChild(child) : nullptr;
    // EXPECT_NE only records a failure and carries on, and a reference cannot be null, so a
    // missing child ends the test by exception.
    if (!c) throw std::runtime_error("no child " + child);
    return *c->findComponent<host::SoundSource>();
  }

  testsupport::TempAssetsDir dir_{"bank"};
  std::unique_ptr<host::Game> game_;
};

TEST_F(SoundBank, BuildsOneNamedChildSourcePerRecordAndStartsTheme) {
  // Volume and pitch differ within and between the records, so a value bound to the wrong place
  // shows up. Jump leaves out loop and PlayOnAwake, which checks that both default to false.
  bankScene("A", R"([{"ClipName":"Theme","clip":"tone","volume":0.5,"pitch":1.25,"loop":true,"PlayOnAwake":true},
                     {"ClipName":"Jump","clip":"blip","volume":0.75,"pitch":0.5}])");
  load("A");
  host::Entity* bank = game().findByName("Bank");
  ASSERT_NE(bank, nullptr);
  // Stops here on a wrong count, since the next lines index into the list.
  ASSERT_EQ(bank->children().size(), 2u);
  EXPECT_EQ(bank->children()[0]->name(), "Sound0_Theme");
  EXPECT_EQ(bank->children()[1]->name(), "Sound1_Jump");

  host::SoundSource& theme = source("Sound0_Theme");
  EXPECT_EQ(theme.clip, "tone");
  EXPECT_FLOAT_EQ(theme.volume, 0.5f);
  EXPECT_FLOAT_EQ(theme.pitch, 1.25f);
  EXPECT_TRUE(theme.loop);
  EXPECT_TRUE(theme.playOnActivate);
  EXPECT_TRUE(theme.isPlaying());

  host::SoundSource& jump = source("Sound1_Jump");
  EXPECT_EQ(jump.clip, "blip");
  EXPECT_FLOAT_EQ(jump.volume, 0.75f);
  EXPECT_FLOAT_EQ(jump.pitch, 0.5f);
  EXPECT_FALSE(jump.loop);
  EXPECT_FALSE(jump.playOnActivate);
  EXPECT_FALSE(jump.isPlaying());

  auto* mgr = bank->findComponent<AudioManager>();
  // The addresses must match: each record is bound to the source on its own child.
  EXPECT_EQ(mgr->sounds()[0].boundSource(), &theme);
  EXPECT_EQ(mgr->sounds()[1].boundSource(), &jump);
}

// Which child sources play after the bank starts and after PlaySound(name).
struct NameCase {
  const char* what;
  const char* records;
  const char* play;                   // "" plays nothing after the start
  std::vector<std::string> children;  // in order
  std::vector<bool> playing;          // per child, after start and play
  // Lets GoogleTest show a case by its description instead of dumping the struct's bytes.
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }
};

// SoundBank already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SoundBankNames : public SoundBank, public ::testing::WithParamInterface<NameCase> {};

// A record named Theme starts by itself at load, so the expected flags combine that start with the
// effect of PlaySound. Asking for Jump in the last case leaves Theme playing, hence two trues.
TEST_P(SoundBankNames, PlaysTheFirstExactMatchOnly) {
  const NameCase& c = GetParam();
  bankScene("A", c.records);
  load("A");
  if (*c.play) game().findByName("Bank")->findComponent<AudioManager>()->PlaySound(c.play);
  host::Entity* bank = game().findByName("Bank");
  // The loop below reads children and playing by the same index, so a case must give both the same
  // length.
  ASSERT_EQ(bank->children().size(), c.children.size());
  for (size_t i = 0; i < c.children.size(); ++i) {
    EXPECT_EQ(bank->children()[i]->name(), c.children[i]);
    EXPECT_EQ(source(c.children[i]).isPlaying(), c.playing[i]) << c.children[i];
  }
}

// Child names carry the record's index, which keeps two records named Theme apart as Sound0_Theme
// and Sound1_Theme. Test names use the case's index because the descriptions hold spaces and
// punctuation that GoogleTest does not accept in names.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundBankNames,
    ::testing::Values(
        NameCase{"two records named Theme: the first plays, also when asked again",
                 R"([{"ClipName":"Theme","clip":"tone","pitch":1},{"ClipName":"Theme","clip":"blip","pitch":1}])",
                 "Theme",
                 {"Sound0_Theme", "Sound1_Theme"},
                 {true, false}},
        NameCase{"no Theme record: sources are built and nothing starts",
                 R"([{"ClipName":"Jump","clip":"tone","pitch":1},{"ClipName":"","clip":"blip","pitch":1}])",
                 "",
                 {"Sound0_Jump", "Sound1_"},
                 {false, false}},
        NameCase{"names are case-sensitive",
                 R"([{"ClipName":"Jump","clip":"tone","pitch":1},{"ClipName":"theme","clip":"blip","pitch":1}])",
                 "jump",
                 {"Sound0_Jump", "Sound1_theme"},
                 {false, false}},
        NameCase{"an unknown name plays nothing and reports nothing",
                 R"([{"ClipName":"Jump","clip":"tone","pitch":1}])",
                 "Nope",
                 {"Sound0_Jump"},
                 {false}},
        NameCase{"a later record plays by its own name",
                 R"([{"ClipName":"Theme","clip":"tone","pitch":1},{"ClipName":"Jump","clip":"blip","pitch":1}])",
                 "Jump",
                 {"Sound0_Theme", "Sound1_Jump"},
                 {true, true}}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

TEST_F(SoundBank, PlayingASoundThatIsPlayingStartsItOver) {
  bankScene("A", R"([{"ClipName":"Jump","clip":"tone","volume":1,"pitch":1}])");
  load("A");
  auto* bank = game().findByName("Bank")->findComponent<AudioManager>();
  bank->PlaySound("Jump");
  // Half a second at pitch 1 should put the position near 0.5; the bound of 0.3 leaves room for
  // the mixer's steps.
  game().runFrames(30, kDt);
  host::SoundSource& jump = source("Sound0_Jump");
  ASSERT_TRUE(jump.isPlaying());
  EXPECT_GT(jump.playbackPosition(), 0.3f);
  bank->PlaySound("Jump");
  EXPECT_TRUE(jump.isPlaying());
  // No frame runs between the call and this check, so the restart must take effect at once.
  EXPECT_LT(jump.playbackPosition(), 0.05f);
}

struct SwitchCase {
  bool playOnAwake;
  bool playsAgain;
  friend void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << (c.playOnAwake ? "start when activated" : "no start when activated");
  }
};
class SoundBankSwitch : public SoundBank, public ::testing::WithParamInterface<SwitchCase> {};

// Theme starts at load in both cases because of its name, even with PlayOnAwake false. That start
// belongs to on-start, which runs once, so after switching off and on only the source's own
// start-when-activated setting can make it play again.
TEST_P(SoundBankSwitch, OffSilencesAndOnRestartsOnlyStartWhenActivatedSources) {
  const SwitchCase c = GetParam();
  bankScene("A", std::string(R"([{"ClipName":"Theme","clip":"tone","volume":1,"pitch":1,"loop":true,"PlayOnAwake":)") +
                     (c.playOnAwake ? "true" : "false") + "}]");
  load("A");
  game().runFrames(30, kDt);
  host::SoundSource& theme = source("Sound0_Theme");
  ASSERT_TRUE(theme.isPlaying());

  host::Entity& bank = *game().findByName("Bank");
  bank.setActive(false);
  // Checked before another frame runs: switching the bank off must silence its source at once.
  EXPECT_FALSE(theme.isPlaying());
  // While the bank is off, callers find no bank.
  EXPECT_THROW(game().require<AudioManager>(), host::Fault);

  bank.setActive(true);
  game().runFrames(1, kDt);
  EXPECT_EQ(theme.isPlaying(), c.playsAgain);
  if (c.playsAgain) {
    // One frame is about 0.017 s, while a source that resumed would be near the 0.5 s it had
    // reached.
    EXPECT_LT(theme.playbackPosition(), 0.1f);  // from the start of the clip
  }
  EXPECT_EQ(bank.children().size(), 1u);  // on-start does not run again
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundBankSwitch, ::testing::Values(SwitchCase{true, true}, SwitchCase{false, false}),
                         [](const auto& p) {
                           return std::string(p.param.playOnAwake ? "StartWhenActivated" : "NoStartWhenActivated");
                         });

TEST_F(SoundBank, AnInactiveBankBuildsAndStartsThemeOnItsFirstActivation) {
  // The last argument writes the bank as inactive, so the frame run by load must leave it without
  // children.
  bankScene("A", R"([{"ClipName":"Theme","clip":"tone","volume":1,"pitch":1}])", false);
  load("A");
  host::Entity& bank = *game().findByName("Bank");
  EXPECT_TRUE(bank.children().empty());
  bank.setActive(true);
  game().runFrames(1, kDt);
  ASSERT_EQ(bank.children().size(), 1u);
  EXPECT_TRUE(source("Sound0_Theme").isPlaying());
}

TEST_F(SoundBank, ASecondBankRemovesItselfAndTheNextSceneRegistersAgain) {
  bankScene("A", R"([{"ClipName":"Theme","clip":"tone","pitch":1}])");
  bankScene("B", R"([{"ClipName":"Theme","clip":"blip","pitch":1}])");
  load("A");
  AudioManager* first = AudioManager::instante(game());
  ASSERT_NE(first, nullptr);

  // Added while the first bank is registered, the second must take its whole entity away, not only
  // the component, and leave the first in place.
  game().createEntity("Extra").addComponent<AudioManager>();
  game().runFrames(1, kDt);
  EXPECT_EQ(game().findByName("Extra"), nullptr);
  EXPECT_EQ(AudioManager::instante(game()), first);
  EXPECT_EQ(game().count<AudioManager>(), 1);

  load("B");
  ASSERT_NE(AudioManager::instante(game()), nullptr);
  // Here first serves only as an address to compare; its bank belonged to scene A and must not be
  // used after the load of B.
  EXPECT_NE(AudioManager::instante(game()), first);
  // Both scenes name their record Theme, so the clip is what tells B's bank from A's.
  EXPECT_EQ(AudioManager::instante(game())->sounds()[0].clip, "blip");
  EXPECT_TRUE(source("Sound0_Theme").isPlaying());
}

TEST_F(SoundBank, ALevelsMusicReplacesTheThemeBeforeAndAfterTheBankStarts) {
  // The level kit switches its bank on a moment after the level loads: the level's music
  // entity has given the bank its clip by then. A bank already playing starts the new tune.
  for (bool bankOn : {false, true}) {
    // Each round overwrites scene A and loads it again. With bankOn false, the tune is activated
    // first and its clip must still win when the bank builds its sources; with true, Theme already
    // plays tone and has to change over.
    std::ofstream(dir_ / "scenes" / "A.json")
        << R"({"format":1,"entities":[{"name":"Bank","active":)" << (bankOn ? "true" : "false")
        << R"(,"components":[{"type":"AudioManager","sound":[{"ClipName":"Theme","clip":"tone","pitch":1,"loop":true},
                                                             {"ClipName":"Jump","clip":"tone","pitch":1}]}]},
              {"name":"Tune","active":false,"components":[{"type":"LevelMusic","clip":"blip"}]}]})";
    load("A");
    game().findByName("Tune")->setActive(true);
    game().runFrames(1, kDt);
    // With bankOn true the bank is already active, so this step matters only for the other round.
    game().findByName("Bank")->setActive(true);
    game().runFrames(1, kDt);
    host::SoundSource& theme = source("Sound0_Theme");
    EXPECT_EQ(theme.clip, "blip") << (bankOn ? "bank playing" : "bank off");
    EXPECT_TRUE(theme.isPlaying());
    EXPECT_EQ(source("Sound1_Jump").clip, "tone") << "other sounds keep their clips";
  }
}

TEST_F(SoundBank, PlayingBeforeTheSourcesExistIsAFault) {
  // No game or bank is involved: the record has no source, and Play must report that by throwing
  // instead of returning silently.
  Sound unbound;
  unbound.ClipName = "Theme";
  EXPECT_THROW(unbound.Play(), host::Fault);
}

}  // namespace
