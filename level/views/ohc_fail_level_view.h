#pragma once
// The fail screen: shows a while after OhcLevelEvents.OnFail. Restart publishes OnRestart;
// next publishes OnLoadNext, which skips the failed level (it counts as passed).

#include "level/events/ohc_level_events.h"
#include "level/views/ohc_end_level_view_base.h"

class OhcFailLevelView : public OhcEndLevelViewBase {
 public:
  template <class B>
  static void Reflect(B& t) {
    t.template Base<OhcEndLevelViewBase>();
  }

 protected:
  virtual void HandleOnFailLevelEvent(const OhcLevelEvents::OnFail& ev);
  void RegisterEventHandlers() override;
  void HandleOnNextButtonClick() override;
  void HandleOnRestartButtonClick() override;
};
