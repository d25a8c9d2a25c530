#pragma once
// The winner screen's show: the hopper hops, confetti falls and twirls, and the run's final
// score (with the best score kept so far) is written on the score labels of both layouts.
// Everything moves with the game's time, so a run and its replay show the same frames.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Registry.h"

namespace host {
class TextLabel;
}

class WinnerShow : public host::Component {
 public:
  std::vector<host::Ref<host::Entity>> hoppers;         // hop in place, squashing as they land
  std::vector<host::Ref<host::Entity>> confetti;        // fall through the area and start again above it
  std::vector<host::Ref<host::TextLabel>> scoreLabels;  // "Final score N"
  std::vector<host::Ref<host::TextLabel>> bestLabels;   // "Best N"
  host::Vec2 area{12, 8};                               // half the width and height of the confetti's fall, world units
  float hopHeight = 0.8f;                               // world units
  float hopsPerSecond = 1.4f;
  float fallSpeed = 2.2f;  // world units a second, the slowest piece's

  static void describe(host::TypeBuilder<WinnerShow>& t);
  void onStart() override;
  void frameTick() override;

 private:
  struct Rest {
    host::Vec3 position;
    host::Vec3 scale;
  };
  std::vector<Rest> hopperRest_, confettiRest_;
};
