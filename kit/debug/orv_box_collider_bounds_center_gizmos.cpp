/*
 * Marks a collider's centre with a line that stays vertical in the world, since only the centre is
 * transformed.
 */
#include "kit/debug/orv_box_collider_bounds_center_gizmos.h"

#include "engine/core/transform.h"

void OrvBoxColliderBoundsCenterGizmos::OnGizmos() {
  if (!boxCollider) return;
  engine::Gizmos& layer = Layer();
  layer.color = color;
  const engine::Vec3 c = GetTransform().TransformPoint(boxCollider->Center());
  const engine::Vec3 up(0.0f, kHalfLength, 0.0f);
  layer.DrawLine(c - up, c + up);
}
