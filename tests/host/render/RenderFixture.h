#pragma once
// A game with an off-screen renderer, and helpers to build small scenes and read pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/core/Project.h"
#include "host/render/Camera.h"
#include "host/render/Renderer.h"
#include "host/setup/Services.h"

namespace rendertest {

// A PNG of about a kilobyte whose header claims w x h pixels (CRCs right, so a decoder believes it).
inline std::vector<unsigned char> pngClaiming(std::uint32_t w, std::uint32_t h) {
  auto crc = [](const unsigned char* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
      c ^= p[i];
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto put32 = [&](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
  };
  auto chunk = [&](const char* type, const std::vector<unsigned char>& data) {
    put32(static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(crc(out.data() + start, out.size() - start));
  };
  std::vector<unsigned char> ihdr;
  for (std::uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<unsigned char>(v >> s));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
  chunk("IHDR", ihdr);
  // A deflate stream of stored zero rows would follow; a kilobyte of it is enough to start on.
  std::vector<unsigned char> idat = {0x78, 0x01};
  idat.resize(1000, 0);
  chunk("IDAT", idat);
  chunk("IEND", {});
  return out;
}

struct Probe;

class RenderScene : public ::testing::Test {
 protected:
  void open(int width, int height, const std::filesystem::path& assets = SKOKAN_ASSETS_DIR,
            long long pictureBudget = host::RendererOptions{}.pictureBudget) {
    game = std::make_unique<host::Game>(host::Project::defaults(assets));
    host::RendererOptions o;
    o.width = width;
    o.height = height;
    o.pictureBudget = pictureBudget;
    host::addServices(*game, {.renderer = o});
    renderer = &game->system<host::Renderer>();
  }
  void SetUp() override { open(100, 100); }

  /// A camera at (x, y, z); orthographic cameras show size units above and below their centre.
  host::Camera& camera(host::Vec3 at, bool ortho = true, float sizeOrFov = 5) {
    host::Entity& e = game->createEntity("Camera");
    e.setPosition(at);
    auto& c = e.addComponent<host::Camera>();
    c.orthographic = ortho;
    if (ortho)
      c.orthographicSize = sizeOrFov;
    else
      c.fieldOfView = sizeOrFov;
    c.backgroundColor = host::Color::black();
    return c;
  }

  void frame() { game->frame(1.0f / 60.0f); }

  /// True when the pixel is within 0.06 of the colour in each channel.
  bool is(int x, int y, host::Color c) const {
    host::Color p = renderer->pixel(x, y);
    return std::abs(p.r - c.r) < 0.06f && std::abs(p.g - c.g) < 0.06f && std::abs(p.b - c.b) < 0.06f;
  }
  /// Pixels in a rectangle for which pred holds.
  int count(host::Rect r, const std::function<bool(host::Color)>& pred) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < r.y + r.height; ++y)
      for (int x = static_cast<int>(r.x); x < r.x + r.width; ++x)
        if (pred(renderer->pixel(x, y))) ++n;
    return n;
  }

  std::unique_ptr<host::Game> game;
  host::Renderer* renderer = nullptr;
};

inline bool reddish(host::Color c) { return c.r > 0.5f && c.g < 0.3f && c.b < 0.3f; }
inline bool greenish(host::Color c) { return c.g > 0.5f && c.r < 0.3f && c.b < 0.3f; }
inline bool dark(host::Color c) { return c.r < 0.05f && c.g < 0.05f && c.b < 0.05f; }

}  // namespace rendertest
