#pragma once
// Listens for level successes and fails on the message bus and reports each to the analytics
// facade, named after the progress record's FakeLevelIndex ("Level-4" while the player is
// shown level 5). It runs where a scene holds it; nothing asks for its instance.

#include "core/services/orv_global_singleton_base.h"
#include "engine/reactive/subscription.h"
#include "level/services/i_ohc_level_info_service.h"
#include "services/analytics/i_ohc_level_analytics_service.h"
#include "services/analytics/i_orv_analytics.h"

class OhcLevelAnalyticsService : public OrvGlobalSingletonBase<IOhcLevelAnalyticsService, OhcLevelAnalyticsService>,
                                 public virtual IOhcLevelAnalyticsService {
 public:
  // Holds the two level-event subscriptions.
  virtual engine::SubscriptionBag& Disposables() { return disposables_; }

  // deps[0]: the analytics facade, deps[1]: the level info service (each may be null).
  // An element of another class is an invalid-cast error, a short array an index error.
  void Construct(const OrvObjects& deps) override;
  // Before the first frame: construct with the analytics facade (made on this access) and
  // the level info service, then subscribe.
  void Start() override;
  virtual void RegisterEventHandlers();
  virtual void UnRegisterEventHandlers();
  // The singleton's destruction step first, then the subscriptions end.
  void OnDestroy() override;

 protected:
  // Each null once its object is gone.
  IOrvAnalytics* Analytics() const { return analytics_.Get(); }
  void SetAnalytics(IOrvAnalytics* analytics) { analytics_ = engine::RefToInterface(analytics); }
  IOhcLevelInfoService* LevelInfoService() const { return levelInfoService_.Get(); }
  void SetLevelInfoService(IOhcLevelInfoService* service) { levelInfoService_ = engine::RefToInterface(service); }

  virtual void HandleOnFail();
  virtual void HandleOnSuccess();

 private:
  // The level number to report, or none (with a warning) when a collaborator is missing.
  std::optional<int> ReportedLevelIndex(const char* outcome);

  engine::SubscriptionBag disposables_;
  engine::Ref<IOrvAnalytics> analytics_;
  engine::Ref<IOhcLevelInfoService> levelInfoService_;
};
