#pragma once
// The ads facade: the single entry point for banner, interstitial and rewarded ads.

#include <memory>
#include <string>

#include "core/services/orv_contracts.h"
#include "services/ads/awaitable_task.h"
#include "services/ads/orv_ad_show_results.h"
#include "services/ads/orv_ad_unit_ids.h"

class IOrvAdsManager : public virtual IOrvInitializable {
 public:
  // Whether the running platform has a real ad network behind this manager.
  virtual bool IsSupportedPlatform() const = 0;
  // Whether the test ad-unit-id asset is to be used.
  virtual bool IsTestAdsEnabled() const = 0;
  // The ad-unit ids in use, loaded on first read; null when there are none.
  virtual OrvAdUnitIds* AdUnitIds() = 0;
  virtual void SetAdUnitIds(OrvAdUnitIds* adUnitIds) = 0;
  // The packaged-resource folder of the ad-unit-id assets.
  virtual const std::string& AdUnitIdsDirectory() const = 0;
  virtual void SetAdUnitIdsDirectory(std::string directory) = 0;
  virtual void HideBannerAd() = 0;
  virtual AwaitableTask<std::shared_ptr<OrvBannerAdShowResult>> ShowBannerAdAsync() = 0;
  virtual AwaitableTask<std::shared_ptr<OrvInterstitialAdShowResult>> ShowInterstitialAdAsync() = 0;
  virtual AwaitableTask<std::shared_ptr<OrvRewardedAdShowResult>> ShowRewardedAdAsync() = 0;
};
