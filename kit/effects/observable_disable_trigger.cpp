/*
 * Creates the subject on first request, so a disable or destruction before any
 * OnDisableAsObservable call finds a null pointer and sends nothing.
 */
#include "kit/effects/observable_disable_trigger.h"

engine::Observable<engine::Unit> ObservableDisableTrigger::OnDisableAsObservable() {
  if (!onDisable) onDisable = std::make_unique<engine::Subject<engine::Unit>>();
  return onDisable->AsObservable();
}

void ObservableDisableTrigger::OnDisable() {
  if (onDisable) onDisable->OnNext(engine::Unit{});
}

void ObservableDisableTrigger::RaiseOnCompletedOnDestroy() {
  if (onDisable) onDisable->OnCompleted();
}
