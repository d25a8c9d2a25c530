/*
 * Registers the three test components under the names scene files use.
 */
#include "TestComponents.h"

using testing_core::Needy;
using testing_core::Recorder;
HOST_COMPONENT_NAMED(Recorder, "Recorder");
HOST_COMPONENT_NAMED(Needy, "Needy");
HOST_COMPONENT_NAMED(testing_core::SpawnOnCreate, "SpawnOnCreate");
