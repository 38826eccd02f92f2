/*
 * Spawns balls on a timer and clears away those that have fallen. Timed drops and balls requested
 * by other components both go through MakeBall, so they share the numbering, the colour cycle and
 * the removal. Update drops first and then prunes balls_, whose entries are references that may
 * have gone null.
 */
#include "examples/draw_ramp/ball_dropper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/application.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"

void BallDropper::Start() { nextDrop_ = App().GetTime().time + std::max(firstDelay, 0.0f); }

void BallDropper::Update() {
  const double now = App().GetTime().time;
  // A NaN, infinite or tiny interval becomes 0.05 s, so nextDrop_ always advances by a usable
  // amount.
  const double every = std::isfinite(interval) && interval > 0.05f ? interval : 0.05;
  if (now >= nextDrop_) {
    Drop();
    // Counting from the planned time keeps the rhythm: with an interval of 1.5, a drop planned for
    // 2.0 but made at 2.1 is followed by one at 3.5. After a stall until 10 the next time is 10,
    // so one extra ball comes on the next frame instead of the whole backlog.
    nextDrop_ = std::max(nextDrop_ + every, now);
  }
  std::erase_if(balls_, [&](const engine::Ref<engine::SceneObject>& ref) {
    engine::SceneObject* ball = ref.Get();
    if (!ball || ball->IsDestroyRequested()) return true;
    if (ball->GetTransform().Position().y >= bottom) return false;
    ball->Destroy();
    return true;
  });
}

void BallDropper::Drop() {
  const engine::Vec3 origin = GetTransform().Position();
  // The absolute value keeps the bounds of Range in order when the width is negative.
  const float half = std::isfinite(spawnHalfWidth) ? std::fabs(spawnHalfWidth) : 0.0f;
  MakeBall({origin.x + App().Rng().Range(-half, half), origin.y, 0.0f});
}

engine::SceneObject& BallDropper::MakeBall(const engine::Vec3& position) {
  const float r = std::isfinite(radius) && radius > 0.0f ? radius : 0.25f;
  engine::SceneObject& ball = App().CreateObject("Ball" + std::to_string(++dropped_));
  ball.GetTransform().SetPosition(position);
  auto& body = ball.AddComponent<engine::Rigidbody>();
  body.SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
  body.SetConstraints(engine::RigidbodyConstraints::FreezePositionZ);  // balls stay in the table plane
  auto& collider = ball.AddComponent<engine::SphereCollider>();
  collider.SetRadius(r);
  engine::PhysicsMaterial material;
  material.friction = friction;
  material.bounciness = bounciness;
  collider.SetMaterial(material);
  auto& look = ball.AddComponent<engine::MeshRenderer>();
  look.shape = engine::MeshShape::Sphere;
  look.radius = r;
  // dropped_ was already raised for the name, hence the -1: with three colours, ball 1 takes index
  // 0 and ball 4 takes index 0 again.
  if (!colors.empty()) look.color = colors[static_cast<size_t>(dropped_ - 1) % colors.size()];
  balls_.emplace_back(&ball);
  return ball;
}

std::vector<engine::SceneObject*> BallDropper::Balls() const {
  std::vector<engine::SceneObject*> out;
  for (const auto& ref : balls_)
    if (engine::SceneObject* b = ref.Get(); b && !b->IsDestroyRequested()) out.push_back(b);
  return out;
}
