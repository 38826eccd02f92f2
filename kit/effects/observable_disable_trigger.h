#pragma once
// Turns the disabling of its component (or its object's deactivation) into a stream: each disable pushes one
// value, and the object's destruction completes the stream. Nothing is sent before someone has asked for the
// stream.
//
//   auto& trigger = object.AddComponent<ObservableDisableTrigger>();
//   bag += trigger.OnDisableAsObservable().Subscribe([](const engine::Unit&) { ... }, [] { /* destroyed */ });

#include <memory>

#include "engine/core/observable_trigger_base.h"
#include "engine/reactive/subject.h"

class ObservableDisableTrigger : public engine::ObservableTriggerBase {
 public:
  // The stream of disable notifications; made on the first call, then kept.
  engine::Observable<engine::Unit> OnDisableAsObservable();

  void OnDisable() override;

  template <class B>
  static void Reflect(B&) {}

 protected:
  void RaiseOnCompletedOnDestroy() override;

 private:
  std::unique_ptr<engine::Subject<engine::Unit>> onDisable;
};
