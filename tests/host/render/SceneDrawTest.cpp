// The world through cameras: where sprites land, what depth does, lights, debug shapes and
// screenshots, all drawn off-screen and checked pixel by pixel.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "RenderFixture.h"
#include "host/core/DebugDraw.h"
#include "host/core/Json.h"
#include "host/core/Project.h"
#include "host/render/Image.h"
#include "host/render/LayoutRect.h"
#include "host/render/Light.h"
#include "host/render/Shape.h"
#include "host/render/Sprite.h"
#include "host/render/TextLabel.h"
#include "support/TempDir.h"

using namespace host;
using rendertest::RenderScene;

namespace {

class SceneDraw : public RenderScene {
 protected:
  Sprite& sprite(Vec3 at, Color c, int order = 0) {
    Entity& e = game->createEntity("Sprite");
    e.setPosition(at);
    auto& s = e.addComponent<Sprite>();
    s.color = c;
    s.order = order;
    return s;
  }
};

struct Placement {
  const char* name;
  bool ortho;
  float sizeOrFov;
  Vec3 cameraAt;
  Vec3 spriteAt;
  int x, y;  // where the sprite's centre should land on the 100x100 screen
};

TEST_F(SceneDraw, SpriteAppearsWhereItsCameraShowsIt) {
  const Placement cases[] = {
      // Orthographic, 5 units up and down: 10 pixels per unit.
      {"ortho right of centre", true, 5, {0, 0, -10}, {2, 0, 0}, 70, 50},
      {"ortho above, camera moved", true, 5, {1, 0, -10}, {1, 3, 0}, 50, 20},
      // 90 degrees at distance 10: 10 units up and down, 5 pixels per unit.
      {"perspective", false, 90, {0, 0, -10}, {-4, -4, 0}, 30, 70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    camera(c.cameraAt, c.ortho, c.sizeOrFov);
    sprite(c.spriteAt, Color::red());
    frame();
    EXPECT_TRUE(is(c.x, c.y, Color::red()));
    EXPECT_TRUE(is(50 + (50 - c.x), 50 + (50 - c.y), Color::black()));  // the mirror point stays empty
  }
}

TEST_F(SceneDraw, MovingAPerspectiveCameraBackShowsMore) {
  Camera& cam = camera({0, 0, -11}, false, 60);
  sprite({7, 0, 0}, Color::red());
  frame();
  EXPECT_EQ(count({0, 0, 100, 100}, rendertest::reddish), 0) << "7 units out is beyond the view at z = -11";
  cam.entity().setPosition({0, 0, -15});
  frame();
  // At 15 units the view is 8.66 units wide each side: the sprite's centre lands at x = 90.
  EXPECT_TRUE(is(90, 50, Color::red()));
  // Farther objects look smaller: the 1-unit sprite is 50 / 8.66 = 5.8 pixels wide.
  EXPECT_NEAR(count({0, 50, 100, 1}, rendertest::reddish), 5.8, 1.0);
}

TEST_F(SceneDraw, NearerSpritesCoverFartherOnesAndOrderBreaksTies) {
  struct Case {
    const char* name;
    float redZ;
    int redOrder;
    float greenZ;
    int greenOrder;
    Color expected;
  };
  const Case cases[] = {
      {"green nearer", 1, 0, 0, 0, Color::green()},
      {"red nearer, though listed first", -1, 0, 0, 0, Color::red()},
      {"same depth, higher order on top", 0, 5, 0, 1, Color::red()},
      {"same depth, same order: the later one", 0, 0, 0, 0, Color::green()},
      {"depth wins over order", 0, 100, -0.5f, 0, Color::green()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    camera({0, 0, -10});
    sprite({0, 0, c.redZ}, Color::red(), c.redOrder);
    sprite({0, 0, c.greenZ}, Color::green(), c.greenOrder);
    frame();
    EXPECT_TRUE(is(50, 50, c.expected));
  }
}

TEST_F(SceneDraw, ExactlyTheEnabledCamerasDraw) {
  Camera& a = camera({0, 0, -10});
  Camera& b = camera({5, 0, -10});
  a.backgroundColor = Color{0, 0, 1, 1};
  b.backgroundColor = Color{0, 0, 1, 1};
  sprite({0, 0, 0}, Color::red());
  a.setEnabled(false);
  b.setEnabled(false);
  frame();
  EXPECT_EQ(count({0, 0, 100, 100}, [](Color c) { return !rendertest::dark(c); }), 0) << "no camera, no picture";

  b.setEnabled(true);  // b sees the sprite 5 units to its left
  frame();
  EXPECT_TRUE(is(0, 50, Color::red()));
  EXPECT_TRUE(is(50, 50, Color{0, 0, 1, 1}));

  a.entity().setActive(false);  // a camera on an inactive entity does not draw either
  a.setEnabled(true);
  frame();
  EXPECT_TRUE(is(50, 50, Color{0, 0, 1, 1}));
}

TEST_F(SceneDraw, SpritesTurnAndMirrorWithTheirEntity) {
  camera({0, 0, -10});
  // A 4x1 bar whose right end is green: a turned entity puts it elsewhere.
  Sprite& bar = sprite({0, 0, 0}, Color::red());
  bar.size = {4, 1};
  Sprite& tip = sprite({1.5f, 0, -0.1f}, Color::green());
  tip.size = {1, 1};
  tip.entity().setParent(&bar.entity());
  frame();
  EXPECT_TRUE(is(65, 50, Color::green()));
  bar.entity().setEulerAngles({0, 0, 90});  // quarter turn: the tip goes up
  frame();
  EXPECT_TRUE(is(50, 35, Color::green()));
  EXPECT_TRUE(is(50, 60, Color::red()));
  EXPECT_TRUE(is(70, 50, Color::black()));
}

TEST_F(SceneDraw, ShapesFillTheirOutline) {
  camera({0, 0, -10});
  Entity& e = game->createEntity("Ground");
  auto& tri = e.addComponent<Shape>();
  tri.kind = ShapeKind::Polygon;
  tri.points = {{-4, -4}, {4, -4}, {-4, 4}};
  tri.color = Color::green();
  Entity& c = game->createEntity("Ball");
  c.setPosition({3, 3, 0});
  auto& ball = c.addComponent<Shape>();
  ball.kind = ShapeKind::Circle;
  ball.radius = 1;
  ball.color = Color::red();
  frame();
  EXPECT_TRUE(is(20, 80, Color::green()));  // inside the triangle
  EXPECT_TRUE(is(80, 80, Color::black()));  // beyond its slanted side
  EXPECT_TRUE(is(80, 20, Color::red()));    // the circle's centre
  EXPECT_TRUE(is(88, 12, Color::black()));  // the circle's bounding box corner stays empty
}

TEST_F(SceneDraw, SharedMaterialTintsTheSprite) {
  camera({0, 0, -10});
  Sprite& s = sprite({0, 0, 0}, Color::white());
  s.setSharedMaterial(Material{"alarm", Color::red(), ""});
  frame();
  EXPECT_TRUE(is(50, 50, Color::red()));
}

TEST_F(SceneDraw, PointLightGlowsWithinItsRange) {
  camera({0, 0, -10});
  Entity& e = game->createEntity("Light");
  auto& l = e.addComponent<Light>();
  l.color = Color::green();
  l.intensity = 3;
  l.range = 2;  // 20 pixels
  frame();
  Color centre = renderer->pixel(50, 50);
  EXPECT_GT(centre.g, 0.5f);
  EXPECT_LT(centre.r, 0.1f);
  EXPECT_TRUE(is(50, 75, Color::black()));
  l.type = LightType::Directional;  // only point lights glow
  frame();
  EXPECT_TRUE(is(50, 50, Color::black()));
}

TEST_F(SceneDraw, DebugShapesShowOnlyWhileDebugDrawingIsOn) {
  camera({0, 0, -10});
  auto drawLine = [] { DebugDraw::line({-5, 0, 0}, {5, 0, 0}, Color::green()); };
  drawLine();
  frame();
  EXPECT_EQ(count({0, 48, 100, 5}, rendertest::greenish), 0);
  SDL_Event f3{};
  f3.type = SDL_KEYDOWN;
  f3.key.keysym.sym = SDLK_F3;
  renderer->handleEvent(f3);  // the key turns it on
  ASSERT_TRUE(DebugDraw::enabled());
  drawLine();
  DebugDraw::box({3, 3, 0}, {2, 2, 0}, Color::red(), true);
  frame();
  DebugDraw::setEnabled(false);
  EXPECT_GT(count({0, 48, 100, 5}, rendertest::greenish), 80);
  EXPECT_TRUE(is(80, 20, Color::red()));
  EXPECT_TRUE(DebugDraw::shapes().empty()) << "each frame's shapes are drawn once";
}

/// Writes assets/sprites/NAME under dir: 20 x 10 pixels, the left half red, the right half green.
bool writeRedGreenPicture(const std::filesystem::path& dir, const char* name) {
  std::filesystem::create_directories(dir / "sprites");
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Rect left{0, 0, 10, 10}, right{10, 0, 10, 10};
  SDL_FillRect(pic, &left, 0xFFFF0000u);
  SDL_FillRect(pic, &right, 0xFF00FF00u);
  bool ok = IMG_SavePNG(pic, (dir / "sprites" / name).string().c_str()) == 0;
  SDL_FreeSurface(pic);
  return ok;
}

TEST_F(SceneDraw, APictureClaimingAHugeSizeIsNeverDecodedAndShowsAPlaceholder) {
  testsupport::TempDir tmp("render-bomb");
  const std::filesystem::path dir = tmp.dir();
  std::filesystem::create_directories(dir / "sprites");
  const auto bomb = rendertest::pngClaiming(60000, 60000);  // 14 GB once decoded
  std::ofstream(dir / "sprites" / "bomb.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(bomb.data()), static_cast<std::streamsize>(bomb.size()));

  open(100, 100, dir);
  camera({0, 0, -10});
  Sprite& s = sprite({0, 0, 0}, Color::white());
  s.image = "bomb.png";
  s.size = {4, 4};
  Log::clear();
  frame();
  frame();
  int reports = 0;
  for (const auto& line : Log::lines()) reports += line.text.find("bomb.png") != std::string::npos;
  EXPECT_EQ(reports, 1) << "reported once";
  EXPECT_TRUE(Log::contains("Sprite on 'Sprite': image"));
  EXPECT_TRUE(Log::contains("bomb.png claims 60000 x 60000 pixels, more than 8192 a side; a placeholder is drawn"));
  // The placeholder's magenta and grey check covers the sprite's square.
  const int magenta = count({30, 30, 40, 40}, [](Color c) { return c.r > 0.9f && c.g < 0.1f && c.b > 0.9f; });
  const int grey = count({30, 30, 40, 40}, [](Color c) { return std::abs(c.r - 0.25f) < 0.05f && c.g == c.r; });
  EXPECT_GT(magenta, 400);
  EXPECT_GT(grey, 400);
}

// The decoded pictures held stay within the budget: those of earlier scenes are let go to make
// room, and a picture that would pass it in the scene that draws it shows the placeholder.
TEST_F(SceneDraw, PicturesPastTheBudgetMakeRoomOrShowThePlaceholder) {
  testsupport::TempDir tmp("render-budget");
  const std::filesystem::path dir = tmp.dir();
  std::filesystem::create_directories(dir / "sprites");
  for (const char* name : {"a.png", "b.png", "c.png"}) {  // 64 x 64: 16 KB each, decoded
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(pic, nullptr, 0xFFFF0000u);
    ASSERT_EQ(IMG_SavePNG(pic, (dir / "sprites" / name).string().c_str()), 0);
    SDL_FreeSurface(pic);
  }
  auto scene = [&](const char* name, std::vector<const char*> pictures) {
    Json entities = Json::array({{{"name", "Camera"},
                                  {"position", {0, 0, -10}},
                                  {"components", Json::array({{{"type", "Camera"}, {"orthographic", true}}})}}});
    float x = -3;
    for (const char* p : pictures)
      entities.push_back({{"name", p},
                          {"position", {x += 2, 0, 0}},
                          {"components", Json::array({{{"type", "Sprite"}, {"image", p}}})}});
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / (std::string(name) + ".json")) << Json{{"format", 1}, {"entities", entities}}.dump();
  };
  scene("Two", {"a.png", "b.png"});
  scene("Other", {"c.png"});
  scene("Three", {"a.png", "b.png", "c.png"});
  open(100, 100, dir, 40 * 1024);
  Log::clear();
  game->loadSceneNow("Two");
  frame();
  game->loadSceneNow("Other");  // a and b are drawn no more: they make room for c
  frame();
  EXPECT_FALSE(Log::contains("a placeholder is drawn")) << Log::lines().back().text;
  game->loadSceneNow("Three");  // two of the three fit; the third drawn would pass the budget
  frame();
  frame();
  int reports = 0;
  for (const auto& line : Log::lines()) reports += line.text.find("placeholder") != std::string::npos;
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(Log::contains(".png of 64 x 64 pixels would take the scene's pictures past the 40 KB"))
      << Log::lines().back().text;
}

TEST_F(SceneDraw, SpriteSheetFramesAndMissingImages) {
  // A 2x1 sheet written for the test: frame 0 red, frame 1 green.
  testsupport::TempDir tmp("render-sheet");
  const std::filesystem::path dir = tmp.dir();
  ASSERT_TRUE(writeRedGreenPicture(dir, "sheet.png"));

  open(100, 100, dir);
  camera({0, 0, -10});
  Sprite& s = sprite({0, 0, 0}, Color::white());
  s.image = "sheet.png";
  s.columns = 2;
  s.pixelsPerUnit = 5;  // 10 pixels of the sheet = 2 units = 20 screen pixels
  frame();
  EXPECT_TRUE(is(50, 50, Color::red()));
  EXPECT_TRUE(is(58, 50, Color::red()));
  EXPECT_TRUE(is(62, 50, Color::black()));
  s.frame = 1;
  frame();
  EXPECT_TRUE(is(50, 50, Color::green()));
  s.frame = 99;  // kept inside the sheet
  s.flipX = true;
  frame();
  EXPECT_TRUE(is(50, 50, Color::green()));

  Log::clear();
  s.image = "missing.png";
  frame();
  frame();
  EXPECT_TRUE(Log::contains("Sprite on 'Sprite': image"));
  EXPECT_TRUE(Log::contains("missing.png cannot be loaded"));
  int reports = 0;
  for (const auto& line : Log::lines()) reports += line.text.find("missing.png") != std::string::npos;
  EXPECT_EQ(reports, 1) << "a missing image is reported once";
  EXPECT_TRUE(is(50, 50, Color::black()));
}

TEST_F(SceneDraw, SideViewPicturesMirrorWhenTheyFaceLeft) {
  // A picture red on its left half and green on its right: a figure facing +x.
  testsupport::TempDir tmp("render-facing");
  const std::filesystem::path dir = tmp.dir();
  ASSERT_TRUE(writeRedGreenPicture(dir, "facing.png"));

  open(100, 100, dir);
  camera({0, 0, -10});
  Sprite& s = sprite({0, 0, 0}, Color::white());
  s.image = "facing.png";
  s.pixelsPerUnit = 5;  // 4 x 2 units, 40 x 20 pixels around the centre
  struct Case {
    float yaw;
    bool mirrored;
  } cases[] = {{0, false}, {180, true}, {90, false}, {-90, true}};
  for (auto c : cases) {
    s.entity().setLocalEulerAngles({0, c.yaw, 0});
    frame();
    EXPECT_TRUE(is(42, 50, c.mirrored ? Color::green() : Color::red())) << "turned " << c.yaw;
    EXPECT_TRUE(is(58, 50, c.mirrored ? Color::red() : Color::green())) << "turned " << c.yaw;
  }
}

TEST_F(SceneDraw, PicturesFarLargerThanTheScreenStayInPlace) {
  // A backdrop 200 x 100 units (2,000 x 1,000 pixels here) seen through a 100 x 100 screen: only
  // the part on screen is drawn, and its red/green seam stays where the whole picture puts it.
  testsupport::TempDir tmp("render-backdrop");
  const std::filesystem::path dir = tmp.dir();
  ASSERT_TRUE(writeRedGreenPicture(dir, "backdrop.png"));
  open(100, 100, dir);
  camera({0, 0, -10});  // 10 pixels per unit
  Sprite& s = sprite({0, 0, 0}, Color::white());
  s.image = "backdrop.png";
  s.pixelsPerUnit = 0.1f;
  struct Case {
    float x;
    bool flip;
    int seam;
  } cases[] = {{0, false, 50}, {3, false, 80}, {-2, true, 30}};
  for (auto c : cases) {
    s.entity().setPosition({c.x, 0, 0});
    s.flipX = c.flip;
    frame();
    Color left = c.flip ? Color::green() : Color::red(), right = c.flip ? Color::red() : Color::green();
    EXPECT_TRUE(is(c.seam - 3, 50, left)) << c.x;
    EXPECT_TRUE(is(c.seam + 3, 50, right)) << c.x;
    EXPECT_TRUE(is(c.seam - 3, 2, left)) << c.x;
    EXPECT_TRUE(is(c.seam + 3, 97, right)) << c.x;
  }
}

TEST_F(SceneDraw, ScreenshotWritesTheLastFrame) {
  open(120, 80);
  camera({0, 0, -10});
  sprite({0, 0, 0}, Color::red()).size = {4, 4};
  frame();
  testsupport::TempDir tmp("render-shot");
  auto path = tmp / "shot.png";
  std::filesystem::remove(path);
  ASSERT_TRUE(renderer->saveScreenshot(path.string()));
  SDL_Surface* img = IMG_Load(path.string().c_str());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->w, 120);
  EXPECT_EQ(img->h, 80);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
  auto at = [&](int x, int y) { return static_cast<Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x]; };
  EXPECT_EQ(at(60, 40), 0xFFFF0000u);
  EXPECT_EQ(at(2, 2), 0xFF000000u);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(img);

  Log::clear();
  EXPECT_FALSE(renderer->saveScreenshot("/nonexistent-dir/shot.png"));
  EXPECT_TRUE(Log::contains("screenshot /nonexistent-dir/shot.png: cannot be written"));
}

TEST(RendererSetup, BadWindowSectionNamesTheFileAndKey) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"width": "wide"})", "project.json: window.width: expected a whole number from 64 to 8192, got \"wide\""},
      {R"({"height": 10})", "window.height: expected a whole number from 64 to 8192, got 10"},
      {R"({"vsync": 1})", "window.vsync: expected true or false"},
      {R"([1, 2])", "window: expected an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    Project p = Project::defaults("/tmp/assets");
    p.raw = Json::object();
    p.raw["window"] = Json::parse(c.json);
    try {
      Renderer r(p, RendererOptions{});
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(RendererSetup, SizeComesFromTheOptionsOrTheProject) {
  Project p = Project::defaults(SKOKAN_ASSETS_DIR);
  p.raw = Json::parse(R"({"window": {"width": 540, "height": 960, "targetFrameRate": 30}})");
  Renderer fromProject(p, RendererOptions{});
  EXPECT_EQ(fromProject.screenWidth(), 540);
  EXPECT_EQ(fromProject.screenHeight(), 960);
  EXPECT_EQ(fromProject.targetFrameRate(), 30);
  RendererOptions o;
  o.width = 320;
  o.height = 200;
  Renderer fromOptions(p, o);
  EXPECT_EQ(fromOptions.screenWidth(), 320);
  fromOptions.setScreenSize(200, 320);  // turning the phone
  EXPECT_EQ(fromOptions.screenWidth(), 200);
  EXPECT_EQ(fromOptions.screenHeight(), 320);
}

}  // namespace

namespace {

// A level-like picture: an opaque backdrop far larger than the screen, mirrored and plain
// translucent hills, opaque tiles, a sheet frame, a tinted and a turned sprite, and a shade of
// one colour over the whole screen, and an outlined counter. Drawn once as SDL is handed each picture (plainDrawing)
// and once the usual way (converted, mirrored and scaled copies, no blending where opaque, the shade as a rectangle).
std::vector<Color> drawLevelLike(bool plain, int w, int h, bool ownLoops = true) {
  Game game(Project::defaults(SKOKAN_ASSETS_DIR));
  RendererOptions o;
  o.width = w;
  o.height = h;
  o.plainDrawing = plain;
  o.ownPixelLoops = ownLoops;
  auto& renderer = game.addSystem(std::make_unique<Renderer>(game.project(), o));
  Entity& cam = game.createEntity("Camera");
  cam.setPosition({0, 1.5f, -10});
  cam.addComponent<Camera>().fieldOfView = 60;
  auto sprite = [&](const char* image, Vec3 at, Vec2 size, int order) -> Sprite& {
    Entity& e = game.createEntity(image);
    e.setPosition(at);
    auto& s = e.addComponent<Sprite>();
    s.image = image;
    s.size = size;
    s.order = order;
    return s;
  };
  sprite("sky_landscape.png", {0, 8, 60}, {360, 202.5f}, -20);
  sprite("hills_landscape.png", {-40, -6, 30}, {120, 33.75f}, -12).flipX = true;
  sprite("hills_landscape.png", {10, -5, 12}, {64, 18}, -8);
  for (int i = -9; i <= 9; ++i) {
    sprite("tile_ground.png", {i * 1.0f, -1.5f, -2}, {1.02f, 1.02f}, 1);
    sprite("tile_dirt.png", {i * 1.0f, -2.5f, -2}, {1.02f, 1.02f}, 0);
  }
  Sprite& hopper = sprite("player.png", {-1, -0.4f, -2}, {0, 0}, 5);
  hopper.columns = 12;
  hopper.frame = 3;
  hopper.pixelsPerUnit = 64;
  sprite("cherry.png", {2, 0, -2}, {0.6f, 0.6f}, 5).color = Color{1, 0.5f, 0.5f, 0.6f};
  sprite("cherry.png", {0.5f, 0.3f, -2}, {0.5f, 0.5f}, 5);
  sprite("button_jump.png", {-3, 1.5f, -2}, {1.4f, 1.4f}, 6);
  sprite("star.png", {3.5f, 0.5f, -2}, {0.8f, 0.8f}, 5).entity().setEulerAngles({0, 0, 30});
  Entity& shade = game.createEntity("Shade");
  shade.addComponent<LayoutRect>();
  shade.addComponent<Image>().image = "shade.png";
  // A counter as the HUD draws it: shadow, outline ring and the text, cut by its rectangle (the
  // ring on the left, the last line at the bottom).
  Entity& counter = game.createEntity("Counter");
  auto& at = counter.addComponent<LayoutRect>();
  at.anchorMax = {0.5f, 0.22f};
  at.offsetMin = {6, 4};
  auto& label = counter.addComponent<TextLabel>();
  label.text = "Score 120\nLives 3\nlast";
  label.fontSize = 14;
  label.bold = true;
  label.color = Color{1, 1, 1, 1};
  label.outlineColor = Color{0.2f, 0.1f, 0.3f, 1};
  label.outlineWidth = 1.5f;
  label.shadowColor = Color{0, 0, 0, 0.5f};
  game.frame(1.0f / 60.0f);
  std::vector<Color> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(renderer.pixel(x, y));
  return px;
}

}  // namespace

TEST(FastDrawing, MatchesThePlainDrawingPixelForPixelWithinATolerance) {
  for (auto [w, h] : {std::pair{320, 180}, std::pair{180, 320}}) {
    SCOPED_TRACE(w);
    auto plain = drawLevelLike(true, w, h), fast = drawLevelLike(false, w, h);
    ASSERT_EQ(plain.size(), fast.size());
    int far = 0;
    double sum = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
      float d = std::max(
          {std::abs(plain[i].r - fast[i].r), std::abs(plain[i].g - fast[i].g), std::abs(plain[i].b - fast[i].b)});
      sum += d;
      far += d > 24.0f / 255;
    }
    // Nearest-pixel scaling may pick a neighbouring texel at an edge; nothing else differs.
    EXPECT_LT(far, static_cast<int>(plain.size() / 100)) << "pixels off by more than 24 levels";
    EXPECT_LT(sum / plain.size(), 1.0 / 255) << "mean difference";
    // And the picture is not blank: the sky, the hills and the ground all show.
    std::set<std::uint32_t> colours;
    for (const Color& c : fast)
      colours.insert(static_cast<std::uint32_t>(c.r * 255) << 16 | static_cast<std::uint32_t>(c.g * 255) << 8 |
                     static_cast<std::uint32_t>(c.b * 255));
    EXPECT_GT(colours.size(), 50u);
  }
}

TEST(FastDrawing, TheSurfacesOwnLoopsDrawWhatSdlDraws) {
  // The level-like picture drawn with the off-screen surface's own loops and with SDL drawing
  // everything (both with the copies): not a byte apart, upright and turned.
  for (auto [w, h] : {std::pair{320, 180}, std::pair{180, 320}}) {
    SCOPED_TRACE(w);
    auto bySdl = drawLevelLike(false, w, h, false), own = drawLevelLike(false, w, h, true);
    ASSERT_EQ(bySdl.size(), own.size());
    int differ = 0;
    for (size_t i = 0; i < own.size(); ++i)
      differ += bySdl[i].r != own[i].r || bySdl[i].g != own[i].g || bySdl[i].b != own[i].b || bySdl[i].a != own[i].a;
    EXPECT_EQ(differ, 0) << "pixels that differ";
  }
}
