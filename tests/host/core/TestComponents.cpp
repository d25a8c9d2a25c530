/*
 * Registers both test components under the type names that scene and template JSON use.
 */
#include "TestComponents.h"

using testing_core::Needy;
using testing_core::Recorder;
HOST_COMPONENT_NAMED(Recorder, "Recorder");
HOST_COMPONENT_NAMED(Needy, "Needy");
