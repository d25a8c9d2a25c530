#pragma once
// Platforms that carry the player as their child (PlayerMoveWithPlayer) must let go of the
// player before they break, vanish or are switched off: a child goes with its parent.

namespace host {
class Entity;
}

/// Gives every entity tagged "Player" below `platform` back to the scene root, keeping its
/// world placement.
void releasePlayerFrom(host::Entity& platform);
