#pragma once
// What a contact report tells a component: the other collider, its rigid body, the contact
// points and the relative velocity.

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
  Vec3 point{0.0f};         // where the surfaces meet (midway between them while they overlap)
  Vec3 normal{0.0f};        // unit; points from the other collider toward this one
  float separation = 0.0f;  // distance between the surfaces; negative while they overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// One contact report as seen from one of the two objects. Reports of contacts that ended carry
// no contact points.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's rigid body; null for a static collider
  // This object's velocity minus the other's (world units per second), as they were before the
  // physics step that produced the report.
  Vec3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;

  Collider& OtherCollider() const { return *collider; }
  Rigidbody* OtherRigidbody() const { return rigidbody; }
  SceneObject& OtherObject() const;
  Transform& OtherTransform() const;

  int ContactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const {
    if (index < 0 || index >= ContactCount())
      throw std::out_of_range("Collision::GetContact(" + std::to_string(index) + "): the report has " +
                              std::to_string(contacts.size()) + " contact points");
    return contacts[static_cast<size_t>(index)];
  }
};

}  // namespace engine
