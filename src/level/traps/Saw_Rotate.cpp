#include "level/traps/Saw_Rotate.h"

#include "host/core/Registry.h"

HOST_COMPONENT(Saw_Rotate);

// No fields: the level data only places it.
void Saw_Rotate::describe(host::TypeBuilder<Saw_Rotate>&) {}
