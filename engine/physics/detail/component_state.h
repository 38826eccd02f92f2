#pragma once
// What the physics world keeps in each rigid body and collider: their places in the world's
// lists, their Bullet objects and what was last given to Bullet. Internal to engine/physics:
// only the world's own files read or write it (the components hold it so that a step finds it
// beside the component, with no further look-up).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/physics_material.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class Rigidbody;

namespace physics_detail {

class World;

// What a collider's shape is built from; the shape is rebuilt when this changes.
struct ShapeDesc {
  int kind = 0;
  float params[4] = {0, 0, 0, 0};
  Vec3 center{0.0f};
  Vec3 scale{1.0f};
  const void* mesh = nullptr;
  uint64_t meshVersion = 0;
  bool operator==(const ShapeDesc&) const = default;
};

// Where a collider stands: outside the world, waiting to join at the next step, part of a
// body's shape, or with a collision object of its own.
enum class Slot : uint8_t { None, Waiting, Part, Standalone };

struct ColliderState {
  World* world = nullptr;  // the world that knows this collider
  uint32_t serial = 0;     // order of first joining; 0 before
  Slot slot = Slot::None;
  bool dirty = false;                       // in the world's list of changed colliders
  bool listening = true;                    // its object (or its body's) has components that may hear reports
  Rigidbody* body = nullptr;                // Part: its body; Standalone: the body it follows, or null (static)
  int part = -1;                            // Part: child index in the body's compound
  size_t index = 0;                         // Standalone: place in the world's list
  std::shared_ptr<btCollisionShape> shape;  // shared with colliders of the same shape and size
  std::unique_ptr<btRigidBody> object;      // Standalone: its own collision object
  ShapeDesc built;
  bool builtTrigger = false;
  PhysicsMaterial builtMaterial;
  // Standalone: the object pose last given to Bullet. Part on a child object: its pose
  // relative to the body's object.
  Vec3 lastPosition{0.0f};
  Quat lastRotation = kIdentityRotation;
};

// A body's settings as given to Bullet.
struct AppliedSettings {
  float mass, drag, angularDrag;
  bool useGravity, isKinematic;
  unsigned constraints;
  int detection;
  Vec3 centerOfMass;
  float step;
  bool operator==(const AppliedSettings&) const = default;
};

struct BodyState {
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<Collider*> parts;  // compound child i is parts[i]
  World* world = nullptr;
  size_t index = 0;  // place in the world's list of bodies
  bool joined = false;
  bool waiting = false;  // in the world's list of bodies to join
  bool settingsDirty = false;
  bool hasChildParts = false;  // some part sits on a child object
  std::optional<AppliedSettings> applied;
  Vec3 kinematicVelocity{0.0f};
  Vec3 kinematicAngularVelocity{0.0f};
  Vec3 pendingForce{0.0f};         // ForceMode::Force, for the next step
  Vec3 pendingAcceleration{0.0f};  // ForceMode::Acceleration, for the next step
  std::optional<Vec3> movePosition;
  std::optional<Quat> moveRotation;
};

}  // namespace physics_detail
}  // namespace engine
