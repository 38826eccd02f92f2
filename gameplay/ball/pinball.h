#pragma once
// A ball. It waits frozen where the designer placed it until something activates it; then it
// moves under physics below its maximum speed, and can be pushed, attracted, rolled,
// duplicated, cut or destroyed. It announces copies of itself and its destruction on the bus.

#include "engine/core/component.h"
#include "engine/data/asset_refs.h"
#include "engine/math/math.h"
#include "engine/physics/physics_material.h"
#include "engine/reactive/subscription.h"

namespace engine {
class Rigidbody;
class TypeRegistry;
}  // namespace engine

class Pinball : public engine::Component {
 public:
  static constexpr const char* kTag = "Pinball";

  // Movement
  float maximumSpeed = 100.0f;  // 0 or less: no limit
  // Launch
  bool activateOnStart = false;
  bool initialLaunch = false;
  float launchSeperationFromCenter = 20.0f;  // degrees
  float launchRange = 45.0f;                 // degrees
  float launchSpeed = 10.0f;
  // Destruction
  engine::TemplateRef destructionParticleSystem;
  // Duplication
  engine::TemplateRef duplicationParticleSystem;
  float collisionIgnoreTime = 0.2f;
  float duplicationOffsetToRadiusRatio = 0.2f;  // 0 to 1
  // Cutting
  engine::TemplateRef halfBallTemplate;
  float toCameraSpeed = 10.0f;

  bool CanCollide() const { return collisionTimer <= 0.0f && !IsCarried; }
  bool IsCarried = false;
  float TunnelSpeed = 0.0f;
  float TunnelDistance = 0.0f;
  engine::Vec3 Position() const;
  void SetPosition(const engine::Vec3& position);
  engine::Vec3 Velocity() const;
  void SetVelocity(const engine::Vec3& velocity);
  const engine::Vec3& AngularVelocity() const { return angularVelocity; }
  float Radius() const { return radius; }
  float CollisionTimer() const { return collisionTimer; }
  bool WillEmitOnDestroyedEvent() const { return willEmitOnDestroyedEvent; }

  void ActivateBall();
  void AddVelocity(const engine::Vec3& velocity);
  void AttractTo(const engine::Vec3& position, float attractionForce, float radiusMultiplier);
  // Replaces the ball by two copies of halfBallTemplate split across the plane with this
  // normal, flying toward the camera and along the ball's motion, and destroys the ball.
  // Without halfBallTemplate the ball stays as it is.
  void CutBall(const engine::Vec3& cutPlaneNormal);
  void DestroyBall();
  Pinball* Duplicate();
  void LockPhysics();
  void UnlockPhysics();
  void MoveTo(const engine::Vec3& point, const engine::Vec3& normal, float time);
  void SetPhysicMaterial(const engine::PhysicsMaterial& physicMaterial);
  void WakeUp();
  void CalculateFullRotationDistance();

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("maximumSpeed", &Pinball::maximumSpeed)
        .Field("activateOnStart", &Pinball::activateOnStart)
        .Field("initialLaunch", &Pinball::initialLaunch)
        .Field("launchSeperationFromCenter", &Pinball::launchSeperationFromCenter)
        .Field("launchRange", &Pinball::launchRange)
        .Field("launchSpeed", &Pinball::launchSpeed)
        .Field("destructionParticleSystem", &Pinball::destructionParticleSystem)
        .Field("duplicationParticleSystem", &Pinball::duplicationParticleSystem)
        .Field("collisionIgnoreTime", &Pinball::collisionIgnoreTime)
        .Field("duplicationOffsetToRadiusRatio", &Pinball::duplicationOffsetToRadiusRatio)
        .Field("halfBallTemplate", &Pinball::halfBallTemplate)
        .Field("toCameraSpeed", &Pinball::toCameraSpeed)
        .Operation("ActivateBall", &Pinball::ActivateBall)
        .Operation("DestroyBall", &Pinball::DestroyBall)
        .Operation("Duplicate", &Pinball::DuplicateFromEvent)
        .Operation("LockPhysics", &Pinball::LockPhysics)
        .Operation("UnlockPhysics", &Pinball::UnlockPhysics)
        .Operation("WakeUp", &Pinball::WakeUp);
  }

 protected:
  void SetAngularVelocity(const engine::Vec3& v) { angularVelocity = v; }
  engine::Rigidbody* Body() const { return pinballRigidbody.Get(); }
  void SpawnEffect(const engine::TemplateRef& effect, const engine::Quat& rotation) const;

  bool willEmitOnDestroyedEvent = true;
  engine::SubscriptionBag disposables;
  float collisionTimer = 0.0f;
  float fullRotationDistance = 0.0f;
  float radius = 0.0f;
  engine::Ref<engine::Rigidbody> pinballRigidbody;
  engine::Vec3 angularVelocity{0.0f};

 private:
  void DuplicateFromEvent() { Duplicate(); }
};
