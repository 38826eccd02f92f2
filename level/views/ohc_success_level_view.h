#pragma once
// The success screen: on OhcLevelEvents.OnSuccess it plays the level's celebration (the first
// active OrvEffectsPlayer of the loaded scenes, at the event's position when it carries one)
// and shows after the delay. Next publishes OnLoadNext, restart OnRestart.

#include "level/events/ohc_level_events.h"
#include "level/views/ohc_end_level_view_base.h"

class OhcSuccessLevelView : public OhcEndLevelViewBase {
 public:
  template <class B>
  static void Reflect(B& t) {
    t.template Base<OhcEndLevelViewBase>();
  }

 protected:
  virtual void HandleOnSuccessLevelEvent(const OhcLevelEvents::OnSuccess& ev);
  void RegisterEventHandlers() override;
  void HandleOnNextButtonClick() override;
  void HandleOnRestartButtonClick() override;
};
