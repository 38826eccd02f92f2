// The ads facade: ad-unit-id lookup in the packaged resources, the unsupported-platform
// fall-back, and the fake manager's shows.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/application.h"
#include "engine/data/resources.h"
#include "engine/data/type_registry.h"
#include "services/ads/orv_fake_ads_manager.h"
#include "services/services_types.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

namespace {

// A network manager as a later adapter would derive it, for the Android build.
class AndroidAdsManager : public OrvAdsManagerBase<IOrvAdsManager, AndroidAdsManager> {
 public:
  // Public so that a test can switch the manager between the normal and the test asset. It has to
  // be set before the first successful AdUnitIds call, because that result is cached.
  bool testAds = false;
  bool IsTestAdsEnabled() const override { return testAds; }
  void HideBannerAd() override {}
  AwaitableTask<std::shared_ptr<OrvBannerAdShowResult>> ShowBannerAdAsync() override {
    // An already completed task holding null. The tests of this manager look only at the ad unit
    // ids and never ask it for a show.
    return AwaitableTask<std::shared_ptr<OrvBannerAdShowResult>>::FromResult(nullptr);
  }
  AwaitableTask<std::shared_ptr<OrvInterstitialAdShowResult>> ShowInterstitialAdAsync() override {
    return AwaitableTask<std::shared_ptr<OrvInterstitialAdShowResult>>::FromResult(nullptr);
  }
  AwaitableTask<std::shared_ptr<OrvRewardedAdShowResult>> ShowRewardedAdAsync() override {
    return AwaitableTask<std::shared_ptr<OrvRewardedAdShowResult>>::FromResult(nullptr);
  }

 protected:
  // Fixes the platform part of the asset name, giving OrvAndroidAdUnitIds or
  // OrvAndroidTestAdUnitIds whatever machine runs the tests.
  std::string BuildTargetPlatformName() const override { return "Android"; }
};

// A network manager on a platform its network does not serve.
class DesktopAdsManager : public OrvAdsManagerBase<IOrvAdsManager, DesktopAdsManager> {
 public:
  using OrvAdsManagerBase::FakeAdsManager;
  // This answer makes the base class fall back to the fake manager and skip the ad unit id lookup.
  bool IsSupportedPlatform() const override { return false; }
  // Forwards to the fake manager, as the shows below do, so these calls need it to be alive.
  // FakeAdsManager returns null once it has been destroyed.
  void HideBannerAd() override { FakeAdsManager()->HideBannerAd(); }
  AwaitableTask<std::shared_ptr<OrvBannerAdShowResult>> ShowBannerAdAsync() override {
    return FakeAdsManager()->ShowBannerAdAsync();
  }
  AwaitableTask<std::shared_ptr<OrvInterstitialAdShowResult>> ShowInterstitialAdAsync() override {
    return FakeAdsManager()->ShowInterstitialAdAsync();
  }
  AwaitableTask<std::shared_ptr<OrvRewardedAdShowResult>> ShowRewardedAdAsync() override {
    return FakeAdsManager()->ShowRewardedAdAsync();
  }
};

// Contains the default directory, so it matches only while a test leaves the directory unchanged.
const std::string kMissingMessage = "Could not find any 'OrvAdUnitIds' file under 'Monetization/Ads/AdUnitIds/' path";

class AdsTest : public ::testing::Test {
 protected:
  // Declared before the application, so the folder is removed only after the application that
  // reads from it has gone.
  testing_support::TempDir dir;
  engine::Application app{testing_support::QuietOptions()};

  AdsTest() {
    // The asset types are registered before anything is loaded, so that the type name in an
    // asset's JSON can be matched to its class.
    RegisterServicesTypes(engine::TypeRegistry::Of(app));
    engine::Resources::Of(app).SetAssetDir(dir.Path());
  }
  // An ad-unit-id asset at resources/<path>.json whose banner id names the file.
  void PutAsset(const std::string& path) {
    const auto file = dir.Path() / "resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    // The banner id repeats the path, so a test can tell from the loaded object which file was
    // picked. The temporary stream closes at the end of the statement, leaving the file complete
    // for the next read.
    std::ofstream(file) << R"({"type": "OrvAdUnitIds", "bannerAdUnitId": ")" << path << "\"}";
  }
  size_t Errors(const std::string& message) { return app.GetLog().Count(engine::LogLevel::Error, message); }
};

struct LookupCase {
  std::string directory;
  bool testAds;
  // Serves as both the file's path below resources, without its extension, and the banner id
  // expected from it.
  std::string expectedPath;
};

class AdUnitIdsLookupTest : public AdsTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(AdUnitIdsLookupTest, TheDirectoryIsUsedVerbatimAsThePrefix) {
  const LookupCase& c = GetParam();
  // All four candidates exist in every case, so a wrongly joined name would load a different file
  // and show up in the banner id. Without its final slash, the directory runs straight into the
  // file name as AdUnitIdsOrvAndroidAdUnitIds.
  for (const char* path :
       {"Monetization/Ads/AdUnitIds/OrvAndroidAdUnitIds", "Monetization/Ads/AdUnitIds/OrvAndroidTestAdUnitIds",
        "Monetization/Ads/AdUnitIdsOrvAndroidAdUnitIds", "Ads/OrvAndroidTestAdUnitIds"})
    PutAsset(path);
  // Instance returns the interface. The cast reaches the members of the test class and proves that
  // the instance really is of that class.
  auto* manager = dynamic_cast<AndroidAdsManager*>(AndroidAdsManager::Instance());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->AdUnitIdsDirectory(), "Monetization/Ads/AdUnitIds/");
  // Set only where it differs, so the cases with the default directory exercise the value the
  // manager starts with.
  if (c.directory != manager->AdUnitIdsDirectory()) manager->SetAdUnitIdsDirectory(c.directory);
  manager->testAds = c.testAds;
  OrvAdUnitIds* ids = manager->AdUnitIds();
  ASSERT_NE(ids, nullptr);
  EXPECT_EQ(ids->BannerAdUnitId(), c.expectedPath);
  EXPECT_EQ(ids->AssetPath(), "resources/" + c.expectedPath + ".json");
  EXPECT_EQ(ids->RewardedAdUnitId(), "ca-app-pub-3940256099942544/5224354917");  // not in the file: the default
  EXPECT_EQ(manager->AdUnitIds(), ids);                                          // cached
  EXPECT_EQ(app.GetLog().Count(engine::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Paths, AdUnitIdsLookupTest,
                         ::testing::Values(LookupCase{"Monetization/Ads/AdUnitIds/", false,
                                                      "Monetization/Ads/AdUnitIds/OrvAndroidAdUnitIds"},
                                           LookupCase{"Monetization/Ads/AdUnitIds/", true,
                                                      "Monetization/Ads/AdUnitIds/OrvAndroidTestAdUnitIds"},
                                           LookupCase{"Monetization/Ads/AdUnitIds", false,
                                                      "Monetization/Ads/AdUnitIdsOrvAndroidAdUnitIds"},
                                           LookupCase{"Ads/", true, "Ads/OrvAndroidTestAdUnitIds"}));

TEST_F(AdsTest, AMissingAssetLogsAnErrorOnEveryReadAndIsLookedForAgain) {
  IOrvAdsManager* manager = AndroidAdsManager::Instance();
  EXPECT_EQ(manager->AdUnitIds(), nullptr);
  // A failed lookup is not cached: the second read searches again and logs again, making two
  // errors. Once the file exists, the next read finds it without restarting anything, and the
  // count stays at two.
  EXPECT_EQ(manager->AdUnitIds(), nullptr);
  EXPECT_EQ(Errors(kMissingMessage), 2u);
  PutAsset("Monetization/Ads/AdUnitIds/OrvAndroidAdUnitIds");
  ASSERT_NE(manager->AdUnitIds(), nullptr);
  EXPECT_EQ(Errors(kMissingMessage), 2u);
}

TEST_F(AdsTest, ABrokenAssetIsReportedWithItsReason) {
  const auto file = dir.Path() / "resources/Monetization/Ads/AdUnitIds/OrvAndroidAdUnitIds.json";
  std::filesystem::create_directories(file.parent_path());
  // Valid JSON with a number where the id must be a string. The read logs the general message and
  // one further error, so a broken file can be told from a missing one, which logs only the first.
  std::ofstream(file) << R"({"type": "OrvAdUnitIds", "bannerAdUnitId": 12})";
  EXPECT_EQ(AndroidAdsManager::Instance()->AdUnitIds(), nullptr);
  EXPECT_EQ(Errors(kMissingMessage), 1u);
  EXPECT_EQ(app.GetLog().Count(engine::LogLevel::Error), 2u);
}

TEST_F(AdsTest, ASetAssetIsReturnedWithoutALookup) {
  IOrvAdsManager* manager = AndroidAdsManager::Instance();
  OrvAdUnitIds ids;
  // The manager keeps the pointer and does not look for a file. The folder is empty, so a lookup
  // would have logged an error.
  manager->SetAdUnitIds(&ids);
  EXPECT_EQ(manager->AdUnitIds(), &ids);
  EXPECT_EQ(ids.BannerAdUnitId(), "ca-app-pub-3940256099942544/6300978111");
  EXPECT_EQ(ids.InterstitialAdUnitId(), "ca-app-pub-3940256099942544/1033173712");
  EXPECT_EQ(app.GetLog().Count(engine::LogLevel::Error), 0u);
}

TEST_F(AdsTest, AnUnsupportedPlatformFallsBackToTheFakeManagerAndLooksUpNothing) {
  auto* manager = dynamic_cast<DesktopAdsManager*>(DesktopAdsManager::Instance());
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->IsInitialized());
  // The fallback is the shared fake instance, not a private one, and it is already initialized at
  // this point.
  EXPECT_EQ(manager->FakeAdsManager(), OrvFakeAdsManager::Instance());
  EXPECT_TRUE(OrvFakeAdsManager::Instance()->IsInitialized());
  EXPECT_EQ(app.GetLog().Count(engine::LogLevel::Warning,
                               OrvRunningPlatformName() + " is unsupported platform for 'Orvane Ads'. Using fake one."),
            1u);
  PutAsset("Monetization/Ads/AdUnitIds/OrvAndroidAdUnitIds");
  // Null comes back without an error, whereas a lookup that failed would have logged one. This
  // shows that no search took place.
  EXPECT_EQ(manager->AdUnitIds(), nullptr);
  EXPECT_EQ(app.GetLog().Count(engine::LogLevel::Error), 0u);
  EXPECT_TRUE(manager->ShowBannerAdAsync().Result()->IsCompleted);
}

TEST_F(AdsTest, AFakeManagerDestroyedSinceIsSeenAsGone) {
  auto* manager = dynamic_cast<DesktopAdsManager*>(DesktopAdsManager::Instance());
  ASSERT_NE(manager, nullptr);
  // The fake is reached through the ads interface, so a cast across to Component is needed to get
  // at its owner.
  auto* fake = dynamic_cast<engine::Component*>(manager->FakeAdsManager());
  ASSERT_NE(fake, nullptr);
  fake->Owner().Destroy();
  // The frame lets the destruction finish. After it the manager must report null and not hand out
  // a pointer to the dead component.
  app.RunFrames(1);
  EXPECT_EQ(manager->FakeAdsManager(), nullptr);
}

TEST_F(AdsTest, ASetAssetDestroyedSinceIsLookedForAgain) {
  auto* manager = dynamic_cast<AndroidAdsManager*>(AndroidAdsManager::Instance());
  ASSERT_NE(manager, nullptr);
  PutAsset("Monetization/Ads/AdUnitIds/OrvAndroidAdUnitIds");
  {
    OrvAdUnitIds own;
    // The manager does not own this asset, which ends with the block. It has to notice that and
    // drop the pointer.
    manager->SetAdUnitIds(&own);
    EXPECT_EQ(manager->AdUnitIds(), &own);
  }
  // The set asset is gone: the lookup finds the packaged one instead of reading freed memory.
  OrvAdUnitIds* found = manager->AdUnitIds();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->BannerAdUnitId(), "Monetization/Ads/AdUnitIds/OrvAndroidAdUnitIds");
}

TEST_F(AdsTest, TheFakeManagerCompletesEveryShowAtOnceWithAFreshResult) {
  IOrvAdsManager* fake = OrvFakeAdsManager::Instance();
  EXPECT_TRUE(fake->IsSupportedPlatform());
  EXPECT_FALSE(fake->IsTestAdsEnabled());
  fake->HideBannerAd();
  auto banner = fake->ShowBannerAdAsync();
  auto interstitial = fake->ShowInterstitialAdAsync();
  auto rewarded = fake->ShowRewardedAdAsync();
  ASSERT_TRUE(banner.IsCompleted() && interstitial.IsCompleted() && rewarded.IsCompleted());
  // The three results have different types, so they are viewed through their common base to share
  // the same checks.
  for (const OrvAdShowResult* r : {static_cast<const OrvAdShowResult*>(banner.Result().get()),
                                   static_cast<const OrvAdShowResult*>(interstitial.Result().get()),
                                   static_cast<const OrvAdShowResult*>(rewarded.Result().get())}) {
    EXPECT_TRUE(r->IsLoaded);
    EXPECT_TRUE(r->IsCompleted);
    EXPECT_FALSE(r->IsFailed);
    EXPECT_EQ(r->Exception, nullptr);
  }
  EXPECT_FALSE(interstitial.Result()->IsOpened);
  EXPECT_FALSE(rewarded.Result()->IsOpened);
  // Results are compared by address. The earlier tasks still hold theirs, so a new result cannot
  // reuse the memory and equality would mean a shared object.
  EXPECT_NE(fake->ShowRewardedAdAsync().Result(), rewarded.Result());
  EXPECT_NE(fake->ShowBannerAdAsync().Result(), banner.Result());
}

// Awaits a rewarded ad in a routine, as game code would.
class RewardGiver : public engine::Component {
 public:
  // When set, the routine waits for this task. When empty, it asks the fake manager for a show.
  std::optional<AwaitableTask<std::shared_ptr<OrvRewardedAdShowResult>>> pending;
  bool rewarded = false;
  engine::Routine ShowAndReward() {
    // The task is a local of the coroutine, so it stays alive while the routine is suspended and
    // while its result is read.
    auto task = pending ? *pending : OrvFakeAdsManager::Instance()->ShowRewardedAdAsync();
    const auto& result = co_await task;
    rewarded = result->IsCompleted;
  }
};

TEST_F(AdsTest, ARoutineAwaitingAShowResumesAtOnceOrWhenTheShowEnds) {
  testing_support::UseCodeBuild(app, {"Boot"});
  app.Scenes().LoadScene(0);
  app.RunFrames(1);
  auto& giver = app.CreateObject("Reward").AddComponent<RewardGiver>();
  giver.StartRoutine(giver.ShowAndReward());
  EXPECT_TRUE(giver.rewarded);  // the fake show is complete: no frame passes

  // A show that stays open until SetResult is called, unlike the fake one. The callback and the
  // routine both wait on it.
  AwaitableTaskSource<std::shared_ptr<OrvRewardedAdShowResult>> show;
  int continued = 0;
  show.Task().Then([&](const auto&) { ++continued; });
  giver.rewarded = false;
  giver.pending = show.Task();
  giver.StartRoutine(giver.ShowAndReward());
  app.RunFrames(3);
  EXPECT_FALSE(giver.rewarded);
  EXPECT_EQ(continued, 0);
  auto result = std::make_shared<OrvRewardedAdShowResult>();
  result->IsCompleted = true;
  show.SetResult(result);
  // The callback runs inside SetResult, before any frame. The routine is given one frame to resume
  // and is checked after that.
  EXPECT_EQ(continued, 1);
  app.RunFrames(1);
  EXPECT_TRUE(giver.rewarded);
  // A source completes once. A second result is refused with an exception and does not replace the
  // first.
  EXPECT_THROW(show.SetResult(result), std::logic_error);
}

TEST_F(AdsTest, TheShippedAdUnitIdsHoldTheSampleIds) {
  // Switches from the temporary folder to the packaged assets. Both files must match a
  // default-constructed OrvAdUnitIds, so the values in code and in the assets have to be changed
  // together.
  engine::Resources::Of(app).SetAssetDir(PINBALL_ASSET_DIR);
  const OrvAdUnitIds defaults;
  for (const char* file : {"OrvAndroidAdUnitIds", "OrvAndroidTestAdUnitIds"}) {
    const auto& shipped = engine::Resources::Of(app).Load<OrvAdUnitIds>(
        std::string("resources/Monetization/Ads/AdUnitIds/") + file + ".json");
    EXPECT_EQ(shipped.BannerAdUnitId(), defaults.BannerAdUnitId()) << file;
    EXPECT_EQ(shipped.InterstitialAdUnitId(), defaults.InterstitialAdUnitId()) << file;
    EXPECT_EQ(shipped.RewardedAdUnitId(), defaults.RewardedAdUnitId()) << file;
  }
}

}  // namespace
