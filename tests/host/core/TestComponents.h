/*
 * Recorder's hooks each append "label:event" to one journal, so a test can compare the exact order
 * of hooks across entities and empties the journal between steps. Needy and SpawnOnCreate do their
 * work inside on-create, where the order of creation matters. The describe functions give the
 * fields and methods the names that scene files and delayed calls use.
 */
#pragma once
// Small components that write what happens to them into a shared journal.
#include <string>
#include <vector>

#include "host/core/Game.h"

namespace testing_core {

// An inline function with a local static gives one vector to the whole test program, built on the
// first call.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public host::Component {
 public:
  std::string label = "r";
  int count = 0;
  float speed = 1;
  host::Ref<host::Entity> other;
  std::vector<int> numbers;
  host::Vec2 at{0, 0};
  host::Color tint = host::Color::white();
  host::LayerMask mask;
  host::TemplateRef spawnThis;

  void note(const char* what) { journal().push_back(label + ":" + what); }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void physicsTick() override { note("physics"); }
  void frameTick() override { note("frame"); }
  void lateTick() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void Ping() { note("ping"); }
  void Boom() { host::fault("boom"); }
  // Faults when the reference is empty, as it is once the entity it pointed to has been destroyed.
  void UseOther() { other->setActive(false); }

  static void describe(host::TypeBuilder<Recorder>& t) {
    t.field("label", &Recorder::label)
        .field("count", &Recorder::count)
        .field("speed", &Recorder::speed)
        .field("other", &Recorder::other)
        .field("numbers", &Recorder::numbers)
        .field("at", &Recorder::at)
        .field("tint", &Recorder::tint)
        .field("mask", &Recorder::mask)
        .field("spawnThis", &Recorder::spawnThis);
    // Tests reach these through invoke by string, so a renamed entry breaks them at run time.
    t.method("Ping", &Recorder::Ping).method("Boom", &Recorder::Boom).method("UseOther", &Recorder::UseOther);
  }
};

/// Needs a Recorder beside it.
class Needy : public host::Component {
 public:
  host::Ref<Recorder> peer;
  // Finds its peer only because companion<Recorder>() below puts a Recorder on the entity before
  // this hook runs.
  void onCreate() override { peer = findComponent<Recorder>(); }
  static void describe(host::TypeBuilder<Needy>& t) { t.field("peer", &Needy::peer).companion<Recorder>(); }
};

/// Spawns a copy of a template where it stands, in its on-create: given its own template, every
/// copy spawns another.
class SpawnOnCreate : public host::Component {
 public:
  host::TemplateRef what;
  void onCreate() override { game().spawn(what, entity().position()); }
  static void describe(host::TypeBuilder<SpawnOnCreate>& t) { t.field("what", &SpawnOnCreate::what); }
};

}  // namespace testing_core
