// Portrait and landscape handling: the three switchers take the same decision (portrait when
// width <= height) every frame, so one run can turn the screen back and forth; the aspect
// mover moves by the aspect ratio and never to infinity; the frame-rate setter asks once.

#include <gtest/gtest.h>

#include <memory>

#include "camera/CameraAspectRatioScaler.h"
#include "camera/NativeResolution.h"
#include "camera/ResponsiveCamera.h"
#include "camera/TargetFrames.h"
#include "camera/nr2.h"
#include "host/audio/Listener.h"
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/render/Camera.h"
#include "host/render/Renderer.h"

namespace {

using host::Vec3;

// Builds small scenes in code, changes the renderer's screen size, steps frames and reads back
// which entities or components are on and where they stand. The fixture gives each test a game
// with one renderer, and the screen pointer into that game is how a test turns the display. The
// switcher tests walk one shared table of shapes in order, so each row starts from the state the
// row before left behind. The ratio arithmetic is tested apart as a static call without a game,
// and the mover tests then check what it does to a position.
struct Screen {
  int w, h;
  // The expected answer is written by hand, not worked out from w and h, so the tests do not
  // repeat the rule they check: 1000 x 1000 is true, while 961 x 960, one pixel wider than high,
  // is false.
  bool portrait;
};
// Turned within one run: a phone upright, sideways, a square screen, and upright again.
const Screen kTurns[] = {
    {1080, 1920, true}, {1920, 1080, false}, {1000, 1000, true}, {1080, 1920, true}, {961, 960, false}};

class Orientation : public ::testing::Test {
 protected:
  std::unique_ptr<host::Game> game;
  // Points into the game above and does not own the renderer, so it is valid only until SetUp
  // replaces that game.
  host::Renderer* screen = nullptr;

  // Two table tests also call this by hand for each row. It replaces the game, which destroys the
  // old one, so no entity or component reference may be kept across the call.
  void SetUp() override {
    game = std::make_unique<host::Game>(host::Project::defaults(SKOKAN_ASSETS_DIR));
    host::RendererOptions o;
    o.width = 100;
    o.height = 100;
    screen = &game->addSystem(std::make_unique<host::Renderer>(game->project(), o));
  }
  // Creates a new entity on every call and looks nothing up. The position is set before a test
  // adds components, so the aspect mover finds its starting place ready.
  host::Entity& entity(const char* name, Vec3 at = {0, 0, 0}) {
    auto& e = game->createEntity(name);
    e.setPosition(at);
    return e;
  }
  void frame() { game->frame(1.0f / 60); }
};

TEST_F(Orientation, NativeResolutionSetsTheCameraDepthAndSwapsTheLayouts) {
  auto& lens = entity("Lens", {2, 3, -10});
  auto& tall = entity("Portrait");
  auto& wide = entity("Landscape");
  auto& fit = entity("Layout").addComponent<NativeResolution>();
  fit.cam = lens;
  fit.PortraitObject = tall;
  fit.LandscapeObject = wide;
  for (const Screen& s : kTurns) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    screen->setScreenSize(s.w, s.h);
    frame();  // the next frame has the new layout
    // The lens starts at z = -10, which is neither result, so even the first row proves that z was
    // written. At 1920 x 1080 it must stand at (2, 3, -11), with x and y kept.
    EXPECT_EQ(lens.position(), Vec3(2, 3, s.portrait ? -15 : -11));
    EXPECT_EQ(tall.activeSelf(), s.portrait);
    EXPECT_EQ(wide.activeSelf(), !s.portrait);
  }
}

TEST_F(Orientation, NativeResolutionWithAMissingReferenceIsAReportedFault) {
  auto& tall = entity("Portrait");
  auto& fit = entity("Layout").addComponent<NativeResolution>();
  fit.PortraitObject = tall;  // no camera, no landscape entity
  const int before = game->faultCount();
  frame();
  // Only a rise is asked for, so the test does not depend on how many faults one frame reports.
  EXPECT_GT(game->faultCount(), before);
  frame();  // the game goes on
}

TEST_F(Orientation, Nr2SwapsTheCameraEntitiesAndTheLayouts) {
  auto& camPort = entity("Portrait Camera");
  auto& camLand = entity("Landscape Camera");
  auto& tall = entity("Portrait");
  auto& wide = entity("Landscape");
  auto& fit = entity("Layout").addComponent<nr2>();
  fit.camPort = camPort;
  fit.camLand = camLand;
  fit.PortraitObject = tall;
  fit.LandscapeObject = wide;
  for (const Screen& s : kTurns) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    screen->setScreenSize(s.w, s.h);
    frame();
    EXPECT_EQ(camPort.activeSelf(), s.portrait);
    EXPECT_EQ(camLand.activeSelf(), !s.portrait);
    EXPECT_EQ(tall.activeSelf(), s.portrait);
    EXPECT_EQ(wide.activeSelf(), !s.portrait);
  }
}

// Here components are switched, not entities. The switch is given only the two cameras, so it has
// to find each listener through its camera.
TEST_F(Orientation, ResponsiveCameraSwitchesCameraAndListenerTogether) {
  auto& upright = entity("Upright");
  auto& uprightCam = upright.addComponent<host::Camera>();
  auto& uprightEar = upright.addComponent<host::Listener>();
  auto& sideways = entity("Sideways");
  auto& sidewaysCam = sideways.addComponent<host::Camera>();
  auto& sidewaysEar = sideways.addComponent<host::Listener>();
  auto& fit = entity("Switch").addComponent<ResponsiveCamera>();
  fit.PortraitCamera = uprightCam;
  fit.LandscapeCamera = sidewaysCam;
  for (const Screen& s : kTurns) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    screen->setScreenSize(s.w, s.h);
    frame();
    EXPECT_EQ(uprightCam.enabled(), s.portrait);
    EXPECT_EQ(uprightEar.enabled(), s.portrait);
    EXPECT_EQ(sidewaysCam.enabled(), !s.portrait);
    EXPECT_EQ(sidewaysEar.enabled(), !s.portrait);
  }
}

TEST_F(Orientation, ResponsiveCameraWithoutAListenerStillSwitchesTheCamera) {
  auto& upright = entity("Upright");
  auto& uprightCam = upright.addComponent<host::Camera>();
  auto& sideways = entity("Sideways");
  auto& sidewaysCam = sideways.addComponent<host::Camera>();
  auto& ear = sideways.addComponent<host::Listener>();
  auto& fit = entity("Switch").addComponent<ResponsiveCamera>();
  fit.PortraitCamera = uprightCam;
  fit.LandscapeCamera = sidewaysCam;
  // The count must not change at all: a camera without a listener is a normal setup, unlike the
  // missing references of the layout test.
  const int before = game->faultCount();
  screen->setScreenSize(300, 200);
  frame();
  EXPECT_FALSE(uprightCam.enabled());
  EXPECT_TRUE(sidewaysCam.enabled());
  EXPECT_TRUE(ear.enabled());
  EXPECT_EQ(game->faultCount(), before);
}

// The factor is 1 - reference ratio / screen ratio. For 2560 x 1080 against 1920 x 1080 that is 1
// - 1.778 / 2.370 = 0.25; on the narrow 1080 x 1920 screen it is about -2.16, so the move changes
// direction.
TEST(AspectCorrection, FollowsTheRatioOfTheTwoShapes) {
  struct Case {
    const char* what;
    host::Vec2 reference;
    int w, h;
    // The expected return value; false means there is no usable ratio.
    bool moves;
    float k;
  } cases[] = {
      {"the reference shape", {1920, 1080}, 1920, 1080, true, 0},
      {"the same shape, other size", {1920, 1080}, 1280, 720, true, 0},
      {"wider", {1920, 1080}, 2560, 1080, true, 0.25f},
      {"narrower", {1920, 1080}, 1080, 1920, true, 1 - (16.0f / 9) / (9.0f / 16)},
      {"no reference", {0, 0}, 1920, 1080, false, 0},
      {"no reference width", {0, 1080}, 1920, 1080, false, 0},
      {"no reference height", {1920, 0}, 1920, 1080, false, 0},
      // A minimised window: no pixels across or down leaves the entity where it is.
      {"no screen width", {1920, 1080}, 0, 1080, false, 0},
      {"no screen height", {1920, 1080}, 1920, 0, false, 0},
      {"no screen at all", {1920, 1080}, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A marker no row expects: when Correction returns false it must leave k as the caller had it.
    float k = 123;
    EXPECT_EQ(CameraAspectRatioScaler::Correction(c.reference, c.w, c.h, k), c.moves);
    if (c.moves)
      EXPECT_NEAR(k, c.k, 1e-5f);
    else
      EXPECT_EQ(k, 123);
  }
}

// Each offset is ZoomFactor times k, here (0.5, 1, 2), taken along the entity's own axes. Turned
// by 90 degrees, the 0.5 to the right raises y from 2 to 2.5, and the 1 upwards takes x from 1 to
// 0.
TEST_F(Orientation, AspectMoverMovesAlongItsOwnAxesWithoutAccumulating) {
  struct Case {
    const char* what;
    Vec3 turn;
    int w, h;
    Vec3 expected;
  } cases[] = {
      // k = 0.25 on 2560 x 1080 against 1920 x 1080; ZoomFactor (2, 4, 8).
      {"unturned, wider", {0, 0, 0}, 2560, 1080, {1 + 0.5f, 2 + 1, 3 + 2}},
      {"unturned, reference shape", {0, 0, 0}, 1920, 1080, {1, 2, 3}},
      // Turned 90 degrees about z: right is +y, up is -x, forward stays +z.
      {"turned, wider", {0, 0, 90}, 2560, 1080, {1 - 1, 2 + 0.5f, 3 + 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row needs a fresh game, or the backdrops and movers of earlier rows would still be
    // running.
    SetUp();
    auto& e = entity("Backdrop", {1, 2, 3});
    e.setEulerAngles(c.turn);
    auto& mover = e.addComponent<CameraAspectRatioScaler>();
    mover.ReferenceResolution = {1920, 1080};
    mover.ZoomFactor = {2, 4, 8};
    screen->setScreenSize(c.w, c.h);
    // Several frames show that the offset is added to the origin and not to the current position;
    // otherwise x in the first row would reach 1 + 5 * 0.5 = 3.5, not 1.5.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(mover.OriginPosition, Vec3(1, 2, 3));
    EXPECT_NEAR(e.position().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(e.position().y, c.expected.y, 1e-4f);
    EXPECT_NEAR(e.position().z, c.expected.z, 1e-4f);
  }
}

TEST_F(Orientation, AspectMoverFollowsATurnAndComesBack) {
  auto& e = entity("Backdrop", {0, 0, 0});
  auto& mover = e.addComponent<CameraAspectRatioScaler>();
  mover.ReferenceResolution = {1920, 1080};
  mover.ZoomFactor = {0, 0, 1};
  screen->setScreenSize(2560, 1080);
  frame();
  EXPECT_NEAR(e.position().z, 0.25f, 1e-5f);
  screen->setScreenSize(1920, 1080);
  frame();
  // At the reference shape k is 0, so the entity must be back exactly on its origin, with nothing
  // left of the earlier 0.25.
  EXPECT_EQ(e.position(), Vec3(0, 0, 0));
}

TEST_F(Orientation, AspectMoverWithoutAReferenceNeverMoves) {
  auto& e = entity("Backdrop", {4, 5, 6});
  // No field is set, so this checks that the component's defaults count as having no reference.
  e.addComponent<CameraAspectRatioScaler>();
  for (const Screen& s : kTurns) {
    screen->setScreenSize(s.w, s.h);
    frame();
    EXPECT_EQ(e.position(), Vec3(4, 5, 6));
  }
}

TEST_F(Orientation, TargetFramesAsksForItsRateOnceWhenCreated) {
  struct Case {
    const char* what;
    // Empty leaves the component's own default in place. Zero cannot serve as that marker, because
    // it is a real setting that must reach the renderer.
    std::optional<int> authored;
    int expected;
  } cases[] = {{"the default", std::nullopt, 500}, {"thirty", 30, 30}, {"no limit", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    EXPECT_EQ(screen->targetFrameRate(), 60);  // the project's window setting
    auto& e = entity("Frames");
    e.setActive(false);  // authored first, then created, as the scene loader does
    auto& t = e.addComponent<TargetFrames>();
    if (c.authored) t.RateNumber = *c.authored;
    // Activation alone must set the rate: the check below comes before any frame has run.
    e.setActive(true);
    EXPECT_EQ(screen->targetFrameRate(), c.expected);
    // No row asks for 75, so a component that set its rate again on each frame would be caught.
    screen->setTargetFrameRate(75);
    frame();  // its frame tick does nothing
    EXPECT_EQ(screen->targetFrameRate(), 75);
  }
}

}  // namespace
