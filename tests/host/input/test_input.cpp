// Axes, buttons and keys as the game's ticks see them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/core/Fault.h"
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/core/Registry.h"
#include "host/input/Input.h"
#include "support/TempDir.h"

using host::Game;
using host::Input;
using host::Key;

namespace {

// What one physics tick saw of the input.
struct Seen {
  std::uint64_t frame;
  bool spaceDown, space, spaceUp, jumpDown, jump, jumpUp;
};

class InputProbe : public host::Component {
 public:
  std::vector<Seen> seen;
  static void describe(host::TypeBuilder<InputProbe>&) {}
  void physicsTick() override {
    auto& in = game().system<Input>();
    seen.push_back({time().frame, in.keyDown(Key::Space), in.key(Key::Space), in.keyUp(Key::Space),
                    in.buttonDown("Jump"), in.button("Jump"), in.buttonUp("Jump")});
  }
};
HOST_COMPONENT(InputProbe);

struct Rig {
  Game game{host::Project::load(SKOKAN_ASSETS_DIR)};
  Input& input = game.addSystem(std::make_unique<Input>(game.project()));
};

}  // namespace

TEST(Input, RawAxesFromKeys) {
  struct Case {
    std::vector<int> held;
    float horizontal, vertical;
  } cases[] = {
      {{}, 0, 0},
      {{Key::Left}, -1, 0},
      {{Key::A}, -1, 0},
      {{Key::Right}, 1, 0},
      {{Key::D, Key::Right}, 1, 0},
      {{Key::Left, Key::Right}, 0, 0},  // both ways at once cancel
      {{Key::Up}, 0, 1},
      {{Key::S}, 0, -1},
      {{Key::A, Key::W}, -1, 1},
  };
  for (const Case& c : cases) {
    Rig r;
    for (int k : c.held) r.input.press(k);
    r.game.frame(1.0f / 60);
    EXPECT_EQ(r.input.axisRaw("Horizontal"), c.horizontal) << c.held.size() << " keys";
    EXPECT_EQ(r.input.axisRaw("Vertical"), c.vertical) << c.held.size() << " keys";
  }
}

TEST(Input, SmoothedAxisMovesTowardRawAndBack) {
  // The project maps both axes with sensitivity 3 and gravity 3 per second: at 0.1 s frames the
  // value moves 0.3 a frame.
  Rig r;
  auto step = [&] {
    r.game.frame(0.1f);
    return r.input.axis("Horizontal");
  };
  r.input.press(Key::Right);
  EXPECT_NEAR(step(), 0.3f, 1e-5);
  EXPECT_NEAR(step(), 0.6f, 1e-5);
  EXPECT_NEAR(step(), 0.9f, 1e-5);
  EXPECT_NEAR(step(), 1.0f, 1e-6);  // lands on the raw value, never past it
  EXPECT_NEAR(step(), 1.0f, 1e-6);
  EXPECT_EQ(r.input.axisRaw("Horizontal"), 1);

  r.input.release(Key::Right);
  EXPECT_NEAR(step(), 0.7f, 1e-5);  // gravity pulls it back to 0
  EXPECT_EQ(r.input.axisRaw("Horizontal"), 0);
  EXPECT_NEAR(step(), 0.4f, 1e-5);

  // Reversing snaps to 0 first, then moves toward the new side.
  r.input.press(Key::Left);
  EXPECT_NEAR(step(), -0.3f, 1e-5);
  r.input.release(Key::Left);
  EXPECT_NEAR(step(), 0.0f, 1e-5);
  EXPECT_NEAR(step(), 0.0f, 1e-6);
}

TEST(Input, PressIsSeenByEveryPhysicsTickOfItsFrame) {
  Rig r;
  auto& probe = r.game.createEntity("probe").addComponent<InputProbe>();
  const float threeTicks = 3 * r.game.time().fixedStep;
  r.game.frame(threeTicks);  // frame 1: nothing
  r.input.press(Key::Space);
  r.game.frame(threeTicks);  // frame 2: down
  r.game.frame(threeTicks);  // frame 3: held
  r.input.release(Key::Space);
  r.game.frame(threeTicks);  // frame 4: up
  r.game.frame(threeTicks);  // frame 5: nothing

  ASSERT_EQ(probe.seen.size(), 15u);
  for (const Seen& s : probe.seen) {
    SCOPED_TRACE("frame " + std::to_string(s.frame));
    EXPECT_EQ(s.spaceDown, s.frame == 2);
    EXPECT_EQ(s.space, s.frame == 2 || s.frame == 3);
    EXPECT_EQ(s.spaceUp, s.frame == 4);
    // "Jump" is Space on the keyboard, so it follows the key exactly.
    EXPECT_EQ(s.jumpDown, s.spaceDown);
    EXPECT_EQ(s.jump, s.space);
    EXPECT_EQ(s.jumpUp, s.spaceUp);
  }
}

TEST(Input, TapWithinOneFrameIsBothDownAndUp) {
  // A quick tap between two frames: the jump both starts and is cut in that frame.
  Rig r;
  r.input.press(Key::E);
  r.input.release(Key::E);
  r.input.press(Key::Space);
  r.input.release(Key::Space);
  r.game.frame(1.0f / 60);
  EXPECT_TRUE(r.input.buttonDown("Jump"));
  EXPECT_TRUE(r.input.buttonUp("Jump"));
  EXPECT_TRUE(r.input.keyDown(Key::E));
  EXPECT_TRUE(r.input.keyUp(Key::E));
  EXPECT_FALSE(r.input.keyDown('q'));
  r.game.frame(1.0f / 60);
  EXPECT_FALSE(r.input.keyDown(Key::E));
  EXPECT_FALSE(r.input.key(Key::E));
  EXPECT_FALSE(r.input.keyUp(Key::E));
}

TEST(Input, ButtonUpWaitsForItsLastKey) {
  // A button mapped to two keys is let go only when neither is held.
  testsupport::TempDir tmp("input-two-keys");
  const std::filesystem::path dir = tmp.dir();
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "project.json") << R"({"format": 1, "buildOrder": [],
    "input": {"buttons": [{"name": "Jump", "keys": ["Space", "W"]}]}})";
  Game game(host::Project::load(dir));
  auto& in = game.addSystem(std::make_unique<Input>(game.project()));
  in.press(Key::Space);
  in.press(Key::W);
  game.frame(1.0f / 60);
  EXPECT_TRUE(in.buttonDown("Jump"));
  in.release(Key::Space);
  game.frame(1.0f / 60);
  EXPECT_TRUE(in.button("Jump"));
  EXPECT_FALSE(in.buttonUp("Jump"));
  in.release(Key::W);
  game.frame(1.0f / 60);
  EXPECT_TRUE(in.buttonUp("Jump"));
  // A file that maps no axes keeps the standard ones.
  EXPECT_EQ(in.axisRaw("Horizontal"), 0);
}

TEST(Input, UnknownNamesAreFaults) {
  Rig r;
  EXPECT_THROW(r.input.axis("horizontal"), host::Fault);
  EXPECT_THROW(r.input.axisRaw("Fire1"), host::Fault);
  EXPECT_THROW(r.input.buttonDown("jump"), host::Fault);
}

TEST(Input, SdlEventsFromKeyboardAndGamepad) {
  Rig r;
  auto send = [&](SDL_Event e) { r.input.handleEvent(e); };
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  send(key);
  key.key.repeat = 1;  // auto-repeat is not a new press
  send(key);
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  axis.caxis.value = -32767;  // stick pushed fully up
  send(axis);
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  axis.caxis.value = 3000;  // inside the dead zone
  send(axis);
  r.game.frame(1.0f / 60);
  EXPECT_TRUE(r.input.buttonDown("Jump"));
  EXPECT_FLOAT_EQ(r.input.axisRaw("Vertical"), 1);
  EXPECT_FLOAT_EQ(r.input.axis("Vertical"), 1);  // sticks are not smoothed further
  EXPECT_EQ(r.input.axisRaw("Horizontal"), 0);

  // Past the dead zone the stick is rescaled so that it still covers 0..1.
  axis.caxis.value = static_cast<Sint16>(0.6 * 32767);
  send(axis);
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_DOWN;  // d-pad beats the stick
  send(pad);
  key.type = SDL_KEYUP;
  key.key.repeat = 0;
  send(key);
  r.game.frame(1.0f / 60);
  EXPECT_NEAR(r.input.axisRaw("Horizontal"), 0.5f, 1e-4);
  EXPECT_EQ(r.input.axisRaw("Vertical"), -1);
  EXPECT_TRUE(r.input.buttonUp("Jump"));

  // Leaving the window lets go of the keys, also one pressed just before.
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_LEFT;
  send(key);
  r.game.frame(1.0f / 60);
  key.key.keysym.sym = SDLK_e;
  send(key);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(focus);
  r.game.frame(1.0f / 60);
  EXPECT_TRUE(r.input.keyUp(Key::Left));
  r.game.frame(1.0f / 60);
  EXPECT_FALSE(r.input.key(Key::Left));
  EXPECT_FALSE(r.input.key(Key::E));

  // The south button is "Jump" too.
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  send(pad);
  r.game.frame(1.0f / 60);
  EXPECT_TRUE(r.input.buttonDown("Jump"));
}

TEST(Input, PointerFromMouse) {
  Rig r;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 10;
  e.motion.y = 20;
  r.input.handleEvent(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 30;
  e.button.y = 40;
  r.input.handleEvent(e);
  r.game.frame(1.0f / 60);
  EXPECT_EQ(r.input.pointerPosition(), host::Vec2(30, 40));
  EXPECT_TRUE(r.input.pointerDown());
  EXPECT_TRUE(r.input.pointerHeld());
  e.type = SDL_MOUSEBUTTONUP;
  r.input.handleEvent(e);
  r.game.frame(1.0f / 60);
  EXPECT_FALSE(r.input.pointerDown());
  EXPECT_FALSE(r.input.pointerHeld());
  EXPECT_TRUE(r.input.pointerUp());
}

TEST(Input, FingersAreTrackedOneByOne) {
  // Holding an on-screen arrow with one finger while tapping jump with another.
  Rig r;
  r.input.setScript(
      host::InputScript::parse("1 +Touch 7 100 500\n"
                               "2 +Touch 9 900 500\n"
                               "3 Touch 7 120 500\n"
                               "3 -Touch 9 900 500\n",
                               "touch"));
  auto fingers = [&] {
    std::string s;
    for (auto& t : r.input.touches())
      s += std::to_string(t.finger) + "@" + std::to_string(static_cast<int>(t.position.x)) + (t.down ? "v" : "") +
           (t.up ? "^" : "") + " ";
    return s;
  };
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    r.game.frame(1.0f / 60);
    seen.push_back(fingers());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"7@100v ", "7@100 9@900v ", "7@120 9@900^ ", "7@120 "}));
}

TEST(Input, BadMappingNamesTheFileAndPlace) {
  struct Case {
    const char* input;
    const char* message;
  } cases[] = {
      {R"({"axes": [{"name": "Horizontal", "negative": ["Lefty"]}]})", "input.axes[0].negative: unknown key 'Lefty'"},
      {R"({"axes": [{"name": "H"}, {"name": "H"}]})", "input.axes[1].name: axis 'H' is mapped twice"},
      {R"({"axes": [{"name": "H", "padAxis": "stick"}]})", "input.axes[0].padAxis: unknown gamepad axis 'stick'"},
      {R"({"axes": [{"name": "H", "gravity": -1}]})",
       "input.axes[0].gravity: expected a number from 0 to 1e+06, got -1"},
      {R"({"axes": [{"negative": ["A"]}]})", "input.axes[0].name: missing: the name game code reads the axis by"},
      {R"({"axes": [{"name": ""}]})", "input.axes[0].name: expected the axis name"},
      {R"({"axes": [{"name": "H", "snapp": true}]})",
       "input.axes[0].snapp: unknown field 'snapp' of AxisMapping (its fields: name,"},
      {R"({"buttons": [{"name": "Jump", "pad": ["z"]}]})", "input.buttons[0].pad: unknown gamepad button 'z'"},
      {R"({"buttons": {"name": "Jump"}})", "input.buttons: expected a list"},
      {R"({"button": []})", "input.button: unknown field 'button' of InputMapping (its fields: axes, buttons)"},
      {R"([1])", "input: expected an object"},
  };
  testsupport::TempDir tmp("input-bad-mapping");
  const std::filesystem::path dir = tmp.dir();
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    std::ofstream(dir / "project.json") << R"({"format": 1, "buildOrder": [], "input": )" << c.input << "}";
    host::Project project = host::Project::load(dir);
    try {
      Input in(project);
      ADD_FAILURE() << "accepted " << c.input;
    } catch (const host::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find("project.json: " + std::string(c.message)), std::string::npos) << e.what();
    }
  }
}
