/*
 * Builds small physics scenes in code and drives a mover through them. Obstacles are entities
 * whose colliders are refreshed once their shape is set, and a mover is sized, masked and run
 * through one zero-length frame before it is handed out. A test then either calls Move itself or
 * sets a walker's velocity and input and steps the game, reading the outcome from collisions and
 * feetOf.
 */
#include "MoverWorld.h"

#include <cmath>

#include "host/core/Registry.h"
#include "host/physics/BoxCollider.h"

HOST_COMPONENT_NAMED(movetest::TestWalker, "TestWalker");

namespace movetest {

// Contacts are read after Move, so landing zeroes the fall within the same tick. At rest, gravity
// still requests 50 / 60 / 60 = 0.014 downwards, so each tick meets the floor again.
void TestWalker::physicsTick() {
  const float dt = time().deltaTime;
  velocity.y += gravity * dt;
  Controller2D& c = requireComponent<Controller2D>();
  c.Move(velocity * dt, input, false);
  if (c.collisions.above || c.collisions.below) velocity.y = 0;
  ++moves;
  history.push_back(c.collisions);
}

MoverWorld::MoverWorld(host::Project project)
    : game(std::move(project)), physics(game.addSystem(std::make_unique<host::World2D>())) {}

host::Entity& MoverWorld::box(host::Vec2 center, host::Vec2 size, float degrees, int layer) {
  host::Entity& e = game.createEntity("Box");
  e.setLayer(layer);
  e.setPosition({center, 0});
  if (degrees != 0) e.setEulerAngles({0, 0, degrees});
  e.addComponent<host::BoxCollider>().size = size;
  e.findComponent<host::BoxCollider>()->refresh();
  return e;
}

host::Entity& MoverWorld::oneWay(float centerX, float top, float width, float thickness) {
  host::Entity& e = box({centerX, top - thickness / 2}, {width, thickness}, 0, kThrough);
  e.setName("One-Way");
  e.setTag("Through");
  return e;
}

host::Entity& MoverWorld::wedge(float footX, float floorY, float degrees, float height, bool towardsLeft) {
  host::Entity& e = game.createEntity("Wedge");
  e.setLayer(kGround);
  e.setPosition({footX, floorY, 0});
  // At 30 degrees and height 1 the run is 1.73. The angle must lie strictly between 0 and 90.
  const float run = height / std::tan(degrees * host::kDeg2Rad) * (towardsLeft ? -1.0f : 1.0f);
  auto& poly = e.addComponent<host::PolygonCollider>();
  poly.points = {{0, 0}, {run, 0}, {run, height}};
  poly.refresh();
  return e;
}

Controller2D& MoverWorld::mover(host::Vec2 feet, host::Vec2 size) {
  host::Entity& e = game.createEntity("Mover");
  e.setLayer(kPlayer);
  e.setPosition({feet.x, feet.y + size.y / 2, 0});
  auto& c = e.addComponent<Controller2D>();
  c.coll->size = size;
  c.coll->refresh();
  c.collisionMask = host::LayerMask{(1u << kGround) | (1u << kThrough)};
  // Comes after the resize, so that the spacings fit the final box.
  game.frame(0);  // on-start: ray counts and spacings, facing +x
  return c;
}

TestWalker& MoverWorld::walker(host::Vec2 feet, host::Vec2 size) {
  Controller2D& c = mover(feet, size);
  return c.entity().addComponent<TestWalker>();
}

void MoverWorld::run(int frames) { game.runFrames(frames, kStep); }

host::Vec2 feetOf(const Controller2D& c) {
  const host::Bounds b = c.coll->bounds();
  return {b.center.x, b.min().y};
}

}  // namespace movetest
