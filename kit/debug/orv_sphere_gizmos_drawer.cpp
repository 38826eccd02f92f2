/*
 * Draws a debug sphere around the object, wire or solid as set.
 */
#include "kit/debug/orv_sphere_gizmos_drawer.h"

#include "engine/core/transform.h"

void OrvSphereGizmosDrawer::OnGizmos() {
  // Written as a negated comparison so that a NaN radius also draws nothing.
  if (!(Radius() > 0.0f)) return;
  Layer().color = _color;
  _center = GetTransform().Position();
  DrawSphere(_center, Radius());
}

void OrvSphereGizmosDrawer::DrawSphere(engine::Vec3 center, float radius) {
  engine::Gizmos& layer = Layer();
  if (IsWireframe())
    layer.DrawWireSphere(center, radius);
  else
    layer.DrawSphere(center, radius);
}
