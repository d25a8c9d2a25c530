#pragma once
// A small room for the player character's tests: a throw-away assets folder holding the
// project settings of the game, one scene written by the test, a few effect templates and
// short generated sound clips, and a game with every service the player talks to (2D physics,
// input, settings store, sound on the loopback device).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "flow/GameSetup.h"
#include "host/audio/Audio.h"
#include "host/core/Game.h"
#include "host/core/Project.h"
#include "host/input/Input.h"
#include "host/physics/World2D.h"
#include "host/store/SettingsStore.h"
#include "support/TempDir.h"

namespace playertest {

inline constexpr float kDt = 1.0f / 60.0f;

/// Writes a mono 16-bit WAV of a quiet tone, `seconds` long.
inline void writeTone(const std::filesystem::path& file, float seconds) {
  const int rate = 22050;
  // Half a second gives 11025 samples, or 22050 bytes of sound data at two bytes a sample.
  const auto n = static_cast<std::uint32_t>(rate * seconds);
  std::ofstream out(file, std::ios::binary);
  // Both helpers write the value's bytes as they lie in memory. WAV wants the low byte first, so
  // this relies on a little-endian machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus the
  // data, 22086 for the half-second tone.
  u32(36 + n * 2);
  out.write("WAVEfmt ", 8);
  // The format block is 16 bytes long. The two ones after it stand for uncompressed PCM and a
  // single channel.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  // Bytes per second, then bytes per sample frame, then bits per sample. With one 16-bit channel
  // these are 44100, 2 and 16, and they must agree with each other.
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(n * 2);
  // A square wave that changes sign every 25 samples, so 22050 / 50 = 441 Hz. The cast keeps the
  // bit pattern of -2000, which a reader takes back as a signed value.
  for (std::uint32_t i = 0; i < n; ++i) u16(static_cast<std::uint16_t>((i / 25) % 2 ? 2000 : -2000));
}

class Room {
 public:
  /// `sceneJson` is the room's scene; it is saved as scenes/Room.json and loaded.
  explicit Room(const std::string& sceneJson) {
    dir_.copyGameProject();
    for (const char* t : {"Splash", "Hit", "Dust", "JumpDust"})
      write(std::string("templates/") + t + ".json", std::string(R"({"format":1,"entity":{"name":")") + t + R"("}})");
    writeTone(dir_ / "sounds" / "tone.wav", 0.5f);
    write("scenes/Room.json", sceneJson);

    // The character's own movement is measured: the jump assists (on by default) are off.
    write("settings.json", R"({"format": 1, "values": {"options.coyoteGrace": 0, "options.jumpBuffer": 0}})");
    game = makeGame(host::Project::load(dir_),
                    {.input = true, .physics2D = true, .sound = true, .settings = dir_ / "settings.json"});
    game->loadSceneNow("Room");
  }
  ~Room() { game.reset(); }
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  void write(const std::string& rel, const std::string& text) { dir_.write(rel, text); }
  const std::filesystem::path& dir() const { return dir_.dir(); }

  host::Input& input() { return game->system<host::Input>(); }
  host::SettingsStore& store() { return game->system<host::SettingsStore>(); }
  host::Entity& named(const std::string& name) {
    // The lookup has to find inactive entities too, since tests ask for hidden panels and icons to
    // see whether they were switched on.
    host::Entity* e = game->findByName(name);
    if (!e) ADD_FAILURE() << "no entity '" << name << "'";
    return *e;
  }
  /// How many live entities carry this name (spawned effects are named after their template).
  int countNamed(const std::string& name) const {
    int n = 0;
    game->forEachEntity([&](host::Entity& e) { n += e.name() == name; });
    return n;
  }
  void frames(int n) { game->runFrames(n, kDt); }
  // Rounds to the nearest whole frame: 1.5 s is 90 frames. Without the added half, a product just
  // under a whole number would lose a frame.
  void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }

  std::unique_ptr<host::Game> game;

 private:
  testsupport::TempAssetsDir dir_{"player"};
};

}  // namespace playertest

namespace playertest {

/// The sound names the player plays, each bound to the same short tone.
inline const char* const kSounds[] = {"PlayerJump",          "HealthBox",          "PlayerEnemyContact",
                                      "PlayerCherryContact", "PlayerDeathContact", "CheckPoint"};

/// The room: run counters, a sound bank, a level manager with its panels, both HUD sets,
/// a long floor with its top at y = 0 and the player character standing over it.
/// `player` and `counters` are merged over the Player's and the counters' fields; `extra`
/// entities are appended.
inline std::string roomScene(const host::Json& player = host::Json::object(),
                             const host::Json& counters = host::Json::object(),
                             const host::Json& extra = host::Json::array(),
                             const host::Json& hero = host::Json::object()) {
  using host::Json;
  // Inactive unless asked otherwise, so a panel found active in a test was switched on by the
  // game.
  auto plain = [](const char* name, bool active = false) { return Json{{"name", name}, {"active", active}}; };
  auto label = [](const char* name, const char* text) {
    return Json{{"name", name}, {"components", Json::array({Json{{"type", "TextLabel"}, {"text", text}}})}};
  };
  // Builds one HUD set. Set "A" has an empty prefix and icons such as h80; set "B" has Bh80. The
  // labels take the set's letter at the end, as in EnergyA.
  auto hud = [&](const std::string& prefix, const std::string& set) {
    Json children = Json::array({label(("Energy" + set).c_str(), "100"), label(("Score" + set).c_str(), "0"),
                                 label(("Lives" + set).c_str(), "")});
    for (const char* h : {"h100", "h80", "h60", "h40", "h20", "h00"}) {
      std::string n = prefix + h;
      // h100 starts out active whatever health the test gives the player, so another icon appears
      // only through the game's own update.
      children.push_back(Json{{"name", n}, {"active", std::string(h) == "h100"}});
    }
    return Json{{"name", "Hud" + set}, {"children", children}};
  };

  Json sounds = Json::array();
  for (const char* s : kSounds) sounds.push_back({{"ClipName", s}, {"clip", "tone"}, {"volume", 1}, {"pitch", 1}});

  Json counterFields = {{"type", "ManagerNummers"}, {"live", 5}, {"xPos", -5}, {"yPos", 0.7}};
  // A test that passes {} hands over a null value, not an empty object, and update() throws on
  // null; hence the check. The merge goes key by key: {"live", 0} changes the lives and keeps the
  // position.
  if (counters.is_object()) counterFields.update(counters);

  Json playerFields = {{"type", "Player"},        {"animator", "Model"},      {"playerTrans", "Model"},
                       {"waterSplash", "Splash"}, {"EnemyHit", "Hit"},        {"ScoreTextA", "ScoreA"},
                       {"ScoreTextB", "ScoreB"},  {"EnergyTextA", "EnergyA"}, {"EnergyTextB", "EnergyB"}};
  for (const char* h : {"h100", "h80", "h60", "h40", "h20", "h00"}) {
    playerFields[h] = h;
    playerFields[std::string("B") + h] = std::string("B") + h;
  }
  // Merged after the icon fields are filled in, so a test can replace any field, or pass null to
  // take a reference away.
  if (player.is_object()) playerFields.update(player);

  // The controller collides with the Ground layer, so a test's own floor or ceiling must be on it.
  // The hero has no position here because the counters decide where it starts.
  Json heroEntity = {
      {"name", "Hero"},
      {"tag", "Player"},
      {"layer", "Player"},
      {"components", Json::array({Json{{"type", "Body2D"}, {"bodyType", "kinematic"}},
                                  Json{{"type", "BoxCollider"}, {"size", {0.8, 1.0}}},
                                  Json{{"type", "Controller2D"}, {"collisionMask", {"Ground"}}}, playerFields,
                                  Json{{"type", "PlayerInput"}}})},
      {"children",
       Json::array({Json{
           {"name", "Model"},
           {"components", Json::array({Json{{"type", "SpriteAnimation"}, {"parameters", {"walk", "jump"}}}})}}})}};
  // Replaces whole top-level entries. Passing "components" would drop the list above, not add to
  // it.
  if (hero.is_object()) heroEntity.update(hero);

  // The floor further down is 80 wide and 1 high with its centre at y = -0.5, so it reaches from x
  // = -40 to 40 and its top is at 0.
  Json entities = Json::array({
      Json{{"name", "Counters"}, {"components", Json::array({counterFields})}},
      Json{{"name", "Sounds"}, {"components", Json::array({Json{{"type", "AudioManager"}, {"sound", sounds}}})}},
      Json{{"name", "Manager"},
           {"components", Json::array({Json{{"type", "ManagerGame"},
                                            {"playerscript", "Hero"},
                                            {"audioManager", "Sounds"},
                                            {"StartGameUI", "StartA"},
                                            {"StartGameUIB", "StartB"},
                                            {"G_UI", "HudA"},
                                            {"G_UIB", "HudB"},
                                            {"Game", "Play"},
                                            {"Reset", "ResetA"},
                                            {"ResetB", "ResetB"},
                                            {"Death", "DeathA"},
                                            {"DeathB", "DeathB"},
                                            {"LoadingScene", "LoadA"},
                                            {"LoadingSceneB", "LoadB"},
                                            {"completedLevelUI", "DoneA"},
                                            {"completedLevelUIB", "DoneB"},
                                            {"LiveText", "LivesA"},
                                            {"LiveTextB", "LivesB"},
                                            {"PlayerOld", "Hero"}}})}},
      plain("StartA"),
      plain("StartB"),
      plain("ResetA"),
      plain("ResetB"),
      plain("DeathA"),
      plain("DeathB"),
      plain("LoadA"),
      plain("LoadB"),
      plain("DoneA"),
      plain("DoneB"),
      plain("Play"),
      hud("", "A"),
      hud("B", "B"),
      Json{{"name", "Ground"},
           {"layer", "Ground"},
           {"position", {0, -0.5, 0}},
           {"components", Json::array({Json{{"type", "BoxCollider"}, {"size", {80, 1}}}})}},
      heroEntity,
  });
  if (extra.is_array())
    for (const auto& e : extra) entities.push_back(e);
  return Json{{"format", 1}, {"entities", entities}}.dump(2);
}

/// A trigger volume with a tag, at a position.
inline host::Json trigger(const std::string& name, const std::string& tag, host::Vec2 at,
                          host::Vec2 size = {0.5f, 0.5f}) {
  using host::Json;
  // As a trigger the box reports contacts without blocking movement. The default half-unit size is
  // smaller than the hero's 0.8 by 1 box, so it fits inside when centred on the hero.
  return Json{
      {"name", name},
      {"tag", tag},
      {"position", {at.x, at.y, 0}},
      {"components", Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {size.x, size.y}}}})}};
}

}  // namespace playertest
