/*
 * Tests two bounding boxes for overlap and switches colliders off.
 */
#include "kit/ext/orv_collider_ext.h"

bool OrvColliderExt::IsColliding(const engine::Collider& collider, const engine::Collider& other) {
  const engine::Bounds a = collider.GetBounds();
  const engine::Bounds b = other.GetBounds();
  const engine::Vec3 aMin = a.Min(), aMax = a.Max(), bMin = b.Min(), bMax = b.Max();
  // The intervals must meet on x, y and z alike; spans 0 to 1 and 1 to 2 meet, since equality
  // counts.
  return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y && aMin.z <= bMax.z &&
         bMin.z <= aMax.z;
}

void OrvColliderExt::DisableCollisions(engine::Collider& collider) { collider.SetEnabled(false); }
