/*
 * Start looks up the load service, hands it to Construct and then subscribes to four level events
 * on the message bus. Success and failure are answered by publishing OnEnd, and the next and
 * restart requests by calling the service. OnDestroy clears the bag that holds the subscriptions.
 */
#include "level/end/ohc_level_end_events_listener.h"

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"

void OhcLevelEndEventsListener::Construct(const OrvObjects& deps) {
  // Position 0 must match the order in which Start lists the dependencies.
  SetLevelLoadService(OrvDependencyAt<IOhcLevelLoadService>(deps, 0));
}

void OhcLevelEndEventsListener::Start() {
  // The service is looked up just once, so one added to the object later is not picked up.
  Construct(OrvDependencies(Owner().GetComponent<IOhcLevelLoadService>()));
  RegisterEventHandlers();
}

void OhcLevelEndEventsListener::OnDestroy() { UnRegisterEventHandlers(); }

IOhcLevelLoadService* OhcLevelEndEventsListener::LevelLoadService() const { return levelLoadService_.Get(); }

void OhcLevelEndEventsListener::SetLevelLoadService(IOhcLevelLoadService* service) {
  levelLoadService_ = engine::RefToInterface(service);
}

void OhcLevelEndEventsListener::RegisterEventHandlers() {
  auto& bag = Disposables();
  // The handlers capture a raw this, so the subscriptions must be cleared before the listener is
  // gone.
  bag.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnFail>().Subscribe(
      [this](const OhcLevelEvents::OnFail& e) { HandleOnFailLevelEvent(e); }));
  bag.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnLoadNext>().Subscribe(
      [this](const OhcLevelEvents::OnLoadNext& e) { HandleOnLoadNextLevelEvent(e); }));
  bag.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnRestart>().Subscribe(
      [this](const OhcLevelEvents::OnRestart& e) { HandleOnRestartLevelEvent(e); }));
  bag.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnSuccess>().Subscribe(
      [this](const OhcLevelEvents::OnSuccess& e) { HandleOnSuccessLevelEvent(e); }));
}

void OhcLevelEndEventsListener::UnRegisterEventHandlers() { Disposables().Clear(); }

void OhcLevelEndEventsListener::HandleOnFailLevelEvent(const OhcLevelEvents::OnFail&) {
  // A new OnEnd is published, so a ShowViewDelaySeconds set on the fail event is not carried over.
  OrvMessageBus::Publish(OhcLevelEvents::OnEnd());
}

void OhcLevelEndEventsListener::HandleOnSuccessLevelEvent(const OhcLevelEvents::OnSuccess&) {
  OrvMessageBus::Publish(OhcLevelEvents::OnEnd());
}

void OhcLevelEndEventsListener::HandleOnLoadNextLevelEvent(const OhcLevelEvents::OnLoadNext&) {
  // The reference is read again for each request because the service can disappear after Start.
  if (auto* service = LevelLoadService()) {
    service->LoadNextLevel();
    return;
  }
  App().GetLog().Error("No level load service on this object: the request for the next level is ignored", this);
}

void OhcLevelEndEventsListener::HandleOnRestartLevelEvent(const OhcLevelEvents::OnRestart&) {
  if (auto* service = LevelLoadService()) {
    service->RestartLevel();
    return;
  }
  App().GetLog().Error("No level load service on this object: the restart request is ignored", this);
}
