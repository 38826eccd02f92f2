#pragma once
// A target controller that heads for a target point picked at random among the active OrvAITargetPoints of
// the scene (taken when it is initialised). The same point may come twice in a row; points destroyed since
// are passed over. Without any point GoToNext gives null and keeps the previous target.
//
//   {"type": "OrvRandomAITargetController"}
//   controller.Initialize(&agent.GetTransform());
//   if (controller.IsReachedToTargetPosition(0.5f)) controller.GoToNext();

#include <vector>

#include "kit/ai/orv_ai_target_controller_base.h"
#include "kit/ai/orv_ai_target_point.h"

class OrvRandomAITargetController : public OrvAITargetControllerBase {
 public:
  OrvRandomAITargetController() { SetUsesFrameHooks(false); }

  void Initialize(engine::Transform* owner) override;
  engine::Transform* GoToLast() override;
  engine::Transform* GoToNext() override;

  const std::vector<engine::Ref<OrvAITargetPoint>>& RandomTargets() const { return randomTargets; }

  template <class B>
  static void Reflect(B& t) {
    t.template Base<OrvAITargetControllerBase>();
  }

 protected:
  // The transform of the next target point, or null when there is none.
  virtual engine::Transform* WhenSetNewRandomTarget();

  void SetRandomTargets(std::vector<engine::Ref<OrvAITargetPoint>> targets) { randomTargets = std::move(targets); }
  // Every active target point of the scene, as a new list.
  std::vector<engine::Ref<OrvAITargetPoint>> FindTargetPoints() const;
  // Drops the points destroyed since the list was made.
  void ForgetDestroyedTargets();

  std::vector<engine::Ref<OrvAITargetPoint>> randomTargets;
};
