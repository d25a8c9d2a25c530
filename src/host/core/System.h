#pragma once
// A host service that takes part in the frame: physics, input, sound, rendering. Services are
// added to a Game and reached by type (Game::system<World2D>()). Each hook is optional.

namespace host {

class Entity;
class Game;

class System {
 public:
  virtual ~System() = default;
  /// Start of a frame, before any tick (input is read here).
  virtual void beginFrame(Game&) {}
  /// After the components' physics ticks of one fixed step (physics steps and reports here).
  virtual void physicsStep(Game&, float step) {}
  /// Around the components' GUI pass.
  virtual void beginGui(Game&) {}
  virtual void endGui(Game&) {}
  /// After the GUI pass: drawing and sound updates.
  virtual void endFrame(Game&) {}
  /// The entity or one of its ancestors moved (called for each entity of the moved subtree).
  virtual void transformChanged(Entity&) {}
  /// A scene is about to unload / has loaded.
  virtual void sceneUnloading(Game&) {}
  virtual void sceneLoaded(Game&) {}
};

}  // namespace host
