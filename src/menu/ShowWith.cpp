/*
 * Compares the target's state in the hierarchy with the shown entity's own flag and writes only on
 * a difference; an unset reference skips the step.
 */
#include "menu/ShowWith.h"

#include "host/core/Entity.h"

void ShowWith::describe(host::TypeBuilder<ShowWith>& t) {
  t.field("target", &ShowWith::target, "the entity whose being active is followed")
      .field("shown", &ShowWith::shown, "switched on while the target is active in the hierarchy, off otherwise");
}

void ShowWith::follow() {
  if (!target || !shown) return;
  const bool on = target->activeInHierarchy();
  if (shown->activeSelf() != on) shown->setActive(on);
}

HOST_COMPONENT(ShowWith);
