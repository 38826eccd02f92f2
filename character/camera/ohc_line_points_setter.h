#pragma once
// Keeps the LineRenderer on its object drawn as one segment from `startPoint` to `targetPoint`, every frame.
// When the target is missing or destroyed (or the start point is), the line is hidden once (no points) until
// SetTarget gives it a target again.
//
//   {"components": [{"type": "LineRenderer", "width": 0.05},
//                   {"type": "OhcLinePointsSetter", "startPoint": {"ref": "hand"}, "targetPoint": {"ref": "ball"}}]}

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/render/line_renderer.h"

class OhcLinePointsSetter : public engine::Component {
 public:
  void Start() override;
  void Update() override;

  // Shows the line again, now toward `target`.
  void SetTarget(engine::Transform* target);

  engine::Transform* StartPoint() const { return startPoint ? &startPoint->GetTransform() : nullptr; }
  engine::Transform* TargetPoint() const { return targetPoint ? &targetPoint->GetTransform() : nullptr; }
  void SetStartPoint(engine::Transform* start);

  template <class B>
  static void Reflect(B& t) {
    t.Field("startPoint", &OhcLinePointsSetter::startPoint).Field("targetPoint", &OhcLinePointsSetter::targetPoint);
  }

 protected:
  // The line drawer on this object, or null after logging (once) that there is none.
  engine::LineRenderer* Line();

  engine::Ref<engine::SceneObject> startPoint;
  engine::Ref<engine::SceneObject> targetPoint;
  bool isTargetNulled = false;
  engine::Ref<engine::LineRenderer> lineComponent;

 private:
  bool warnedNoLine_ = false;
};
