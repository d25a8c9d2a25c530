#include "host/tilemap/LiveReload.h"

#include "host/core/Game.h"
#include "host/core/Log.h"
#include "host/physics/Collider.h"
#include "host/physics/World2D.h"
#include "host/render/Image.h"
#include "host/render/LayoutRect.h"
#include "host/render/TextLabel.h"

namespace host {

SceneWatcher::SceneWatcher(Game& game) : game_(game) {
  scene_ = game_.activeSceneName();
  seen_ = stamps();
}

SceneWatcher::Stamps SceneWatcher::stamps() const {
  Stamps out;
  auto stamp = [&](const std::filesystem::path& p) {
    std::error_code ec;
    auto t = std::filesystem::last_write_time(p, ec);
    auto size = ec ? 0 : std::filesystem::file_size(p, ec);
    out[p] = {ec ? std::filesystem::file_time_type::min() : t, ec ? 0 : size};
  };
  for (const auto& p : game_.activeScene().inputs) stamp(p);
  std::error_code ec;
  std::filesystem::directory_iterator it(game_.project().assets / "templates", ec), end;
  for (; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") stamp(it->path());
  return out;
}

namespace {

/// True when no solid collider other than the player's own covers its box at `at`.
bool fitsAt(Game& game, Entity& player, Vec3 at) {
  auto* world = game.findSystem<World2D>();
  Collider* own = player.findComponent<Collider>();
  if (!world || !own) return true;
  Vec3 was = player.position();
  player.setPosition(at);
  Bounds b = own->bounds();
  b.expand(-0.1f);  // standing on a floor touches it
  const bool triggers = world->raysHitTriggers;
  world->raysHitTriggers = false;
  bool fits = true;
  for (int i = 0; i <= 2 && fits; ++i)
    for (int j = 0; j <= 2 && fits; ++j) {
      Vec2 p = b.min() + b.size() * Vec2(i * 0.5f, j * 0.5f);
      Collider* hit = world->overlapPoint(p);
      if (hit && &hit->bodyEntity() != &player && &hit->entity() != &player) fits = false;
    }
  world->raysHitTriggers = triggers;
  player.setPosition(was);
  return fits;
}

}  // namespace

bool SceneWatcher::poll(bool now) {
  const auto clock = std::chrono::steady_clock::now();
  if (!now && clock < nextLook_) return false;
  nextLook_ = clock + std::chrono::milliseconds(250);
  if (game_.activeSceneName() != scene_) {  // the game went on to another scene
    scene_ = game_.activeSceneName();
    seen_ = stamps();
    return false;
  }
  Stamps current = stamps();
  if (current == seen_) return false;
  seen_ = current;

  Entity* player = game_.findByTag("Player");
  const bool hadPlayer = player != nullptr;
  const Vec3 stood = hadPlayer ? player->position() : Vec3(0);
  game_.forgetTemplates();
  try {
    game_.loadSceneNow(scene_);
  } catch (const std::exception& e) {
    // Every error the loader can raise, its own or the libraries' (a value of the wrong kind, a
    // file name the system refuses, memory run out), is a refusal: the running scene goes on.
    refusal_ = loadFailureText(e);
    Log::error("live reload: " + refusal_ + " (the running scene goes on)");
    show(refusal_);
    return true;
  }
  seen_ = stamps();  // the new scene may read other files
  refusal_.clear();
  show("");
  Log::info("live reload: '" + scene_ + "' loaded again");
  if (Entity* fresh = game_.findByTag("Player"); fresh && hadPlayer && fitsAt(game_, *fresh, stood))
    fresh->setPosition(stood);
  return true;
}

void SceneWatcher::show(const std::string& message) {
  if (message.empty()) {
    if (band_) band_->setActive(false);
    return;
  }
  if (!band_) {
    // Made in the running scene, after its widgets, so it draws over the HUD; the next scene that
    // loads takes it away.
    Entity& band = game_.createEntity("Live Reload Refusal");
    auto& r = band.addComponent<LayoutRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 0};
    r.offsetMax = {0, 96};
    band.addComponent<Image>().color = Color{0.45f, 0.05f, 0.08f, 0.9f};
    auto& text = band.addComponent<TextLabel>();
    text.fontSize = 14;
    text.color = Color::white();
    band_ = &band;
  }
  // Broken into lines at spaces, so a long path and message fit the band.
  std::string text = "Not reloaded: " + message;
  for (size_t start = 0, cut; text.size() - start > 110; start = cut + 1) {
    cut = text.rfind(' ', start + 110);
    if (cut == std::string::npos || cut <= start) break;
    text[cut] = '\n';
  }
  band_->findComponent<TextLabel>()->text = text;
  band_->setActive(true);
}

}  // namespace host
