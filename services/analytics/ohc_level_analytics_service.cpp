/*
 * Turns the level fail and success events of the message bus into calls on the analytics facade.
 * Start sets the dependencies before it subscribes, so the handlers find them in place. Each
 * handler asks ReportedLevelIndex for the level and reports only when it gets one.
 */
#include "services/analytics/ohc_level_analytics_service.h"

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "level/events/ohc_level_events.h"
#include "level/services/ohc_level_info_service.h"
#include "services/analytics/orv_remote_analytics.h"

void OhcLevelAnalyticsService::Construct(const OrvObjects& deps) {
  // The positions must match the order in which Start packs the dependencies: analytics first,
  // level info second.
  IOrvAnalytics* analytics = OrvDependencyAt<IOrvAnalytics>(deps, 0);
  IOhcLevelInfoService* levelInfo = OrvDependencyAt<IOhcLevelInfoService>(deps, 1);
  SetAnalytics(analytics);
  SetLevelInfoService(levelInfo);
}

void OhcLevelAnalyticsService::Start() {
  Construct(OrvDependencies(OrvRemoteAnalytics::Instance(), OhcLevelInfoService::Instance()));
  RegisterEventHandlers();
}

void OhcLevelAnalyticsService::RegisterEventHandlers() {
  // The handlers capture `this`, so the subscriptions must not outlive the service; Disposables
  // holds them until OnDestroy ends them.
  Disposables().Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnFail>().Subscribe(
      [this](const OhcLevelEvents::OnFail&) { HandleOnFail(); }));
  Disposables().Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnSuccess>().Subscribe(
      [this](const OhcLevelEvents::OnSuccess&) { HandleOnSuccess(); }));
}

void OhcLevelAnalyticsService::UnRegisterEventHandlers() { Disposables().Dispose(); }

void OhcLevelAnalyticsService::OnDestroy() {
  OrvGlobalSingletonBase::OnDestroy();
  UnRegisterEventHandlers();
}

void OhcLevelAnalyticsService::HandleOnFail() {
  if (auto level = ReportedLevelIndex("fail")) Analytics()->LevelFail(*level);
}

void OhcLevelAnalyticsService::HandleOnSuccess() {
  if (auto level = ReportedLevelIndex("success")) Analytics()->LevelSuccess(*level);
}

std::optional<int> OhcLevelAnalyticsService::ReportedLevelIndex(const char* outcome) {
  std::string missing;
  // Each check guards the pointer that the next one follows, so their order matters. An outcome
  // that arrives too early is dropped with a warning and is not reported later.
  if (!Analytics()) {
    missing = "it has no analytics facade";
  } else if (!LevelInfoService()) {
    missing = "it has no level info service";
  } else if (!LevelInfoService()->LevelInfo()) {
    missing = "the level progress is not read yet";
  }
  if (!missing.empty()) {
    App().GetLog().Warning(std::string("A level ") + outcome + " is not reported to analytics: " + missing, this);
    return std::nullopt;
  }
  // Read anew for each event, so the report carries the index as it stands when the handler runs.
  return LevelInfoService()->LevelInfo()->FakeLevelIndex;
}
