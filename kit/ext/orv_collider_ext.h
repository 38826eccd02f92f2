#pragma once
// Extensions of colliders: overlap of their world-space boxes, and switching them off.
//
//   if (OrvColliderExt::IsColliding(paddle, ball)) ...
//   if (OrvColliderExt::IsColliding(walls, balls)) ...  // lists of Collider* (any range)
//   OrvColliderExt::DisableCollisions(collider);
//
// IsColliding compares the axis-aligned bounding boxes of the shapes in world space (see
// Collider::GetBounds), not the shapes themselves: boxes that only touch count as colliding.
// Lists are ranges of Collider pointers; null entries are passed over.

#include <concepts>
#include <ranges>

#include "engine/physics/collider.h"

// A list of colliders: a range whose elements convert to const engine::Collider*.
template <class R>
concept OrvColliderList =
    std::ranges::input_range<const R> && std::convertible_to < std::ranges::range_value_t<const R>,
const engine::Collider* > ;

class OrvColliderExt {
 public:
  static bool IsColliding(const engine::Collider& collider, const engine::Collider& other);

  // True as soon as one pair intersects, taking the first list in order, then the second;
  // false for an empty list.
  template <OrvColliderList R>
  static bool IsColliding(const engine::Collider& collider, const R& others) {
    for (const engine::Collider* other : others)
      if (other && IsColliding(collider, *other)) return true;
    return false;
  }
  template <OrvColliderList R>
  static bool IsColliding(const R& colliders, const engine::Collider& other) {
    for (const engine::Collider* collider : colliders)
      if (collider && IsColliding(*collider, other)) return true;
    return false;
  }
  template <OrvColliderList R1, OrvColliderList R2>
  static bool IsColliding(const R1& colliders, const R2& others) {
    for (const engine::Collider* collider : colliders)
      if (collider && IsColliding(*collider, others)) return true;
    return false;
  }

  // Switches the collider off: it leaves the physics world at the next step.
  static void DisableCollisions(engine::Collider& collider);
};
