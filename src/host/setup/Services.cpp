/*
 * Turns a filled-in Services into systems handed over to the game, each built only when its switch
 * is on or its optional holds a value. Dependent options count only under their parent:
 * inputScript and inputRecord need input, soundDevice needs sound. If a step throws, nothing here
 * takes back the systems added before it.
 */
#include "host/setup/Services.h"

#include <memory>

#include "host/audio/Audio.h"
#include "host/core/Codec.h"
#include "host/core/Game.h"
#include "host/input/Input.h"
#include "host/physics/World2D.h"
#include "host/physics/World3D.h"
#include "host/store/SettingsStore.h"

namespace host {

void addServices(Game& game, const Services& s) {
  if (s.input) {
    auto& input = game.addSystem(std::make_unique<Input>(game.project(), s.inputDevices));
    if (s.inputScript) {
      InputScript script = InputScript::load(*s.inputScript);
      // A recording names the version that made it: another version's would play out otherwise.
      const std::string made = script.headerValue("skokan");
      // Checked only when both versions are known: with version "1.2", a script made by "1.1"
      // throws, while one whose header value is empty plays.
      if (!s.version.empty() && !made.empty() && made != s.version)
        throw LoadError(s.inputScript->string() + ": recorded by skokan " + made + ", this is skokan " + s.version +
                        "; a recording plays only in the version that made it");
      input.setScript(std::move(script));
    }
    if (s.inputRecord) {
      std::vector<std::pair<std::string, std::string>> header;
      if (!s.version.empty()) header.emplace_back("skokan", s.version);
      if (!s.firstScene.empty()) header.emplace_back("level", s.firstScene);
      input.startRecording(*s.inputRecord, header);
    }
  }
  if (s.physics2D) game.addSystem(std::make_unique<World2D>(game.project()));
  if (s.physics3D) game.addSystem(std::make_unique<World3D>());
  if (s.sound)
    game.addSystem(std::make_unique<Audio>(Audio::Config{
        game.project().assets / "sounds", s.soundDevice ? Audio::Output::Device : Audio::Output::Loopback}));
  if (s.settings) {
    // Either option needs the longer constructor; without them the path alone gives a disk file
    // written in the background.
    if (s.settingsInline || s.settingsFile) {
      std::shared_ptr<SettingsFile> file = s.settingsFile;
      if (!file) file = std::make_shared<DiskSettingsFile>(*s.settings);
      auto& store = game.addSystem(std::make_unique<SettingsStore>(
          file, *s.settings, s.settingsInline ? SettingsStore::Writing::Inline : SettingsStore::Writing::Background));
      // Setting the hook after construction misses nothing, since opening the store never writes
      // the file.
      if (s.onSettingsWritten) store.setOnWritten(s.onSettingsWritten);
    } else {
      game.addSystem(std::make_unique<SettingsStore>(*s.settings));
    }
  }
  if (s.renderer) game.addSystem(std::make_unique<Renderer>(game.project(), *s.renderer));
}

}  // namespace host
