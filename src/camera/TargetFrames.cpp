/*
 * Hands RateNumber to the renderer once in onCreate(), so the value must be set before that, and
 * changing the field later does nothing by itself.
 */
#include "camera/TargetFrames.h"

#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/render/Renderer.h"

HOST_COMPONENT(TargetFrames);

void TargetFrames::describe(host::TypeBuilder<TargetFrames>& t) {
  t.field("RateNumber", &TargetFrames::RateNumber,
          "frames a second the window aims for; 0 or less: as vertical sync allows");
}

void TargetFrames::onCreate() { game().system<host::Renderer>().setTargetFrameRate(RateNumber); }
