/*
 * Keeps the list of animators to advance and steps a snapshot of it on each AfterLateUpdate, every
 * animator under the application's Guard. The system registers itself when constructed and
 * unregisters when destroyed, so the application must outlive it.
 */
#include "engine/anim/animator_system.h"

#include <algorithm>

#include "engine/anim/animator.h"

namespace engine {

AnimatorSystem::AnimatorSystem(Application& app) : app_(&app) { app.AddSystem(*this, SystemOrder::Animators); }

AnimatorSystem::~AnimatorSystem() { app_->RemoveSystem(*this); }

void AnimatorSystem::Add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
    animators_.push_back(Ref<Animator>(&animator));
}

void AnimatorSystem::Remove(Animator& animator) {
  std::erase_if(animators_, [&](const Ref<Animator>& a) { return !a || a.Get() == &animator; });
}

void AnimatorSystem::AfterLateUpdate(double dt) {
  // An event may enable or disable animators; those added now advance from the
  // next frame.
  const std::vector<Ref<Animator>> animators = animators_;
  for (const auto& ref : animators) {
    Animator* a = ref.Get();
    // Checked per entry, because an earlier animator's event may have destroyed or disabled this
    // one.
    if (!a || !a->IsActiveAndEnabled()) continue;
    app_->Guard(a, [&] { a->Advance(static_cast<float>(dt)); });
  }
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace engine
