/*
 * Enters four analytics and ads classes in the given type registry, each under a text equal to its
 * class name.
 */
#include "services/services_types.h"

#include "engine/data/type_registry.h"
#include "services/ads/orv_ad_unit_ids.h"
#include "services/ads/orv_fake_ads_manager.h"
#include "services/analytics/ohc_level_analytics_service.h"
#include "services/analytics/orv_remote_analytics.h"

void RegisterServicesTypes(engine::TypeRegistry& registry) {
  // Files refer to classes by these texts, so renaming one breaks them.
  registry.Register<OrvRemoteAnalytics>("OrvRemoteAnalytics");
  registry.Register<OhcLevelAnalyticsService>("OhcLevelAnalyticsService");
  registry.Register<OrvFakeAdsManager>("OrvFakeAdsManager");
  registry.Register<OrvAdUnitIds>("OrvAdUnitIds");
}
