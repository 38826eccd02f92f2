#pragma once
// The ads manager without a network: shows nothing and reports every ad as loaded and
// completed at once.

#include "services/ads/orv_ads_manager_base.h"

class OrvFakeAdsManager : public OrvAdsManagerBase<IOrvAdsManager, OrvFakeAdsManager> {
 public:
  // Counts as initialised; the base's platform set-up does not run.
  void Initialize() override { SetIsInitialized(true); }
  void HideBannerAd() override {}
  // Each show completes at once with a new result: loaded and completed, not failed (and,
  // for interstitial and rewarded ads, not opened).
  AwaitableTask<std::shared_ptr<OrvBannerAdShowResult>> ShowBannerAdAsync() override;
  AwaitableTask<std::shared_ptr<OrvInterstitialAdShowResult>> ShowInterstitialAdAsync() override;
  AwaitableTask<std::shared_ptr<OrvRewardedAdShowResult>> ShowRewardedAdAsync() override;
};
