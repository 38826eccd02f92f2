/*
 * Walks an agent in a straight line over the ground toward its controller's target, which is read
 * anew every frame so that a target changed midway is followed at once. Start must hand over the
 * transform before it asks for the first target. Update moves first and then tests for arrival, so
 * the test sees the new position.
 */
#include "examples/ai/demo_ai_agent.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/transform.h"

void DemoAiAgent::Start() {
  if (!controller) return;
  controller->Initialize(&GetTransform());
  controller->GoToNext();
}

void DemoAiAgent::Update() {
  if (!controller) {
    if (!warned_) App().GetLog().Warning("DemoAiAgent has no target controller", this);
    warned_ = true;
    return;
  }
  engine::Transform& self = GetTransform();
  const engine::Vec3 here = self.Position();
  const engine::Vec3 goal = controller->TargetPosition();
  engine::Vec3 toward(goal.x - here.x, 0.0f, goal.z - here.z);
  const float distance = glm::length(toward);
  const float step = speed * static_cast<float>(App().GetTime().deltaTime);
  // A goal no farther than one step is landed on exactly, which prevents overshooting and, at a
  // speed of 0 or more, dividing by a zero distance.
  engine::Vec3 next = distance > step ? here + toward * (step / distance) : engine::Vec3(goal.x, here.y, goal.z);
  next.x = std::clamp(next.x, -areaHalfSize.x, areaHalfSize.x);
  next.z = std::clamp(next.z, -areaHalfSize.y, areaHalfSize.y);
  if (engine::IsFinite(next)) self.SetPosition(next);
  if (controller->IsReachedToTargetPosition(stoppingDistance)) {
    ++reached_;
    if (nextWhenReached) controller->GoToNext();
  }
}

void DemoAiAgent::LateUpdate() {
  // After the routines: a detour chosen in this frame shows in this frame.
  if (!line || !controller) return;
  const engine::Vec3 here = GetTransform().Position();
  const engine::Vec3 goal = controller->TargetPosition();
  line->SetPositionCount(2);
  line->SetPosition(0, here);
  line->SetPosition(1, engine::Vec3(goal.x, here.y, goal.z));
}
