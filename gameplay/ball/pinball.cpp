/*
 * Runs a ball through its life: Awake freezes the body and disables the component, ActivateBall
 * releases both, and FixedUpdate then counts down the collision pause and caps the speed. While
 * physics is locked, MoveTo can roll the ball by its transform, storing a spin that UnlockPhysics
 * gives back to the body. Cutting ends in DestroyBall, and OnDestroy announces the loss on the bus
 * unless the level is decided or the application is quitting. Most methods tolerate a missing body
 * by doing nothing.
 */
#include "gameplay/ball/pinball.h"

#include <cmath>

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/cutting/cut_rotations.h"
#include "gameplay/cutting/half_ball.h"
#include "gameplay/events/game_events.h"
#include "gameplay/events/level_decided.h"
#include "level/events/ohc_level_events.h"

using engine::Vec3;

void Pinball::Awake() {
  // FixedUpdate counts this down, so the pause before CanCollide() can hold starts running only
  // once the ball is enabled.
  collisionTimer = collisionIgnoreTime;
  // Parked: no per-step work until activated.
  SetEnabled(false);
  pinballRigidbody = Owner().GetComponent<engine::Rigidbody>();
  if (auto* body = Body()) {
    body->SetKinematic(false);
    body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
  } else {
    App().GetLog().Error("A ball needs a Rigidbody on its object", this);
  }
  if (auto* sphere = Owner().GetComponent<engine::SphereCollider>()) {
    radius = sphere->Radius();
  } else {
    App().GetLog().Error("A ball needs a SphereCollider on its object", this);
  }
  // Needs the radius read just above; it stays 0 without a sphere collider, and MoveTo then skips
  // the spin.
  CalculateFullRotationDistance();
  if (activateOnStart)
    disposables.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnStart>().Subscribe(
        [this](const OhcLevelEvents::OnStart&) { ActivateBall(); }));
  // Once the level is decided, balls that disappear no longer publish OnBallDestroyed.
  OnLevelDecided(disposables, [this] { willEmitOnDestroyedEvent = false; });
}

void Pinball::CalculateFullRotationDistance() { fullRotationDistance = radius * static_cast<float>(M_PI) * 2.0f; }

void Pinball::ActivateBall() {
  SetEnabled(true);
  auto* body = Body();
  if (!body) return;
  body->SetConstraints(engine::RigidbodyConstraints::None);
  if (initialLaunch) {
    const float r = App().Rng().Range(-launchRange, launchRange);
    // Pushes the angle away from straight up on the side it fell: with the defaults, 10 becomes 30
    // and -10 becomes -30, so launches lean up to 65 degrees either way.
    const float angle = r + engine::Sign(r) * launchSeperationFromCenter;
    const engine::Transform& t = GetTransform();
    const Vec3 direction = engine::AngleAxis(angle, t.Forward()) * t.Up();
    body->SetVelocity(direction * launchSpeed);
  }
}

void Pinball::FixedUpdate() {
  collisionTimer -= static_cast<float>(App().GetTime().fixedDeltaTime);
  auto* body = Body();
  if (!body || maximumSpeed <= 0.0f) return;
  const Vec3 v = body->Velocity();
  const float speed = glm::length(v);
  // Shortens the vector but keeps its direction: (120, 160, 0) has speed 200 and becomes (60, 80,
  // 0) at a maximum of 100.
  if (speed > maximumSpeed) body->SetVelocity(v / speed * maximumSpeed);
}

// Without a body the getters fall back to the transform's position and zero velocity, while the
// setters do nothing.
Vec3 Pinball::Position() const { return Body() ? Body()->Position() : GetTransform().Position(); }
void Pinball::SetPosition(const Vec3& position) {
  if (auto* body = Body()) body->SetPosition(position);
}
Vec3 Pinball::Velocity() const { return Body() ? Body()->Velocity() : Vec3(0.0f); }
void Pinball::SetVelocity(const Vec3& velocity) {
  if (auto* body = Body()) body->SetVelocity(velocity);
}

void Pinball::AddVelocity(const Vec3& velocity) {
  // VelocityChange ignores mass, so heavy and light balls gain the same speed.
  if (auto* body = Body()) body->AddForce(velocity, engine::ForceMode::VelocityChange);
}

void Pinball::AttractTo(const Vec3& position, float attractionForce, float radiusMultiplier) {
  auto* body = Body();
  if (!body) return;
  const Vec3 toTarget = position - GetTransform().Position();
  const float d = glm::length(toTarget);
  if (d <= 0.0f || radiusMultiplier == 0.0f) return;  // already there: no direction to pull in
  // The pull falls with the square of the distance, measured in units of radiusMultiplier: at
  // distance 4 with multiplier 2, scaled is 2 and a quarter of attractionForce remains.
  const float scaled = d / radiusMultiplier;
  body->AddForce(toTarget / d * (attractionForce / (scaled * scaled)), engine::ForceMode::Force);
}

void Pinball::MoveTo(const Vec3& point, const Vec3& normal, float time) {
  engine::Transform& t = GetTransform();
  const Vec3 delta = point - t.Position();
  t.SetPosition(point);
  const float dist = glm::length(delta);
  if (dist <= 0.0f || fullRotationDistance <= 0.0f) return;  // no roll, no spin
  const Vec3 direction = delta / dist;
  const Vec3 axis = glm::cross(normal, direction);
  const float angle = dist / fullRotationDistance * 360.0f;
  // The cross product is zero when the move runs along the normal, which leaves no axis to turn
  // about.
  if (glm::dot(axis, axis) > 0.0f) t.SetRotation(engine::AngleAxis(angle, axis) * t.Rotation());
  if (time > 0.0f) angularVelocity = axis * (angle * engine::kDegToRad / time);
}

void Pinball::LockPhysics() {
  if (auto* body = Body()) body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
}

void Pinball::UnlockPhysics() {
  if (auto* body = Body()) {
    body->SetConstraints(engine::RigidbodyConstraints::None);
    // Hands over the spin last stored by MoveTo, so a rolled ball keeps turning when physics takes
    // over again.
    body->SetAngularVelocity(angularVelocity);
  }
}

void Pinball::WakeUp() {
  if (auto* body = Body()) body->WakeUp();
}

void Pinball::SetPhysicMaterial(const engine::PhysicsMaterial& physicMaterial) {
  if (auto* collider = Owner().GetComponent<engine::SphereCollider>()) collider->SetMaterial(physicMaterial);
}

void Pinball::SpawnEffect(const engine::TemplateRef& effect, const engine::Quat& rotation) const {
  if (const engine::SceneObject* original = effect.Get()) App().Instantiate(*original, Position(), rotation);
}

void Pinball::DestroyBall() {
  // The effect is placed at the ball's position, so it is spawned before the object is destroyed.
  SpawnEffect(destructionParticleSystem, GetTransform().Rotation());
  Owner().Destroy();
}

void Pinball::CutBall(const Vec3& cutPlaneNormal) {
  const engine::SceneObject* half = halfBallTemplate.Get();
  if (!half) return;
  const Vec3 position = Position();
  // Without a camera (or with the camera at the ball) the halves only carry the ball's motion.
  Vec3 toCamera(0.0f);
  if (const engine::Camera* camera = engine::Camera::Main(App())) {
    const Vec3 d = camera->GetTransform().Position() - position;
    // Normalizing a vector of almost no length would give unusable numbers, hence the threshold on
    // its square.
    if (glm::dot(d, d) > 1e-10f) toCamera = glm::normalize(d);
  }
  const cutting::HalfRotations rotations = cutting::HalfBallRotations(cutPlaneNormal);
  for (const engine::Quat& rotation : {rotations.first, rotations.second}) {
    engine::SceneObject& copy = App().Instantiate(*half, position, rotation);
    const Vec3 c = Body() ? Body()->WorldCenterOfMass() : position;
    // Drawn separately for each half, so the two carry between 0.5 and 1.5 times the ball's
    // velocity and drift apart.
    const float k = App().Rng().Range(0.5f, 1.5f);
    if (auto* halfBall = copy.GetComponent<HalfBall>())
      halfBall->SetVelocityFromPinballVelocities(c, toCamera * toCameraSpeed + Velocity() * k, angularVelocity);
    else
      App().GetLog().Warning("The half ball template has no HalfBall", this);
  }
  // Goes through the ordinary destruction, so a cut ball also shows its destruction effect and is
  // announced as lost.
  DestroyBall();
}

Pinball* Pinball::Duplicate() {
  SpawnEffect(duplicationParticleSystem, GetTransform().Rotation());
  const Vec3 offset = [&] {
    // A uniform point inside the unit sphere.
    for (;;) {
      // Draws from the enclosing cube and retries outside the sphere, which keeps the points
      // uniform; about 52% of draws are accepted.
      Vec3 p(App().Rng().Range(-1.0f, 1.0f), App().Rng().Range(-1.0f, 1.0f), App().Rng().Range(-1.0f, 1.0f));
      if (glm::dot(p, p) <= 1.0f) return p;
    }
  }();
  const engine::Quat rotation = destructionParticleSystem ? destructionParticleSystem.Get()->GetTransform().Rotation()
                                                          : engine::kIdentityRotation;
  engine::SceneObject& copy =
      App().Instantiate(Owner(), Position() + offset * (radius * duplicationOffsetToRadiusRatio), rotation);
  copy.SetName(Owner().Name());
  Pinball* ball = copy.GetComponent<Pinball>();
  if (!ball) return nullptr;
  // The copy hears no more of a level that is already decided: it must not announce its end.
  ball->willEmitOnDestroyedEvent = willEmitOnDestroyedEvent;
  // Activation comes first: with initialLaunch it sets the velocity outright, and the original's
  // motion is then added on top.
  ball->ActivateBall();
  ball->AddVelocity(Velocity());
  // The original pauses its collisions again too, not just the copy.
  collisionTimer = collisionIgnoreTime;
  OrvMessageBus::Publish(OnBallCreated());
  return ball;
}

void Pinball::OnDestroy() {
  // The subscribed handlers capture this, so they are released before the ball goes away.
  disposables.Dispose();
  // Quitting the game tears the level down: that is no lost ball, so nothing is announced (a
  // counter would otherwise fail the level on the way out).
  if (willEmitOnDestroyedEvent && !App().IsQuitting()) OrvMessageBus::Publish(OnBallDestroyed());
}
