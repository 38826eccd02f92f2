#pragma once
// The base of trigger components: components that turn a lifecycle point of their object into a stream
// (see the kit's ObservableDisableTrigger). When the object is destroyed, the base calls
// RaiseOnCompletedOnDestroy(), where a trigger completes the streams it has handed out, so that their
// subscribers learn that nothing more will come.
//
//   class MyTrigger : public engine::ObservableTriggerBase {
//     void RaiseOnCompletedOnDestroy() override { if (subject_) subject_->OnCompleted(); }
//   };

#include "engine/core/component.h"

namespace engine {

class ObservableTriggerBase : public Component {
 public:
  ObservableTriggerBase() { SetUsesFrameHooks(false); }

  // The destruction hook belongs to the base; a trigger reacts in RaiseOnCompletedOnDestroy().
  void OnDestroy() final { RaiseOnCompletedOnDestroy(); }

 protected:
  virtual void RaiseOnCompletedOnDestroy() = 0;
};

}  // namespace engine
