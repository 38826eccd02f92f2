/*
 * Answers each show with an already finished task, so a caller that awaits one goes on at once. It
 * also defines the free functions that the manager base calls: the fake instance it falls back to
 * and the two platform names, which the preprocessor picks at build time.
 */
#include "services/ads/orv_fake_ads_manager.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace {

template <class R>
AwaitableTask<std::shared_ptr<R>> LoadedAndCompleted() {
  auto result = std::make_shared<R>();
  result->IsLoaded = true;
  result->IsCompleted = true;
  return AwaitableTask<std::shared_ptr<R>>::FromResult(std::move(result));
}

}  // namespace

AwaitableTask<std::shared_ptr<OrvBannerAdShowResult>> OrvFakeAdsManager::ShowBannerAdAsync() {
  return LoadedAndCompleted<OrvBannerAdShowResult>();
}

AwaitableTask<std::shared_ptr<OrvInterstitialAdShowResult>> OrvFakeAdsManager::ShowInterstitialAdAsync() {
  return LoadedAndCompleted<OrvInterstitialAdShowResult>();
}

AwaitableTask<std::shared_ptr<OrvRewardedAdShowResult>> OrvFakeAdsManager::ShowRewardedAdAsync() {
  return LoadedAndCompleted<OrvRewardedAdShowResult>();
}

IOrvAdsManager* OrvFakeAdsManagerInstance() { return OrvFakeAdsManager::Instance(); }

// The order of the tests matters: Android toolchains define __linux__ too, and iOS builds define
// __APPLE__ like macOS ones.
std::string OrvRunningPlatformName() {
#if defined(__ANDROID__)
  return "Android";
#elif defined(__APPLE__) && TARGET_OS_IPHONE
  return "iOS";
#elif defined(__APPLE__)
  return "macOS";
#elif defined(_WIN32)
  return "Windows";
#elif defined(__linux__)
  return "Linux";
#else
  return "Unknown";
#endif
}

std::string OrvBuildTargetPlatformName() {
  const std::string running = OrvRunningPlatformName();
  // "Linux" becomes an empty string, for which the base's AdUnitIds() skips the load.
  return running == "Android" || running == "iOS" ? running : std::string();
}
