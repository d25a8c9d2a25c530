/*
 * Polls the manager each frame and, the first time it reports game over, switches off the camera's
 * CameraFollow; held_ then blocks further passes, and nothing here turns following back on.
 */
#include "level/hud/GameOverView.h"

#include "camera/CameraFollow.h"
#include "flow/ManagerGame.h"
#include "host/core/Entity.h"

HOST_COMPONENT(GameOverView);

void GameOverView::describe(host::TypeBuilder<GameOverView>& t) {
  t.field("manager", &GameOverView::manager, "the level manager whose run ends")
      .field("camera", &GameOverView::camera, "the camera that follows the hopper");
}

void GameOverView::frameTick() {
  if (held_ || !manager || !camera || !manager->gameOver()) return;
  held_ = true;
  if (auto* follow = camera->findComponent<CameraFollow>()) follow->setEnabled(false);
}
