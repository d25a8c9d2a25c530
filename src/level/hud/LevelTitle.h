#pragma once
// The level's name and the start panel that shows it. A level's own scenery carries its
// LevelTitle ("Level 2: Autumn planks"); the level kit's StartTitle writes that name on the start
// panels' captions of both layouts when the level starts. A level without a title keeps the
// captions as authored.

#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Registry.h"

namespace host {
class TextLabel;
}

class LevelTitle : public host::Component {
 public:
  std::string title;

  static void describe(host::TypeBuilder<LevelTitle>& t);
};

class StartTitle : public host::Component {
 public:
  std::vector<host::Ref<host::TextLabel>> labels;  // the start panels' captions, one a layout

  static void describe(host::TypeBuilder<StartTitle>& t);
  void onStart() override;
};
