#include "level/traps/ScoreScript.h"

#include "host/core/Registry.h"

HOST_COMPONENT(ScoreScript);

// No fields: the level data only places it.
void ScoreScript::describe(host::TypeBuilder<ScoreScript>&) {}
