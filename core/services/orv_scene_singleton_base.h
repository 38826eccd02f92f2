#pragma once
// A singleton that lives with a scene: after a scene change the next access searches again.

#include <mutex>

#include "core/services/orv_singleton_base.h"

template <class TInstance, class TConcrete = TInstance>
class OrvSceneSingletonBase : public OrvSingletonBase<TInstance, TConcrete> {
  using Base = OrvSingletonBase<TInstance, TConcrete>;

 public:
  static TInstance* Instance() {
    auto& state = engine::Application::Current().template State<SceneState>();
    std::lock_guard lock(state.lock);
    if (TConcrete* live = state.instance.Get()) return OrvAsInstance<TInstance>(live);
    state.instance = engine::Ref<TConcrete>(Base::CreateNewInstance());
    return OrvAsInstance<TInstance>(state.instance.Get());
  }

 private:
  struct SceneState {
    std::mutex lock;
    engine::Ref<TConcrete> instance;
  };
};
