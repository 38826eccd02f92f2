#pragma once
// Keeps its object (a camera) at a fixed world offset from a target, after every frame, once everything
// else has moved. Without smoothing it stands exactly at target + offset; with smoothing it glides there
// with a critically damped spring (smooth time `smoothTime`, no speed limit), settling in about that time
// without passing the target. Without a target (or once it is destroyed) it stays where it is.
//
//   {"type": "OhcSmoothCameraFollow", "target": {"ref": "car"}, "followOffset": [0, 6, -12],
//    "smoothFollow": true, "smoothTime": 0.5}

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"

class OhcSmoothCameraFollow : public engine::Component {
 public:
  virtual bool SmoothFollow() const { return smoothFollow; }
  virtual void SetSmoothFollow(bool value) { smoothFollow = value; }
  virtual float SmoothTime() const { return smoothTime; }
  virtual void SetSmoothTime(float value) { smoothTime = value; }
  // The followed transform; null without a target.
  virtual engine::Transform* Target() const;
  virtual void SetTarget(engine::Transform* value);
  virtual engine::Vec3 FollowOffset() const { return followOffset; }
  virtual void SetFollowOffset(const engine::Vec3& value) { followOffset = value; }

  // The smoothing's running velocity.
  engine::Vec3 Velocity() const { return velocity; }

  void LateUpdate() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("smoothFollow", &OhcSmoothCameraFollow::smoothFollow)
        .Field("smoothTime", &OhcSmoothCameraFollow::smoothTime)
        .Field("followOffset", &OhcSmoothCameraFollow::followOffset)
        .Field("target", &OhcSmoothCameraFollow::target);
  }

 protected:
  bool smoothFollow = false;
  float smoothTime = 0.5f;
  engine::Vec3 followOffset{0.0f};
  engine::Ref<engine::SceneObject> target;
  engine::Vec3 velocity{0.0f};
};
