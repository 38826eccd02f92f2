#pragma once
// The base of the kit's target controllers: a behaviour component on (or for) one agent, its owner.
// It keeps the target and the point to head for; derived classes choose the target (GoToNext, GoToLast).
//
// A controller used before it has what it needs gives the neutral answer and says so once in the log:
// without an owner IsReachedToTargetPosition is false, without a target GoToLast gives null and keeps
// TargetPosition.
//
// Owner() here is the agent's transform; the controller's own scene object is Component::Owner(), reached
// through engine::Component (or GetTransform()).

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "kit/ai/i_orv_ai_target_controller.h"

class OrvAITargetControllerBase : public engine::Component, public IOrvAITargetController {
 public:
  engine::Transform* Owner() const override;
  engine::Transform* Target() const override;
  engine::Vec3 TargetPosition() const override { return targetPosition_; }

  void Initialize(engine::Transform* owner) override;
  engine::Transform* GoToLast() override = 0;
  engine::Transform* GoToNext() override = 0;
  bool IsReachedToTargetPosition(float stoppingDistance) override;
  void GoToPosition(const engine::Vec3& position) override;

  // Distance between two points on the ground plane (x and z; height is ignored).
  static float HorizontalDistance(const engine::Vec3& a, const engine::Vec3& b);

  template <class B>
  static void Reflect(B&) {}

 protected:
  void SetOwner(engine::Transform* owner);
  void SetTarget(engine::Transform* target);
  void SetTargetPosition(const engine::Vec3& position) { targetPosition_ = position; }

  // The owner's transform, or null after logging (once until an owner is given) that there is none.
  engine::Transform* OwnerOrWarn();
  // The target's transform, or null after logging (once until a target is set) that there is none.
  engine::Transform* TargetOrWarn(const char* what);

 private:
  engine::Ref<engine::SceneObject> owner_;
  engine::Ref<engine::SceneObject> target_;
  engine::Vec3 targetPosition_{0.0f};
  bool warnedNoOwner_ = false;
  bool warnedNoTarget_ = false;
};
