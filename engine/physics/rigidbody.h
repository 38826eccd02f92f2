#pragma once
// A rigid body: puts its object under physics. The colliders on its object and on child
// objects without a rigid body of their own form its shape.
//
// Dynamic bodies move under gravity, forces and contacts. Kinematic bodies (SetKinematic) are
// moved only by the game, and never by contacts: every physics step the engine turns a
// kinematic body by its angular velocity and moves it by its velocity (or puts it where the
// last MovePosition / MoveRotation asked), and Bullet derives the body's velocity from that
// move, so the body pushes the balls it sweeps through. A kinematic body therefore lands on
// exactly the angle it was driven to, however hard it is hit: a flipper driven with
// SetAngularVelocity swings at exactly that rate, stops when it is set to zero, and
// MoveRotation puts it back exactly. Drive flippers and other moving pieces this way; a
// dynamic body re-driven with SetAngularVelocity loses angle when balls hit it.
//
// Settings take effect at the next physics step; velocity writes take the freeze settings into
// account at once. Moving the object's transform teleports the body at the next step.

#include "engine/core/component.h"
#include "engine/data/data_asset.h"
#include "engine/data/enum.h"
#include "engine/math/math.h"
#include "engine/physics/detail/component_state.h"

namespace engine {

namespace physics_detail {
class ContactTracker;
class World;
}  // namespace physics_detail

enum class ForceMode {
  Force,           // continuous, in newtons: scaled by the step time and the mass
  Acceleration,    // continuous, ignores the mass
  Impulse,         // instant, scaled by the mass
  VelocityChange,  // instant change of velocity, ignores the mass
};

enum class CollisionDetectionMode {
  Discrete,    // contacts found at the body's place after each step
  Continuous,  // also sweeps the body along its motion, so fast bodies do not pass through thin walls
};

// Freeze flags as one mask. Frozen axes are world axes.
enum class RigidbodyConstraints : unsigned {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flags)) == static_cast<unsigned>(flags);
}

}  // namespace engine
ENGINE_ENUM_MEMBERS(engine::ForceMode, Force, Acceleration, Impulse, VelocityChange)
ENGINE_ENUM_MEMBERS(engine::CollisionDetectionMode, Discrete, Continuous)

namespace engine {

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // ---- settings (scene files: the names in Reflect) ----
  float Mass() const { return mass_; }
  void SetMass(float mass);
  // Slows the velocity: v /= (1 + drag * dt) each step.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  // The same for the angular velocity.
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  // A frozen position axis keeps its velocity component at zero; a frozen rotation axis keeps
  // its angular velocity component at zero. Freezing also stops what the body already does.
  RigidbodyConstraints Constraints() const;
  void SetConstraints(RigidbodyConstraints constraints);
  CollisionDetectionMode CollisionDetection() const { return collisionDetectionMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);
  // The point the body turns about, in the object's local space (default: its origin).
  const Vec3& CenterOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(const Vec3& centerOfMass);

  // ---- motion ----
  // World units per second.
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& velocity);
  // Radians per second about world axes.
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(const Vec3& angularVelocity);

  // Continuous modes act during the next physics step; instant modes change the velocity now.
  // Ignored by kinematic bodies.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

  // Where the body is: its object's world position and rotation.
  Vec3 Position() const;
  Quat Rotation() const;
  // Teleports the body (and its object); its velocity is kept.
  void SetPosition(const Vec3& position);
  void SetRotation(const Quat& rotation);
  // Physics-aware moves: the body reaches this place during the next physics step. A kinematic
  // body sweeps there and pushes what is in the way; a dynamic body is put there.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  Vec3 WorldCenterOfMass() const;

  void WakeUp();
  bool IsSleeping() const;
  // Takes part in the physics world now (joined at a physics step and not left since).
  bool InWorld() const { return state_.joined; }

  template <class B>
  static void Reflect(B& t) {
    t.Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("freezePositionX", &Rigidbody::freezePositionX_)
        .Field("freezePositionY", &Rigidbody::freezePositionY_)
        .Field("freezePositionZ", &Rigidbody::freezePositionZ_)
        .Field("freezeRotationX", &Rigidbody::freezeRotationX_)
        .Field("freezeRotationY", &Rigidbody::freezeRotationY_)
        .Field("freezeRotationZ", &Rigidbody::freezeRotationZ_)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode_)
        .Field("centerOfMass", &Rigidbody::centerOfMass_)
        .Operation("WakeUp", &Rigidbody::WakeUp);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::World;
  friend class physics_detail::ContactTracker;

  void SettingsChanged();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezePositionX_ = false;
  bool freezePositionY_ = false;
  bool freezePositionZ_ = false;
  bool freezeRotationX_ = false;
  bool freezeRotationY_ = false;
  bool freezeRotationZ_ = false;
  CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
  Vec3 centerOfMass_{0.0f};

  // Kept by the physics world; the per-step state lives in the world's list of bodies.
  mutable physics_detail::BodyState state_;
};

}  // namespace engine
