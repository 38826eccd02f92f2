#pragma once
// Closes the loop of a level: announces OhcLevelEvents.OnEnd after every success and every
// fail, and turns the end screens' next and restart requests into calls of the level load
// service found on its own scene object.

#include "core/services/orv_contracts.h"
#include "engine/core/component.h"
#include "engine/reactive/subscription.h"
#include "level/events/ohc_level_events.h"
#include "level/services/i_ohc_level_load_service.h"

class OhcLevelEndEventsListener : public engine::Component, public virtual IOrvConstructible {
 public:
  // deps[0]: the level load service (or null).
  void Construct(const OrvObjects& deps) override;

  // Before the first frame: Construct with the load service of this object, then subscribe.
  void Start() override;
  void OnDestroy() override;

 protected:
  virtual engine::SubscriptionBag& Disposables() { return disposables_; }
  // Null once the service's object is gone.
  virtual IOhcLevelLoadService* LevelLoadService() const;
  virtual void SetLevelLoadService(IOhcLevelLoadService* service);

  virtual void RegisterEventHandlers();
  virtual void UnRegisterEventHandlers();
  virtual void HandleOnFailLevelEvent(const OhcLevelEvents::OnFail& ev);
  // Advances, saves and starts loading the next level before the publication returns.
  virtual void HandleOnLoadNextLevelEvent(const OhcLevelEvents::OnLoadNext& ev);
  virtual void HandleOnRestartLevelEvent(const OhcLevelEvents::OnRestart& ev);
  virtual void HandleOnSuccessLevelEvent(const OhcLevelEvents::OnSuccess& ev);

 private:
  engine::SubscriptionBag disposables_;
  engine::Ref<IOhcLevelLoadService> levelLoadService_;
};
