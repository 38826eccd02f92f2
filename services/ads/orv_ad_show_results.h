#pragma once
// What an ad show reports. Every flag is false and Exception empty on construction.

#include <memory>

#include "services/ads/orv_ad_load_exception.h"

class OrvAdShowResult {
 public:
  virtual ~OrvAdShowResult() = default;
  std::shared_ptr<OrvAdLoadException> Exception;  // the load failure, or empty
  bool IsCompleted = false;                       // the show ran to its end
  bool IsFailed = false;                          // loading or showing failed
  bool IsLoaded = false;                          // the ad was loaded
};

class OrvBannerAdShowResult : public OrvAdShowResult {};

class OrvInterstitialAdShowResult : public OrvAdShowResult {
 public:
  bool IsOpened = false;  // the ad was opened
};

class OrvRewardedAdShowResult : public OrvAdShowResult {
 public:
  bool IsOpened = false;  // the ad was opened
};
