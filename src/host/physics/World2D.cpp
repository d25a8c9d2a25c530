// The 2D world: settings, the physics step (transforms set by code pushed in lazily before any
// query or step, poses of moving bodies written back after it) and the debug outlines. Its
// other parts are in the files World2DImpl.h lists.

#include "host/core/Project.h"
#include "host/core/Registry.h"
#include "host/physics/World2DImpl.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <box2d/b2_timer.h>

// Box2D times every part of each step for its profile (two clock reads a part, a dozen parts a
// step) and has no switch to leave that out. Nothing here reads the profile, so the game's own
// timer stands in for Box2D's: it reads no clock, and the profile's times read 0. The shared
// Box2D library calls its timer through the dynamic linker, which takes the program's own.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif

namespace host {

using namespace world2d;

World2D::World2D() : impl_(std::make_unique<Impl>()) {}

World2D::World2D(const Project& project) : World2D() {
  const PhysicsSettings s = readProjectSection<PhysicsSettings>(project, "physics");
  // A number too large for a float reads as infinite: the world cannot step with that.
  if (!finite(s.gravity))
    throw LoadError((project.assets / "project.json").string() + ": physics.gravity: expected finite numbers");
  gravity = s.gravity;
  raysStartInColliders = s.raysStartInColliders;
  raysHitTriggers = s.raysHitTriggers;
  velocityIterations = s.velocityIterations;
  positionIterations = s.positionIterations;
}

// The game destroys its components before its services, without on-disable: nothing here
// may touch them.
World2D::~World2D() = default;

b2World& World2D::world() { return impl_->world; }
int World2D::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

const std::string& RayHit::tag() const {
  static const std::string none;
  return collider ? collider->entity().tag() : none;
}

// --- transforms --------------------------------------------------------------------------

void World2D::transformChanged(Entity& e) {
  Impl& m = *impl_;
  if (m.writer && &e == &m.writer->entity()) return;  // the body writing its own pose back
  auto it = m.tracked.find(&e);
  if (it == m.tracked.end() || it->second.dirty) return;
  if (m.writer) {
    // A body writing its pose back moves its own colliders with it: nothing to push.
    bool own = !it->second.body || it->second.body == m.writer;
    for (Collider* c : it->second.colliders) own = own && c->body_ == m.writer;
    if (own) return;
  }
  it->second.dirty = true;
  m.pending.push_back(&e);
}

void World2D::flush() {
  Impl& m = *impl_;
  if (m.pending.empty()) return;
  // The lists are the world's own, kept from flush to flush (nothing here flushes again).
  std::vector<Entity*>& work = m.flushWork;
  work.clear();
  work.swap(m.pending);
  // Bodies first, so colliders compare against the bodies' new poses.
  std::vector<Impl::EntityRec*>& recs = m.flushRecs;
  recs.clear();
  for (Entity* e : work) {
    auto it = m.tracked.find(e);
    if (it == m.tracked.end() || !it->second.dirty) continue;
    it->second.dirty = false;
    recs.push_back(&it->second);
    Body2D* b = it->second.body;
    if (!b || !b->b2_) continue;
    b2Vec2 p;
    float angle;
    poseOf(affineOf(b->entity()), p, angle);
    if (!finite({p.x, p.y}) || !std::isfinite(angle)) continue;
    const b2Transform& xf = b->b2_->GetTransform();
    if (xf.p == p && std::abs(wrapAngle(b->b2_->GetAngle() - angle)) < 1e-7f) continue;
    b->b2_->SetTransform(p, angle);
    b->syncedPos_ = {p.x, p.y};
    b->syncedAngle_ = angle;
    b->frozenPos_ = {p.x, p.y};
    if (b->b2_->GetType() == b2_kinematicBody)
      b->movedByCode_ = true;
    else
      b->b2_->SetAwake(true);
    // Its colliders on child entities keep their placement; a scale change needs new shapes.
    for (Collider* c : b->attached_) {
      auto ct = m.tracked.find(&c->entity());
      if (ct != m.tracked.end() && &ct->second != &it->second && !ct->second.dirty) {
        ct->second.dirty = true;  // revisited below through its own record
        recs.push_back(&ct->second);
      }
    }
  }
  for (Impl::EntityRec* rec : recs) {
    rec->dirty = false;
    std::vector<Collider*>& cs = m.flushColliders;
    cs.assign(rec->colliders.begin(), rec->colliders.end());
    for (Collider* c : cs) {
      if (c->physics_ != this) continue;
      Body2D* want = nearestBody(*c);
      if (want != c->body_ || c->dirty_) {
        attach(*c, want);
        continue;
      }
      Affine2 a = affineOf(c->entity());
      if (c->staticHost_ >= 0) {
        // On a shared static body the shapes sit in world space: any move means new shapes,
        // on a body of the collider's own from now on, which later moves just carry.
        if (sameKey(shapeKeyOf(a, m.staticHosts[c->staticHost_].body->GetTransform()), c->shapeKey_)) continue;
        c->movedAlone_ = true;
        attach(*c, want);
        continue;
      }
      b2Body* target = c->ownBody_ ? c->ownBody_ : c->body_->b2_;
      if (c->ownBody_) {
        b2Vec2 p;
        float angle;
        poseOf(a, p, angle);
        if (finite({p.x, p.y}) && std::isfinite(angle)) c->ownBody_->SetTransform(p, angle);
      }
      glm::mat3 key = shapeKeyOf(a, target->GetTransform());
      if (sameKey(key, c->shapeKey_)) continue;
      // A new placement; the shape itself may still be the same (a symmetric one mirrored).
      std::vector<Vec2> before, after;
      const float r0 = bodyOutline(*c, c->shapeKey_, before), r1 = bodyOutline(*c, key, after);
      if (std::abs(r0 - r1) <= 1e-6f && sameOutline(before, after))
        c->shapeKey_ = key;
      else
        attach(*c, want);
    }
  }
}

// --- the step ----------------------------------------------------------------------------

void World2D::syncBodies(float step) {
  for (Body2D* b : impl_->bodies) {
    b2Body* body = b->b2_;
    if (b->bodyType != b->appliedType_) {
      body->SetType(b2TypeOf(b->bodyType));
      b->appliedType_ = b->bodyType;
      b->appliedMass_ = -1;
      b->movedByCode_ = false;
      body->SetAwake(true);
    }
    if (b->freezeRotation != b->appliedFreezeRot_ || b->mass != b->appliedMass_) {
      b->appliedFreezeRot_ = b->freezeRotation;
      b->appliedMass_ = b->mass;
      body->SetFixedRotation(b->freezeRotation);
      applyMass(*b, body);
      body->SetAwake(true);
    }
    if (b->gravityScale != b->appliedGravity_) {
      b->appliedGravity_ = b->gravityScale;
      body->SetGravityScale(std::isfinite(b->gravityScale) ? b->gravityScale : 1.0f);
      body->SetAwake(true);
    }
    if (b->freezeX != b->appliedFreezeX_ || b->freezeY != b->appliedFreezeY_) {
      b->appliedFreezeX_ = b->freezeX;
      b->appliedFreezeY_ = b->freezeY;
      b->frozenPos_ = {body->GetPosition().x, body->GetPosition().y};
      body->SetAwake(true);
    }
    if (b->freezeX || b->freezeY) {
      b2Vec2 v = body->GetLinearVelocity();
      if (b->freezeX) v.x = 0;
      if (b->freezeY) v.y = 0;
      body->SetLinearVelocity(v);
    }
    if (body->GetType() == b2_kinematicBody && b->movedByCode_) {
      // Sweep the code's move through the step, so the body pushes and carries what it meets.
      b2Vec2 target = body->GetPosition();
      float targetAngle = body->GetAngle();
      b2Vec2 start(b->stepStartPos_.x, b->stepStartPos_.y);
      b2Vec2 d = target - start;
      if (d.Length() > kTeleportDistance) {
        b->movedByCode_ = false;
        continue;
      }
      b->codeVelocity_ = {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
      b->codeAngular_ = body->GetAngularVelocity();
      body->SetTransform(start, b->stepStartAngle_);
      body->SetLinearVelocity(body->GetLinearVelocity() + (1.0f / step) * d);
      // Small turns are swept too (rotating platforms carry what stands on them); a big one
      // is a jump.
      const float turn = wrapAngle(targetAngle - b->stepStartAngle_);
      if (std::abs(turn) <= kSweptTurn) {
        body->SetAngularVelocity(body->GetAngularVelocity() + turn / step);
      } else {
        body->SetTransform(start, targetAngle);
        b->stepStartAngle_ = targetAngle;
      }
      b->syncedPos_ = {target.x, target.y};  // where the step will leave it
      b->syncedAngle_ = targetAngle;
    }
  }
}

void World2D::writeBack(float step) {
  Impl& m = *impl_;
  for (size_t i = 0; i < m.bodies.size(); ++i) {
    Body2D* b = m.bodies[i];
    b2Body* body = b->b2_;
    if (!body) continue;
    if (body->GetType() == b2_kinematicBody && b->movedByCode_) {
      b->movedByCode_ = false;
      b2Vec2 codeVel(b->codeVelocity_.x, b->codeVelocity_.y);
      float codeAngular = b->codeAngular_;
      body->SetLinearVelocity(codeVel);
      body->SetAngularVelocity(codeAngular);
      // Land exactly where the code put it (plus what its own velocity adds).
      b2Vec2 exact(b->syncedPos_.x + codeVel.x * step, b->syncedPos_.y + codeVel.y * step);
      body->SetTransform(exact, b->syncedAngle_ + codeAngular * step);
    }
    if ((b->freezeX || b->freezeY) && body->GetType() != b2_staticBody) {
      b2Vec2 p = body->GetPosition();
      if (b->freezeX) p.x = b->frozenPos_.x;
      if (b->freezeY) p.y = b->frozenPos_.y;
      if (!(p == body->GetPosition())) body->SetTransform(p, body->GetAngle());
      b2Vec2 v = body->GetLinearVelocity();
      if (b->freezeX) v.x = 0;
      if (b->freezeY) v.y = 0;
      body->SetLinearVelocity(v);
    }
    b2Vec2 p = body->GetPosition();
    float angle = body->GetAngle();
    b->stepStartPos_ = {p.x, p.y};
    b->stepStartAngle_ = angle;
    if (body->GetType() == b2_staticBody) continue;
    if (Vec2(p.x, p.y) == b->syncedPos_ && angle == b->syncedAngle_) continue;
    Entity& e = b->entity();
    m.writer = b;
    Vec3 old = e.position();
    e.setPosition(Vec3(p.x, p.y, old.z));
    const float turn = wrapAngle(angle - b->syncedAngle_);
    if (turn != 0) e.setRotation(quatAngleAxis(turn * kRad2Deg, Vec3(0, 0, 1)) * e.rotation());
    m.writer = nullptr;
    b->syncedPos_ = {p.x, p.y};
    b->syncedAngle_ = angle;
  }
}

void World2D::physicsStep(Game& game, float step) {
  Impl& m = *impl_;
  flush();
  syncBodies(step);
  syncJoints();
  if (finite(gravity)) m.world.SetGravity({gravity.x, gravity.y});
  m.world.Step(step, velocityIterations, positionIterations);
  writeBack(step);
  flush();  // anything that moved with the written-back bodies
  updatePairs(game);
}

// --- debug drawing -----------------------------------------------------------------------

void World2D::endGui(Game&) {
  if (!DebugDraw::enabled()) return;
  std::vector<Vec2> outline;
  for (Collider* c : impl_->colliders) {
    Color col = c->isTrigger ? Color::yellow() : (movesByPhysics(*c) ? Color{0.3f, 0.6f, 1, 1} : Color::green());
    for (b2Fixture* f : c->fixtures_) {
      const b2Transform& xf = f->GetBody()->GetTransform();
      outline.clear();
      if (f->GetType() == b2Shape::e_polygon) {
        auto* s = static_cast<b2PolygonShape*>(f->GetShape());
        for (int i = 0; i < s->m_count; ++i) {
          b2Vec2 w = b2Mul(xf, s->m_vertices[i]);
          outline.push_back({w.x, w.y});
        }
      } else if (f->GetType() == b2Shape::e_circle) {
        auto* s = static_cast<b2CircleShape*>(f->GetShape());
        b2Vec2 ctr = b2Mul(xf, s->m_p);
        for (int i = 0; i < 16; ++i) {
          float a = 2 * kPi * float(i) / 16;
          outline.push_back({ctr.x + s->m_radius * std::cos(a), ctr.y + s->m_radius * std::sin(a)});
        }
      }
      for (size_t i = 0; i < outline.size(); ++i)
        DebugDraw::line(Vec3(outline[i], 0), Vec3(outline[(i + 1) % outline.size()], 0), col);
    }
  }
}

}  // namespace host
