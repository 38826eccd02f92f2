#pragma once
// The ad-unit ids of an ad network, a data asset of the packaged resources:
//   {"type": "OrvAdUnitIds", "bannerAdUnitId": "...", "interstitialAdUnitId": "...",
//    "rewardedAdUnitId": "..."}
// The defaults are the network's published sample ids.

#include <string>

#include "engine/data/data_asset.h"

class OrvAdUnitIds : public engine::DataAsset {
 public:
  const std::string& BannerAdUnitId() const { return bannerAdUnitId; }
  const std::string& InterstitialAdUnitId() const { return interstitialAdUnitId; }
  const std::string& RewardedAdUnitId() const { return rewardedAdUnitId; }

  template <class B>
  static void Reflect(B& t) {
    t.Field("bannerAdUnitId", &OrvAdUnitIds::bannerAdUnitId)
        .Field("interstitialAdUnitId", &OrvAdUnitIds::interstitialAdUnitId)
        .Field("rewardedAdUnitId", &OrvAdUnitIds::rewardedAdUnitId);
  }

 private:
  std::string bannerAdUnitId = "ca-app-pub-3940256099942544/6300978111";
  std::string interstitialAdUnitId = "ca-app-pub-3940256099942544/1033173712";
  std::string rewardedAdUnitId = "ca-app-pub-3940256099942544/5224354917";
};
