#pragma once
// The start screen: fades in when a level has loaded and, once the player starts, fades out
// and publishes OhcLevelEvents.OnStart. With auto-skip on it starts the level before its first
// frame and never shows.

#include "engine/reactive/subscription.h"
#include "level/events/ohc_level_events.h"
#include "level/views/ohc_base_view.h"

class OhcStartLevelViewBase : public OhcBaseView {
 public:
  // Does nothing with auto-skip on.
  void Show() override;

  // Before the first frame: subscribe, then start at once with auto-skip on.
  void Start() override;
  void OnDestroy() override;

  template <class B>
  static void Reflect(B& t) {
    t.template Base<OhcBaseView>().Field("isAutoSkipEnabled", &OhcStartLevelViewBase::isAutoSkipEnabled);
  }

 protected:
  virtual bool IsAutoSkipEnabled() const { return isAutoSkipEnabled; }
  virtual engine::SubscriptionBag& Disposables() { return disposables_; }
  // Hides the screen, then publishes OnStart.
  virtual void StartLevel();
  virtual void RegisterEventHandlers();
  virtual void UnRegisterEventHandlers();
  virtual void HandleOnLoadLevelEvent(const OhcLevelEvents::OnLoad& ev);

  bool isAutoSkipEnabled = false;

 private:
  engine::SubscriptionBag disposables_;
};
