/*
 * On-start picks the entity to follow; each physics tick then feeds the camera's present position
 * and the stored spring speeds through the smoothing to get its next position.
 */
#include "camera/SmoothedCamerafollow.h"

#include "host/core/Entity.h"
#include "host/core/Fault.h"
#include "host/core/Game.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"

HOST_COMPONENT(Camerafollow);

void Camerafollow::describe(host::TypeBuilder<Camerafollow>& t) {
  t.field("smoothtimeX", &Camerafollow::smoothtimeX, "seconds the sideways spring takes to catch up, roughly")
      .field("smoothtimeY", &Camerafollow::smoothtimeY, "seconds the vertical spring takes to catch up, roughly")
      .field("velocity", &Camerafollow::velocity, "the springs' speeds (x, y), world units a second")
      .field("player", &Camerafollow::player, "the followed entity; replaced at start by the one tagged Player")
      .field("minpos", &Camerafollow::minpos, "lower-left corner of the area the camera keeps to, when bound")
      .field("maxpos", &Camerafollow::maxpos, "upper-right corner of the area the camera keeps to, when bound")
      .field("bound", &Camerafollow::bound, "keep the camera inside minpos .. maxpos");
  t.tickOrder(host::TickOrder::Camera);
}

void Camerafollow::onStart() {
  host::Entity* found = game().findByTag("Player");
  // Assigned before the check, so a failed search also replaces whatever the level data had set.
  player = found;
  if (!found) host::fault("no active entity tagged \"Player\" to follow");
}

void Camerafollow::physicsTick() {
  const host::Vec3 followed = player->position();
  const host::Vec3 here = entity().position();
  const float dt = time().deltaTime;
  // Each axis passes its own velocity member, which carries the spring's speed from one tick to
  // the next.
  host::Vec3 next{host::smoothDamp(here.x, followed.x, velocity.x, smoothtimeX, dt),
                  host::smoothDamp(here.y, followed.y, velocity.y, smoothtimeY, dt), here.z};
  // Limits the smoothed point, not the followed one: with maxpos.x at 10, a result of 12 becomes
  // 10, and the next tick starts from there.
  if (bound) next = {host::clamp(next.x, minpos.x, maxpos.x), host::clamp(next.y, minpos.y, maxpos.y), next.z};
  entity().setPosition(next);
}
