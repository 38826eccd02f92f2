#pragma once
// Advances every enabled animator of an application once a frame, in the
// engine-system step after the LateUpdate hooks, on scaled game time. Animators
// add and remove themselves.

#include <vector>

#include "engine/core/application.h"
#include "engine/core/object.h"

namespace engine {

class Animator;

class AnimatorSystem final : public EngineSystem {
 public:
  explicit AnimatorSystem(Application& app);
  ~AnimatorSystem() override;
  AnimatorSystem(const AnimatorSystem&) = delete;
  AnimatorSystem& operator=(const AnimatorSystem&) = delete;

  static AnimatorSystem& Of(Application& app) { return app.State<AnimatorSystem>(); }

  void Add(Animator& animator);
  void Remove(Animator& animator);
  size_t Count() const { return animators_.size(); }

  void AfterLateUpdate(double dt) override;

 private:
  Application* app_;
  std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
