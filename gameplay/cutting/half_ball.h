#pragma once
// One half of a cut ball: pure decoration. It takes over the motion of the ball it came from,
// flies off, and after idleDuration seconds either removes itself (Dead) or stays (Zombie).

#include "engine/core/component.h"
#include "engine/data/asset_refs.h"
#include "engine/data/enum.h"
#include "engine/math/math.h"

namespace engine {
class Rigidbody;
}

enum class HalfBallMode { Dead = 0, Zombie = 1 };
ENGINE_ENUM_MEMBERS(HalfBallMode, Dead, Zombie)

class HalfBall : public engine::Component {
 public:
  HalfBallMode mode = HalfBallMode::Dead;
  float idleDuration = 3.0f;  // seconds after creation until the half acts

  // Gives the half the velocity that its own centre of mass has as a point of a body centred
  // at pinballWorldCenterOfMass, moving with pinballVelocity and spinning with
  // pinballAngularVelocity (radians per second).
  void SetVelocityFromPinballVelocities(const engine::Vec3& pinballWorldCenterOfMass,
                                        const engine::Vec3& pinballVelocity,
                                        const engine::Vec3& pinballAngularVelocity);

  float IdleTimer() const { return idleTimer; }
  bool HasActed() const { return acted; }
  engine::Rigidbody* Body() const { return halfBallRigidbody.Get(); }

  void Awake() override;
  void Update() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("mode", &HalfBall::mode).Field("idleDuration", &HalfBall::idleDuration);
  }

 protected:
  float idleTimer = 0.0f;
  bool acted = false;
  engine::Ref<engine::Rigidbody> halfBallRigidbody;
};
