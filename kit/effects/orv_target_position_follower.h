#pragma once
// Follows a target after every frame: moves toward the target's position plus `offset` with a critically
// damped spring (smooth time 0.3 s, no speed limit, game time), so it never overshoots a target that stands
// still. Without a target it stays where it is. It turns its object only through the two camera presets.
//
//   {"type": "OrvTargetPositionFollower", "target": {"ref": "ball"}, "offset": [0, 2, -10]}
//
// SetCamera and ResetCamera are operations a button's onClick can call.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"

class OrvTargetPositionFollower : public engine::Component {
 public:
  static constexpr float kSmoothTime = 0.3f;

  engine::Vec3 Offset() const { return offset; }
  void SetOffset(engine::Vec3 value) { offset = value; }
  // The followed object's transform; null without a target.
  engine::Transform* Target() const;
  void SetTarget(engine::SceneObject* value) { target = value; }
  engine::Vec3 Velocity() const { return velocity; }

  void LateUpdate() override;

  // offset += (1, 0, -5); local rotation (40, -10, 0) degrees.
  void SetCamera();
  // offset = (0, 9.1, -7.5); local rotation (60, 0, 0) degrees.
  void ResetCamera();

  template <class B>
  static void Reflect(B& t) {
    t.Field("offset", &OrvTargetPositionFollower::offset)
        .Field("target", &OrvTargetPositionFollower::target)
        .Operation("SetCamera", &OrvTargetPositionFollower::SetCamera)
        .Operation("ResetCamera", &OrvTargetPositionFollower::ResetCamera);
  }

 protected:
  engine::Vec3 offset{0.0f};
  engine::Ref<engine::SceneObject> target;
  engine::Vec3 velocity{0.0f};
};
