#pragma once
// A singleton that lives for the whole application: one instance, taken from the loaded
// scenes if placed there, otherwise made on first access, and kept across scene loads.

#include "core/services/orv_singleton_base.h"

template <class TInstance, class TConcrete = TInstance>
class OrvGlobalSingletonBase : public OrvSingletonBase<TInstance, TConcrete> {
  using Base = OrvSingletonBase<TInstance, TConcrete>;

 public:
  // The cell's value; the first access finds or makes the instance, every later one returns
  // the same value (also a null one).
  static TInstance* Instance() {
    return LazyInstance().Get([] { return OrvAsInstance<TInstance>(Base::CreateNewInstance()); });
  }

  // The creation hook: a second copy (one a later scene brings along) destroys itself;
  // the instance is kept across scene loads.
  void Awake() override {
    auto& cell = LazyInstance();
    if (cell.IsEvaluated() && cell.EvaluatedValue() != OrvAsInstance<TInstance>(static_cast<TConcrete*>(this))) {
      this->Owner().Destroy();
      return;
    }
    this->Owner().MarkPersistent();
  }

 protected:
  static OrvLazyCell<TInstance>& LazyInstance() {
    return engine::Application::Current().template State<CellHolder>().cell;
  }

 private:
  struct CellHolder {
    OrvLazyCell<TInstance> cell;
  };
};
