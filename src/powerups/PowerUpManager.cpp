/*
 * Keeps pickups in two lists and draws them as coloured text. Add copies a pickup's name and
 * colour into both lists but trims only the log, so the count still covers pickups whose lines
 * have dropped out. logLines and countText build their marked-up strings afresh from those lists,
 * and guiPass places them according to top.
 */
#include "powerups/PowerUpManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/render/Gui.h"
#include "host/render/Renderer.h"
#include "powerups/CustomizablePowerUp.h"

void PowerUpManager::describe(host::TypeBuilder<PowerUpManager>& t) {
  t.field("top", &PowerUpManager::top,
          "where the log and the count start, a share of the screen's height (0: the top)");
}

void PowerUpManager::onCreate() {
  powerUps.clear();
  powerUpsLogs.clear();
}

void PowerUpManager::Add(const CustomizablePowerUp& powerUp) {
  Entry e{powerUp.powerUpName, powerUp.lightColor};
  powerUps.push_back(e);
  // New entries go in at the back, so trimming from the front drops the oldest: with the limit of
  // 3, a fourth pickup leaves the second to the fourth.
  powerUpsLogs.push_back(e);
  while (powerUpsLogs.size() > powerUpLogLimit) powerUpsLogs.pop_front();
}

std::string PowerUpManager::RGBToHex(host::Color c) {
  // Truncated towards zero after scaling; a channel above 1 (an over-bright light) or below 0
  // stays within one byte, so every channel is exactly two digits.
  auto channel = [](float v) {
    if (!(v > 0)) return 0;  // NaN too
    if (v >= 1) return 255;
    // A channel of 0.5 scales to 127.5 and is cut to 127, written 7F.
    return static_cast<int>(v * 255.0f);
  };
  // Seven characters and the ending null fit exactly, as long as channel stays within 0..255.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
  return text;
}

std::vector<std::string> PowerUpManager::logLines() const {
  std::vector<std::string> out;
  for (const Entry& e : powerUpsLogs)
    out.push_back("You picked up <color=" + RGBToHex(e.lightColor) + ">" + e.powerUpName + "</color>");
  return out;
}

std::string PowerUpManager::countText() const {
  return "PowerUp count: <color=yellow>" + std::to_string(powerUps.size()) + "</color>";
}

void PowerUpManager::guiPass() {
  const host::Renderer* screen = game().findSystem<host::Renderer>();
  if (!screen) return;  // a game without a screen shows no log
  const float width = static_cast<float>(screen->screenWidth());
  const float y0 = std::clamp(top, 0.0f, 0.9f) * static_cast<float>(screen->screenHeight());
  if (y0 <= 0) {
    for (const std::string& line : logLines()) {
      host::gui::beginHorizontal();
      host::gui::beginVertical();
      host::gui::label(line);
      host::gui::endVertical();
      host::gui::endHorizontal();
    }
  } else {
    float y = y0;
    for (const std::string& line : logLines()) {
      // Starting at 8 and width - 188 wide, a row ends at width - 180, where the count label
      // begins.
      host::gui::label(host::Rect{8, y, width - 188, 20}, line);
      y += 20;
    }
  }
  host::gui::label(host::Rect{width - 180, y0, 180, 20}, countText());
}

HOST_COMPONENT(PowerUpManager);
