#pragma once
// The runner demo's camera: after every frame it stands behind and above its target (the offset turned with
// the target's heading) and looks at the target plus `lookOffset` (turned the same way). The heading it
// turns by eases toward the target's with a critically damped spring over `smoothTime` seconds, so that a
// turning runner swings the view round smoothly instead of spinning it.
//
//   {"type": "RunnerFollowCamera", "target": {"ref": "runner"}, "offset": [0, 4, -7], "smoothTime": 0.25}

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"

class RunnerFollowCamera : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;
  engine::Vec3 offset{0.0f, 4.0f, -7.0f};
  engine::Vec3 lookOffset{0.0f, 1.0f, 0.0f};
  float smoothTime = 0.25f;

  void Start() override;
  void LateUpdate() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("target", &RunnerFollowCamera::target)
        .Field("offset", &RunnerFollowCamera::offset)
        .Field("lookOffset", &RunnerFollowCamera::lookOffset)
        .Field("smoothTime", &RunnerFollowCamera::smoothTime);
  }

 private:
  void Place(const engine::Transform& followed);

  float yaw_ = 0.0f;  // degrees
  float yawVelocity_ = 0.0f;
};
