// Best runs' files: the ghost's packing, the replay's header, and what is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "flow/BestRuns.h"
#include "flow/GhostTrack.h"
#include "host/core/Codec.h"
#include "host/input/InputMapping.h"
#include "support/TempDir.h"

namespace {

// A run like Level01's: about 14 s of running right with jumps, turning back once.
GhostTrack levelLikeTrack(std::size_t ticks = 830) {
  // The track carries the current game version, so the round trip can compare it as well as the
  // level name.
  GhostTrack t{"Level01", bestrun::gameVersion(), {}};
  for (std::size_t i = 0; i < ticks; ++i) {
    const float s = static_cast<float>(i) / 60.0f;
    // Every two seconds the first 0.8 s is half a sine wave: at s = 0.4 the jump peaks at 3.2
    // units, and from 0.8 to 2.0 it is flat.
    const float jump = std::fmod(s, 2.0f) < 0.8f ? 3.2f * std::sin(std::fmod(s, 2.0f) / 0.8f * 3.14159f) : 0.0f;
    // x grows steadily from -5 at 6 units a second. Samples 401 to 419 face left, and the sheet
    // frame changes every five samples, running from 0 to 11 and starting again at sample 60.
    t.samples.push_back({-5.0f + 6.0f * s, 0.78f + jump, i > 400 && i < 420, static_cast<int>(i / 5 % 12)});
  }
  return t;
}

}  // namespace

TEST(GhostTrack, PacksSmallAndUnpacksToTheSamePath) {
  const GhostTrack t = levelLikeTrack();
  const std::string bytes = t.encode();
  // For 830 samples the limit leaves about 24 bytes each, header included.
  EXPECT_LT(bytes.size(), 20u * 1024) << "a Level01 run must stay under 20 KB";
  std::string why;
  auto back = GhostTrack::decode(bytes, why);
  // A failed decode stops the test here, since everything after it reads through the result; the
  // same goes for the sample count before the loop indexes both lists.
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->level, "Level01");
  EXPECT_EQ(back->version, bestrun::gameVersion());
  ASSERT_EQ(back->samples.size(), t.samples.size());
  for (std::size_t i = 0; i < t.samples.size(); ++i) {
    // Rounded to 1/256 of a unit, never drifting along the run.
    EXPECT_NEAR(back->samples[i].x, t.samples[i].x, 0.5f / 256 + 1e-5f) << i;
    // Rounding to the nearest 1/256 is off by half a step at most, about 0.002; the extra 0.00001
    // allows for float error. The bound is the same for the first and the last sample.
    EXPECT_NEAR(back->samples[i].y, t.samples[i].y, 0.5f / 256 + 1e-5f) << i;
    EXPECT_EQ(back->samples[i].facingLeft, t.samples[i].facingLeft) << i;
    EXPECT_EQ(back->samples[i].sheetFrame, t.samples[i].sheetFrame) << i;
  }
  // Past the end of the run the ghost waits at its last place.
  EXPECT_EQ(back->at(100000), &back->samples.back());
  // An empty track has no last place to wait at, so callers must be ready for null.
  EXPECT_EQ(GhostTrack{}.at(0), nullptr);
}

// Each case spoils valid bytes in one way or supplies something else entirely. Decode must return
// nothing and explain why, without relying on the caller to check the bytes first.
TEST(GhostTrack, DamagedOrForeignBytesAreRefusedWithAReason) {
  const std::string good = levelLikeTrack(200).encode();
  std::string flipped = good;
  // The XOR flips four bits, so the byte is certain to change whatever its value was.
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5a);
  std::string hugeSize = good;
  // The offsets here follow the packed header: the format at byte 4, the size's high byte at 8,
  // and nine bytes in all. Changing that layout means moving them too.
  hugeSize[8] = static_cast<char>(0x7f);  // says it unpacks to about 2 GB
  std::string otherFormat = good;
  otherFormat[4] = 9;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"a PNG", "\x89PNG\r\n\x1a\n0000000000"},
      {"cut short", good.substr(0, good.size() - 7)},
      {"only the header", good.substr(0, 9)},
      {"a flipped byte", flipped},
      {"an impossible size", hugeSize},
      {"another format", otherFormat},
  };
  for (const auto& c : cases) {
    // A new string for every case, so a reason left by the case before can't satisfy the check.
    std::string why;
    EXPECT_FALSE(GhostTrack::decode(c.bytes, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(GhostTrack, SavesAndLoadsThroughAFile) {
  testsupport::TempDir tmp("ghost");
  const auto file = tmp / "ghosts" / "Level01.ghost";  // the folder is made on the way
  std::string why;
  ASSERT_TRUE(levelLikeTrack().save(file, why)) << why;
  auto back = GhostTrack::load(file, why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->samples.size(), 830u);
  EXPECT_FALSE(GhostTrack::load(tmp / "none.ghost", why));
  EXPECT_FALSE(GhostTrack::load(tmp.dir(), why)) << "a folder is no ghost";
}

TEST(BestRuns, TimesReadAsMinutesSecondsAndHundredths) {
  const struct {
    int ticks;
    const char* shown;
  } cases[] = {{0, "0:00.00"}, {1, "0:00.01"}, {60, "0:01.00"}, {828, "0:13.80"}, {3600, "1:00.00"}, {3659, "1:00.98"}};
  // Hundredths are cut off, not rounded: one tick is 0.0167 s and reads 0:00.01. Yet 828 ticks are
  // 13.8 s and must not slip to 13.79 through float error.
  for (const auto& c : cases) EXPECT_EQ(bestrun::formatTime(c.ticks, 1.0f / 60.0f), c.shown) << c.ticks;
}

namespace {

// Builds a replay file that is complete by default, so each refusal case can replace just the part
// it is about.
std::string replayText(
    const std::string& version, const std::string& level = "Level01",
    const std::string& start = "live 5 score 0 x -5 y 0.7 checkpoint 0 difficulty 3 coyote 1 buffer 0",
    const std::string& more = "#@ time 828\n#@ goal 1008\n") {
  // `more` is followed directly by the first event, so it has to end with a line break or "185
  // +Right" would join the last header line.
  return "#@ skokan " + version + "\n#@ level " + level + "\n#@ start " + start +
         "\n#@ keys Jump=Space,Pad:a Right=Right,D\n" + more + "185 +Right\n618 +Space\n";
}

}  // namespace

TEST(Replay, AKeptRunReadsBackWithItsStart) {
  testsupport::TempDir tmp("replay");
  Replay r;
  r.level = "Level01";
  r.start.live = 3;
  r.start.score = 40;
  r.start.x = 12.5f;
  // This is the float closest to 0.7. It is compared for exact equality below, so the text must
  // carry enough digits to restore the same float; a rounded start could make the run play out
  // differently.
  r.start.y = 0.699999988f;
  r.start.checkpointScore = 40;
  r.start.difficult = 4.5f;
  r.start.buffer = true;
  // "AC Back" holds a space and "," is itself the separator in the keys line, so these two test
  // names that can't be written as they are.
  r.start.bindings = {{"Jump", {"J", "Pad:a"}}, {"Left", {"Left"}}, {"Pause", {"Escape", "AC Back", ","}}};
  r.ticks = 828;
  r.goalFrame = 1008;
  // The frame length on frame 1 counts as an event like the key press on frame 185, hence the two
  // events expected at the end.
  r.script = host::InputScript::parse("1 dt 0.0166666675\n185 +Right\n", "s");
  tmp.write("Level01.replay", r.text());
  Replay::Refusal refusal;
  std::string why;
  auto back = Replay::load(tmp / "Level01.replay", "Level01", refusal, why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->start.live, 3);
  EXPECT_EQ(back->start.score, 40);
  EXPECT_EQ(back->start.x, 12.5f);
  EXPECT_EQ(back->start.y, 0.699999988f);
  EXPECT_EQ(back->start.checkpointScore, 40);
  EXPECT_EQ(back->start.difficult, 4.5f);
  // coyote was left at its default while buffer was switched on, so mixing up the two flags would
  // show.
  EXPECT_FALSE(back->start.coyote);
  EXPECT_TRUE(back->start.buffer);
  // Names with spaces or separators come back as their key codes, the same keys.
  ASSERT_EQ(back->start.bindings.size(), 3u);
  EXPECT_EQ(back->start.bindings["Jump"], r.start.bindings["Jump"]);
  ASSERT_EQ(back->start.bindings["Pause"].size(), 3u);
  // Pause is compared as keys because its names may come back spelled differently; Jump's names
  // need no such change and must match as text.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(host::Key::fromName(back->start.bindings["Pause"][i]), host::Key::fromName(r.start.bindings["Pause"][i]));
  EXPECT_EQ(back->ticks, 828);
  EXPECT_EQ(back->goalFrame, 1008u);
  EXPECT_EQ(back->script.events.size(), 2u);
}

TEST(Replay, RefusesWhatWouldNotPlayOutTheSame) {
  testsupport::TempDir tmp("replay-refused");
  // The version in use goes into every row except the one about versions, so a row is refused for
  // its own reason.
  const std::string v = bestrun::gameVersion();
  const struct {
    // The binary row gives its length explicitly because its first byte is zero, where a plain
    // literal would end.
    const char* what;
    std::string text;
    Replay::Refusal refusal;
    const char* says;
  } cases[] = {
      {"another version", replayText("0.0.1-other"), Replay::Refusal::OtherVersion, "recorded by skokan 0.0.1-other"},
      {"another level", replayText(v, "Level02"), Replay::Refusal::OtherLevel, "a replay of Level02"},
      {"a plain script", "185 +Right\n", Replay::Refusal::Damaged, "not a replay"},
      {"a bad line", replayText(v) + "12 +Spacebar\n", Replay::Refusal::Damaged, "unknown key"},
      {"a start without its place", replayText(v, "Level01", "live 5 score 0"), Replay::Refusal::Damaged, "start"},
      {"a start that is no number", replayText(v, "Level01", "live five score 0 x 0 y 0 checkpoint 0 difficulty 0"),
       Replay::Refusal::Damaged, "not a number"},
      {"no goal", replayText(v, "Level01", "live 5 score 0 x -5 y 0.7 checkpoint 0 difficulty 3", "#@ time 828\n"),
       Replay::Refusal::Damaged, "goal"},
      {"binary bytes", std::string("\x00\x01\xff\xfe", 4), Replay::Refusal::Damaged, "damaged"},
  };
  for (const auto& c : cases) {
    tmp.write("Level01.replay", c.text);
    // Left unset on purpose of the check below: load has to fill it in whenever it refuses.
    Replay::Refusal refusal;
    std::string why;
    EXPECT_FALSE(Replay::load(tmp / "Level01.replay", "Level01", refusal, why)) << c.what;
    EXPECT_EQ(refusal, c.refusal) << c.what << ": " << why;
    // Only a fragment of the message is fixed, so the wording around it can change freely.
    EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
    EXPECT_NE(why.find("Level01.replay"), std::string::npos) << "names the file: " << why;
  }
  Replay::Refusal refusal;
  std::string why;
  EXPECT_FALSE(Replay::load(tmp / "Level04.replay", "Level04", refusal, why));
  // No Level04 file was ever written, and that has its own answer, so a caller can tell a level
  // without a kept run from a damaged file.
  EXPECT_EQ(refusal, Replay::Refusal::Missing);
}
