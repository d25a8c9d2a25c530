/*
 * Searches everything below the platform with an explicit stack, at any depth, and then detaches
 * the players it found.
 */
#include "level/platforms/PlayerRelease.h"

#include <vector>

#include "host/core/Entity.h"

void releasePlayerFrom(host::Entity& platform) {
  std::vector<host::Entity*> riders;
  std::vector<host::Entity*> stack(platform.children().begin(), platform.children().end());
  while (!stack.empty()) {
    host::Entity* e = stack.back();
    stack.pop_back();
    if (e->compareTag("Player")) {
      riders.push_back(e);
      continue;  // what the player carries goes with it
    }
    stack.insert(stack.end(), e->children().begin(), e->children().end());
  }
  // Detaching waits until the search is over, so no child list changes during the walk.
  for (host::Entity* rider : riders) rider->setParent(nullptr, true);
}
