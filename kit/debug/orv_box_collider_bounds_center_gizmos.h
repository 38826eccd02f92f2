#pragma once
// Draws the vertical through a box collider's centre: a line 1000 units up and 1000 down from
// the centre, the centre taken in the collider's local coordinates and carried to the world
// through this drawer's own transform. No collider: nothing.
//
//   {"id": "gate", "components": [
//     {"type": "BoxCollider", "isTrigger": true, "size": [2, 0.5, 2]},
//     {"type": "OrvBoxColliderBoundsCenterGizmos", "boxCollider": {"ref": "gate", "component": "BoxCollider"}}]}

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/physics/collider.h"
#include "kit/debug/orv_gizmos_drawer_base.h"

class OrvBoxColliderBoundsCenterGizmos : public OrvGizmosDrawerBase {
 public:
  static constexpr float kHalfLength = 1000.0f;

  engine::Color color{1.0f, 0.0f, 0.0f, 1.0f};
  engine::Ref<engine::BoxCollider> boxCollider;

  void OnGizmos() override;

  template <class B>
  static void Reflect(B& t) {
    t.template Base<OrvGizmosDrawerBase>()
        .Field("color", &OrvBoxColliderBoundsCenterGizmos::color)
        .Field("boxCollider", &OrvBoxColliderBoundsCenterGizmos::boxCollider);
  }
};
