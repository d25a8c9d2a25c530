/*
 * Registers the listener component and exposes its volume as a described field.
 */
#include "host/audio/Listener.h"

#include "host/core/Registry.h"

namespace host {

void Listener::describe(TypeBuilder<Listener>& t) { t.field("volume", &Listener::volume, "master volume 0..1"); }

HOST_COMPONENT_NAMED(host::Listener, "Listener");

}  // namespace host
