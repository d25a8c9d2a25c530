#pragma once
// The game's one power-up manager: every pickup in order, the newest few in an on-screen log
// ("You picked up <name>" in the power-up's light colour) and the count at the top right,
// drawn by the immediate-mode GUI. Reached through PowerUpManager::Instance(game()).

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "host/core/Math.h"
#include "powerups/Singleton.h"

class CustomizablePowerUp;

class PowerUpManager : public Singleton<PowerUpManager> {
 public:
  /// What the manager keeps of a pickup: the power-up itself is gone once it is taken.
  struct Entry {
    std::string powerUpName;
    host::Color lightColor;
  };

  /// Records a pickup.
  void Add(const CustomizablePowerUp& powerUp);
  /// Pickups recorded so far.
  int Count() const { return static_cast<int>(powerUps.size()); }

  /// The log, oldest first, and every pickup in order.
  const std::deque<Entry>& logEntries() const { return powerUpsLogs; }
  const std::deque<Entry>& pickups() const { return powerUps; }
  /// The texts the GUI pass draws: one line per log entry, then the count label.
  std::vector<std::string> logLines() const;
  std::string countText() const;

  /// "#RRGGBB" of a colour, alpha left out; each channel is taken within 0..1 first.
  static std::string RGBToHex(host::Color c);

  /// How far down the screen the log and the count start, as a share of its height: 0 at the
  /// very top; a level whose HUD holds the top band places its own manager lower.
  float top = 0;

  static void describe(host::TypeBuilder<PowerUpManager>& t);
  void onCreate() override;
  void guiPass() override;

 private:
  std::deque<Entry> powerUps;
  std::deque<Entry> powerUpsLogs;
  std::uint16_t powerUpLogLimit = 3;
};
