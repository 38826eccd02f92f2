/*
 * Copies the two ends' positions into the line's points each frame, and empties the line when
 * either end is gone. The isTargetNulled flag keeps that emptying from repeating every frame;
 * SetTarget clears it.
 */
#include "character/camera/ohc_line_points_setter.h"

#include "engine/core/application.h"
#include "engine/core/transform.h"

engine::LineRenderer* OhcLinePointsSetter::Line() {
  // Looked up again while the reference is empty, so a LineRenderer added later is still found.
  if (!lineComponent) lineComponent = Owner().GetComponent<engine::LineRenderer>();
  if (!lineComponent && !warnedNoLine_) {
    warnedNoLine_ = true;
    App().GetLog().Warning("OhcLinePointsSetter needs a LineRenderer on its object", this);
  }
  return lineComponent.Get();
}

void OhcLinePointsSetter::Start() {
  if (engine::LineRenderer* line = Line()) line->SetPositionCount(2);
}

void OhcLinePointsSetter::Update() {
  engine::LineRenderer* line = Line();
  if (!line) return;
  engine::Transform* target = TargetPoint();
  engine::Transform* start = StartPoint();
  if (target && start) {
    line->SetPosition(0, start->Position());
    line->SetPosition(1, target->Position());
    return;
  }
  if (isTargetNulled) return;
  line->SetPositionCount(0);
  isTargetNulled = true;
}

void OhcLinePointsSetter::SetTarget(engine::Transform* target) {
  // Holds the owning object rather than the raw transform pointer, so TargetPoint() can test the
  // reference before using it.
  targetPoint = target ? engine::Ref<engine::SceneObject>(&target->Owner()) : engine::Ref<engine::SceneObject>();
  isTargetNulled = false;
  engine::LineRenderer* line = Line();
  if (!line) return;
  // Hiding left the count at 0, so both points must exist again before they are set.
  line->SetPositionCount(2);
  engine::Transform* start = StartPoint();
  if (start && target) {  // drawn right away, not from the origin until the next frame
    line->SetPosition(0, start->Position());
    line->SetPosition(1, target->Position());
  }
}

void OhcLinePointsSetter::SetStartPoint(engine::Transform* start) {
  startPoint = start ? engine::Ref<engine::SceneObject>(&start->Owner()) : engine::Ref<engine::SceneObject>();
}
