/*
 * Loads the scene "MainMenu" when its registered method next is called.
 */
#include "flow/FirstSceneScript.h"

#include "host/core/Game.h"

void FirstSceneScript::next() { game().loadScene("MainMenu"); }

HOST_COMPONENT(FirstSceneScript);
