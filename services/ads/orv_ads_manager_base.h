#pragma once
// The base of ad-network managers: the ad-unit-id lookup in the packaged resources, the
// platform check and, on an unsupported platform, the fall-back to the fake manager.
// OrvAdsManagerBase<T> is OrvAdsManagerBase<T, T>.

#include <filesystem>
#include <string>

#include "core/services/orv_global_singleton_base.h"
#include "engine/data/load_error.h"
#include "engine/data/resources.h"
#include "services/ads/i_orv_ads_manager.h"

// The application's fake manager (OrvFakeAdsManager::Instance()).
IOrvAdsManager* OrvFakeAdsManagerInstance();
// The running platform as the engine names it ("Android", "iOS", "Linux", ...).
std::string OrvRunningPlatformName();
// The build target's platform name for ad-unit-id assets: "Android" in the Android build,
// "iOS" in the iOS build, empty in the desktop builds.
std::string OrvBuildTargetPlatformName();

template <class TInstance, class TConcrete = TInstance>
class OrvAdsManagerBase : public OrvGlobalSingletonBase<TInstance, TConcrete>, public virtual IOrvAdsManager {
 public:
  bool IsSupportedPlatform() const override { return true; }
  bool IsTestAdsEnabled() const override { return false; }

  // The cached asset, else the one at AdUnitIdsDirectory + "Orv" + platform + ["Test"] +
  // "AdUnitIds" in the packaged resources. A failed lookup caches nothing and logs an error
  // on every read; an unsupported platform gives null without a word.
  OrvAdUnitIds* AdUnitIds() override {
    if (OrvAdUnitIds* cached = adUnitIds_.Get()) return cached;
    if (!IsSupportedPlatform()) return nullptr;
    const std::string platform = BuildTargetPlatformName();
    if (!platform.empty()) adUnitIds_ = LoadAdUnitIds(AdUnitIdsPath(platform));
    if (!adUnitIds_)
      this->App().GetLog().Error("Could not find any 'OrvAdUnitIds' file under '" + AdUnitIdsDirectory() + "' path",
                                 this);
    return adUnitIds_.Get();
  }
  void SetAdUnitIds(OrvAdUnitIds* adUnitIds) override { adUnitIds_ = adUnitIds; }
  const std::string& AdUnitIdsDirectory() const override { return adUnitIdsDirectory_; }
  void SetAdUnitIdsDirectory(std::string directory) override { adUnitIdsDirectory_ = std::move(directory); }

  // On an unsupported platform: the fake manager takes over and this one counts as
  // initialised. A supported platform's manager sets itself up in its own override.
  void Initialize() override {
    if (IsSupportedPlatform()) return;
    SetFakeAdsManager(OrvFakeAdsManagerInstance());
    this->SetIsInitialized(true);
    this->App().GetLog().Warning(
        OrvRunningPlatformName() + " is unsupported platform for 'Orvane Ads'. Using fake one.", this);
  }

  void HideBannerAd() override = 0;
  AwaitableTask<std::shared_ptr<OrvBannerAdShowResult>> ShowBannerAdAsync() override = 0;
  AwaitableTask<std::shared_ptr<OrvInterstitialAdShowResult>> ShowInterstitialAdAsync() override = 0;
  AwaitableTask<std::shared_ptr<OrvRewardedAdShowResult>> ShowRewardedAdAsync() override = 0;

 protected:
  // Null once the fake manager's object is gone.
  virtual IOrvAdsManager* FakeAdsManager() const { return fakeAdsManager_.Get(); }
  virtual void SetFakeAdsManager(IOrvAdsManager* manager) { fakeAdsManager_ = engine::RefToInterface(manager); }

  // The platform name of the lookup path; a manager for another target may name its own.
  virtual std::string BuildTargetPlatformName() const { return OrvBuildTargetPlatformName(); }

  // The resource path, used verbatim: no separator is added after the directory.
  std::string AdUnitIdsPath(const std::string& platform) const {
    return AdUnitIdsDirectory() + "Orv" + platform + (IsTestAdsEnabled() ? "Test" : "") + "AdUnitIds";
  }

 private:
  // The asset in resources/<path>.json, or null when there is none. A file that is there but
  // cannot be read is logged with its reason.
  OrvAdUnitIds* LoadAdUnitIds(const std::string& path) {
    auto& resources = engine::Resources::Of(this->App());
    const std::string file = "resources/" + path + ".json";
    if (!std::filesystem::is_regular_file(resources.AssetDir() / file)) return nullptr;
    try {
      return &resources.template Load<OrvAdUnitIds>(file);
    } catch (const std::exception& e) {
      this->App().GetLog().Error(e.what(), this);
      return nullptr;
    }
  }

  engine::Ref<OrvAdUnitIds> adUnitIds_;
  std::string adUnitIdsDirectory_ = "Monetization/Ads/AdUnitIds/";
  engine::Ref<IOrvAdsManager> fakeAdsManager_;
};
