// Input scripts (--input), recordings (--record), and replaying a recording exactly.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/input/Input.h"
#include "support/TempDir.h"

using host::Game;
using host::Input;
using host::InputScript;
using host::Key;
using Kind = host::ScriptEvent::Kind;

// Pins down the text format of input scripts and how Input plays, records and captures them. The
// parsing tests use InputScript alone. The others put an Input system into a Game, feed it keys,
// clicks or a script before a frame runs, and read its state afterwards. Whatever is fed in before
// a call of game.frame belongs to the frame which that call runs, and the first call runs frame 1.
// Recorded text goes back in through InputScript::load or parse, so the replay tests depend on
// writer and parser agreeing.
TEST(InputScript, KeyNamesAsScriptsWriteThem) {
  struct Case {
    const char* name;
    int code;
  } cases[] = {{"Space", Key::Space}, {"E", Key::E},       {"A", Key::A},           {"D", Key::D},
               {"W", Key::W},         {"S", Key::S},       {"Left", Key::Left},     {"Right", Key::Right},
               {"Up", Key::Up},       {"Down", Key::Down}, {"Escape", Key::Escape}, {"Return", Key::Return}};
  for (const Case& c : cases) {
    EXPECT_EQ(Key::fromName(c.name), c.code) << c.name;
    EXPECT_EQ(Key::name(c.code), c.name);
  }
  // Printable keys equal their character code, and letters use the lower-case one although scripts
  // write them as capitals.
  EXPECT_EQ(Key::Space, 32);
  EXPECT_EQ(Key::E, 'e');
  EXPECT_EQ(Key::fromName("Pad:a"), Key::padButton(0));
  EXPECT_EQ(Key::name(Key::padButton(0)), "Pad:a");
  // A key without a name of its own still goes through a recording and back.
  EXPECT_EQ(Key::name(0x40000123), "Code:1073742115");
  // 0x40000123 is 1073741824 + 291 = 1073742115, the decimal number written after "Code:".
  EXPECT_EQ(Key::fromName("Code:1073742115"), 0x40000123);
  // A bad number, an unknown name and an unknown pad part must all give a result that tests false,
  // not some other key.
  EXPECT_FALSE(Key::fromName("Code:x"));
  EXPECT_FALSE(Key::fromName("Spacebar"));
  EXPECT_FALSE(Key::fromName("Pad:nothing"));
}

TEST(InputScript, ParsesEveryKindOfLine) {
  auto s = InputScript::parse(
      "# a comment\n"
      "\n"
      "3 -Left\n"
      "1 +Left\r\n"
      "  2 click Start Button  \n"
      "1 dt 0.02\n"
      "4 +Pointer 10 20.5\n"
      "4 Pad:leftx -0.25\n",
      "t.txt");
  // Eight lines go in and six events come out: the comment and the blank line make none. The check
  // is an ASSERT because the indexes below need all six.
  ASSERT_EQ(s.events.size(), 6u);
  // Sorted by frame; lines of one frame keep their order.
  EXPECT_EQ(s.events[0].kind, Kind::Press);
  // This line ended in "\r\n", so the key is found only if the carriage return is not taken as
  // part of its name.
  EXPECT_EQ(s.events[0].key, Key::Left);
  EXPECT_EQ(s.events[1].kind, Kind::Delta);
  EXPECT_FLOAT_EQ(s.events[1].value, 0.02f);
  EXPECT_EQ(s.events[2].kind, Kind::Click);
  // Spaces around the line are dropped, but the one inside the entity's name stays.
  EXPECT_EQ(s.events[2].entity, "Start Button");
  EXPECT_EQ(s.events[3].kind, Kind::Release);
  // Written first in the text, the frame 3 line comes after the three events of frames 1 and 2.
  EXPECT_EQ(s.events[3].frame, 3u);
  EXPECT_EQ(s.events[4].kind, Kind::PointerDown);
  EXPECT_EQ(s.events[4].point, host::Vec2(10, 20.5f));
  EXPECT_EQ(s.events[5].kind, Kind::PadAxis);
  EXPECT_FLOAT_EQ(s.events[5].value, -0.25f);
}

// Several rows sit on either side of a limit: dt refuses 0 and 1e-45 below its range and 1.5 above
// it, and size refuses 0, -1 and 9000. Spaces around the x of a size are refused too.
TEST(InputScript, BadLinesNameFileAndLine) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"+Space", "expected a frame number first"},
      {"-1 +Space", "expected a frame number first"},
      {"x1 +Space", "expected a frame number first"},
      {"5", "expected +KEY, -KEY, click ENTITY, type TEXT, dt SECONDS or quit"},
      {"5 press Space", "expected +KEY, -KEY, click ENTITY, type TEXT, dt SECONDS or quit"},
      {"5 type", "type needs the text to type"},
      {"5 +Spacebar", "unknown key 'Spacebar'"},
      {"5 +", "unknown key ''"},
      {"5 click", "click needs the name of an entity"},
      {"5 dt 0", "dt needs seconds from 0.0001 to 1"},
      {"5 dt fast", "dt needs seconds from 0.0001 to 1"},
      {"5 dt 1e-45", "dt needs seconds from 0.0001 to 1"},  // would all but stop time
      {"5 dt 1.5", "dt needs seconds from 0.0001 to 1"},
      {"5 +Pointer 10", "expected the pointer's X Y"},
      {"5 Pad:leftx 2", "a gamepad axis needs a value from -1 to 1"},
      {"5 +Touch 10 20", "expected the pointer's X Y"},
      {"5 -Touch one 10 20", "expected the finger's number, then X Y"},
      {"99999999999999999999999 +Space", "expected a frame number first"},
      {"5 size", "size needs WIDTHxHEIGHT"},
      {"5 size 540", "size needs WIDTHxHEIGHT"},
      {"5 size 0x960", "size needs WIDTHxHEIGHT"},
      {"5 size 540x9000", "size needs WIDTHxHEIGHT"},
      {"5 size 540x-1", "size needs WIDTHxHEIGHT"},
      {"5 size 540 x 960", "size needs WIDTHxHEIGHT"},
  };
  for (const Case& c : cases) {
    try {
      InputScript::parse(std::string("1 +Space\n") + c.line + "\n", "play.txt");
      // Reached only when parse did not throw. It marks the test as failed but lets the remaining
      // rows run.
      ADD_FAILURE() << "accepted " << c.line;
    } catch (const host::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("play.txt:2: ") + c.message), std::string::npos) << e.what();
    }
  }
  // A file that cannot be read gives the same exception type as a bad line, so a caller needs one
  // catch for both.
  EXPECT_THROW(InputScript::load("/nonexistent/script.txt"), host::LoadError);
}

TEST(InputScript, ScreenSizeLinesAskForTheirFrameOnly) {
  Input in;
  in.setScript(InputScript::parse("3 size 540x960\n3 size 960x540\n7 size 1000x1000\n", "s"));
  using Size = std::optional<std::pair<int, int>>;
  // An empty optional means the frame asks for no size. Frame 4 is empty as well, so the size of
  // frame 3 is not carried on. No game frame has to run, as the frame number is an argument.
  EXPECT_EQ(in.scriptedScreenSize(2), Size());
  EXPECT_EQ(in.scriptedScreenSize(3), Size({960, 540}));  // the last line of a frame wins
  EXPECT_EQ(in.scriptedScreenSize(4), Size());
  EXPECT_EQ(in.scriptedScreenSize(7), Size({1000, 1000}));
}

TEST(InputScript, ScriptedClicksAndKeysArriveOnTheirFrames) {
  Game game(host::Project::load(SKOKAN_ASSETS_DIR));
  // The Game takes ownership of the Input, so this reference is good only as long as the game
  // lives.
  auto& in = game.addSystem(std::make_unique<Input>(game.project()));
  // Right is held until its release on frame 3, so the axis reads 1 on frames 1 and 2 and 0 from
  // then on. Both clicks of frame 2 arrive together in written order and are gone again on frame
  // 3.
  in.setScript(InputScript::parse("0 +Right\n2 click Play\n2 click Quit\n3 -Right\n", "s"));
  std::vector<std::string> log;
  for (int i = 0; i < 4; ++i) {
    game.frame(1.0f / 60);
    // The cast to int makes the axis print as "1" instead of "1.000000".
    std::string line = std::to_string(in.frame()) + ":" + std::to_string(static_cast<int>(in.axisRaw("Horizontal")));
    for (auto& c : in.clicks()) line += " " + c;
    log.push_back(line);
  }
  // Frame 0 lines apply at the first frame.
  EXPECT_EQ(log, (std::vector<std::string>{"1:1", "2:1 Play Quit", "3:0", "4:0"}));
}

namespace {

// Everything input gives the game in one frame, as text, so two runs compare line by line.
std::string snapshot(const Input& in) {
  // A stream prints six significant digits by default, so smaller differences do not show here.
  // The replay test compares the frame times separately, as floats.
  std::ostringstream s;
  s << in.frame();
  for (const char* a : {"Horizontal", "Vertical"}) s << " " << in.axis(a) << "/" << in.axisRaw(a);
  s << " jump " << in.buttonDown("Jump") << in.button("Jump") << in.buttonUp("Jump");
  s << " e " << in.keyDown(Key::E) << in.key(Key::E) << in.keyUp(Key::E);
  s << " ptr " << in.pointerPosition().x << "," << in.pointerPosition().y << in.pointerDown() << in.pointerUp();
  for (auto& c : in.clicks()) s << " click:" << c;
  for (auto& t : in.touches())
    s << " touch:" << t.finger << "@" << t.position.x << "," << t.position.y << t.down << t.up;
  return s.str();
}

}  // namespace

TEST(InputScript, RecordingReplaysTheSameFrames) {
  testsupport::TempDir tmp("recording");
  const auto file = tmp / "recording.txt";
  std::vector<std::string> played, replayed;
  std::vector<float> playedTimes, replayedTimes;
  {
    // A session "played by hand": uneven frame times, overlapping keys, a tap, a click.
    Game game(host::Project::load(SKOKAN_ASSETS_DIR));
    auto& in = game.addSystem(std::make_unique<Input>(game.project()));
    // Nothing calls finishRecording in this test: the Input goes away with its Game at the end of
    // the block, and the file has to be complete by then.
    in.startRecording(file);
    const float times[] = {0.016f, 0.016f, 0.033f, 0.012f, 0.016f, 0.05f, 0.016f, 0.02f, 0.016f, 0.016f};
    // Round i sets up frame i + 1, so the click of round 6 is recorded under frame 7.
    for (int i = 0; i < 10; ++i) {
      if (i == 1) in.press(Key::Right);
      if (i == 3) {
        in.press(Key::Space);
        in.press(Key::Up);
      }
      if (i == 4) {
        in.press(Key::Left);
        in.release(Key::Right);
        in.release(Key::Space);
      }
      // E goes down and up within one frame, so the recording must keep both edges and not just
      // the state at the frame's end.
      if (i == 6) {
        in.press(Key::E);
        in.release(Key::E);
        in.click("Pause");
      }
      if (i == 7) in.release(Key::Left);
      if (i == 2 || i == 5) {  // a mouse drag and a finger
        SDL_Event e{};
        e.type = i == 2 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 40 + i;
        e.button.y = 50;
        in.handleEvent(e);
        // SDL_Event is a union, so it is cleared before reuse, or mouse data would be left under
        // the finger fields.
        e = {};
        e.type = i == 2 ? SDL_FINGERDOWN : SDL_FINGERUP;
        e.tfinger.fingerId = 3;
        // SDL gives finger positions as fractions of the window, from 0 to 1, while the mouse
        // position above is in window coordinates.
        e.tfinger.x = 0.25f;
        e.tfinger.y = 0.5f;
        in.handleEvent(e);
      }
      game.frame(times[i]);
      played.push_back(snapshot(in));
      playedTimes.push_back(game.time().unscaledDeltaTime);
    }
  }
  {
    Game game(host::Project::load(SKOKAN_ASSETS_DIR));
    auto& in = game.addSystem(std::make_unique<Input>(game.project()));
    in.setScript(InputScript::load(file));
    // The time is asked for frame + 1, the frame about to start, because time().frame still names
    // the last one that ran.
    for (int i = 0; i < 10; ++i) {
      // As the application does: the recorded frame time, else the fixed one.
      game.frame(in.scriptedDelta(game.time().frame + 1).value_or(1.0f / 60));
      replayed.push_back(snapshot(in));
      replayedTimes.push_back(game.time().unscaledDeltaTime);
    }
  }
  EXPECT_EQ(replayed, played);
  // This compares floats exactly, which works only if the text holds enough digits: nine
  // significant ones bring any float back unchanged.
  EXPECT_EQ(replayedTimes, playedTimes);
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\n7 click Pause\n"), std::string::npos) << text;
  // The third frame time, 0.033f, is written as the nearest float in nine digits.
  EXPECT_NE(text.find("\n3 dt 0.0329999998\n"), std::string::npos) << text;
}

TEST(InputScript, HeaderLinesAreReadAndWrittenBack) {
  auto s = InputScript::parse(
      "#@ skokan 1.2.3\n"
      "# a comment\n"
      "#@ level Level01\n"
      "#@ start live 5 score 0\n"
      "#@ level Level02\n"  // the last value of a name counts
      "5 +Right\n",
      "s");
  // The first word after "#@" is the name and the rest of the line is its value, spaces included.
  EXPECT_EQ(s.headerValue("skokan"), "1.2.3");
  EXPECT_EQ(s.headerValue("level"), "Level02");
  EXPECT_EQ(s.headerValue("start"), "live 5 score 0");
  EXPECT_EQ(s.headerValue("missing"), "");
  ASSERT_EQ(s.events.size(), 1u);
  // Written and read again, the same header and events.
  auto again = InputScript::parse(s.text(), "again");
  EXPECT_EQ(again.header, s.header);
  ASSERT_EQ(again.events.size(), 1u);
  EXPECT_EQ(again.events[0].frame, 5u);
  EXPECT_EQ(again.events[0].key, Key::Right);
  // A "#@" without a name is an error, whereas a plain "#" line is skipped.
  EXPECT_THROW(InputScript::parse("#@\n", "s"), host::LoadError);
}

TEST(InputScript, ACaptureStartsWithWhatIsHeldAndKeepsTheFrameTimes) {
  Game game(host::Project::load(SKOKAN_ASSETS_DIR));
  auto& in = game.addSystem(std::make_unique<Input>(game.project()));
  in.press(Key::Right);
  game.frame(1.0f / 60);
  in.startCapture();  // at the end of frame 1, Right held
  in.press(Key::Space);
  game.frame(1.0f / 60);  // frame 2
  in.release(Key::Space);
  game.frame(1.0f / 30);  // frame 3, a longer one
  // The capture stops before Right is let go, so no "-Right" is among its events.
  in.stopCapture();
  in.release(Key::Right);
  game.frame(1.0f / 60);
  std::vector<std::string> lines;
  // Right was pressed before the capture began, yet it is listed as a press on frame 2, the first
  // one captured. A replay that starts with nothing held so reaches the same state. The numbers
  // remain the game's own and do not restart at 1.
  for (const auto& e : in.captured()) lines.push_back(std::to_string(e.frame) + " " + InputScript::eventText(e));
  EXPECT_EQ(lines,
            (std::vector<std::string>{"2 +Right", "2 dt 0.0166666675", "2 +Space", "3 dt 0.0333333351", "3 -Space"}));
}

TEST(InputScript, AReplayPlaysShiftedAndOnlyItSteersUntilItEnds) {
  Game game(host::Project::load(SKOKAN_ASSETS_DIR));
  auto& in = game.addSystem(std::make_unique<Input>(game.project()));
  game.runFrames(10, 1.0f / 60);
  // The second argument is the frame the script counts from: at 10, its frame 1 plays on frame 11
  // and its frame 3 on frame 13.
  in.playReplay(InputScript::parse("1 +Right\n3 -Right\n", "replay"), game.time().frame);
  std::vector<std::string> log;
  for (int i = 0; i < 5; ++i) {
    if (i == 1) in.press(Key::Left);  // a key of the player's own, while the replay steers
    if (i == 3) in.press(Key::Left);  // and once it is over
    game.frame(1.0f / 60);
    log.push_back(std::to_string(in.frame()) + ":" + std::to_string(static_cast<int>(in.axisRaw("Horizontal"))) +
                  (in.replaying() ? " replay" : ""));
  }
  // The Left pressed for frame 12 neither changes the axis nor shows up later, as frame 13 reads
  // 0. The replay is already over on the frame of its last event, and the press for frame 14
  // counts again.
  EXPECT_EQ(log, (std::vector<std::string>{"11:1 replay", "12:1 replay", "13:0", "14:-1", "15:-1"}));
  // Started five frames ahead, the replay counts as running before its first event is due.
  in.playReplay(InputScript::parse("1 +Right\n", "replay"), game.time().frame + 5);
  EXPECT_TRUE(in.replaying());
  in.stopReplay();
  EXPECT_FALSE(in.replaying());
}

TEST(InputScript, ARecordingStartsWithItsHeader) {
  testsupport::TempDir tmp("recording-header");
  const auto file = tmp / "session.input";
  {
    Game game(host::Project::load(SKOKAN_ASSETS_DIR));
    auto& in = game.addSystem(std::make_unique<Input>(game.project()));
    in.startRecording(file, {{"skokan", "9.9.9"}, {"level", "Level03"}});
    in.press(Key::Space);
    game.frame(1.0f / 60);
    EXPECT_TRUE(in.finishRecording().empty());
  }
  auto s = InputScript::load(file);
  EXPECT_EQ(s.headerValue("skokan"), "9.9.9");
  EXPECT_EQ(s.headerValue("level"), "Level03");
  ASSERT_FALSE(s.events.empty());
}

TEST(InputScript, AFocusLostIsRecordedAndReplayedButNotTakenFromTheWindowDuringAReplay) {
  Game game(host::Project::load(SKOKAN_ASSETS_DIR));
  auto& in = game.addSystem(std::make_unique<Input>(game.project()));
  in.startCapture();
  in.press(Key::Right);
  game.frame(1.0f / 60);  // frame 1
  in.loseFocus();         // the player switches away: every key let go, the focus lost
  game.frame(1.0f / 60);  // frame 2
  EXPECT_TRUE(in.focusLost());
  std::vector<std::string> lines;
  for (const auto& e : in.captured()) lines.push_back(std::to_string(e.frame) + " " + InputScript::eventText(e));
  // Letting go of Right is covered by "unfocus", without a "-Right". Frame 2 is as long as frame 1
  // and gets no dt line.
  EXPECT_EQ(lines, (std::vector<std::string>{"1 dt 0.0166666675", "1 +Right", "2 unfocus"}));

  // The game is at frame 2, so the focus is lost on frame 4, the second round below. The "+Left"
  // due on frame 7 keeps the replay running through all three rounds.
  in.playReplay(InputScript::parse("2 unfocus\n5 +Left\n", "replay"), game.time().frame);
  std::vector<bool> lost;
  for (int i = 0; i < 3; ++i) {
    in.loseFocus();  // the window's own focus changes are not the replay's
    game.frame(1.0f / 60);
    lost.push_back(in.focusLost());
  }
  EXPECT_EQ(lost, (std::vector<bool>{false, true, false}));
  EXPECT_THROW(InputScript::parse("3 unfocus now\n", "s"), host::LoadError);
}
