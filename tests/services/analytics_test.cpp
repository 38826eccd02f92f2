// The analytics facade and the level analytics service, seen through the SDK adapter's
// recorded calls.

#include <gtest/gtest.h>

#include <functional>

#include "core/bus/orv_message_bus.h"
#include "core/prefs/orv_prefs.h"
#include "engine/core/application.h"
#include "level/events/ohc_level_events.h"
#include "level/services/ohc_level_info_service.h"
#include "services/analytics/ohc_level_analytics_service.h"
#include "services/analytics/orv_remote_analytics.h"
#include "services/analytics/sqlite_analytics_sdk.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

namespace {

// Checks analytics by its far end: tests call the facade or publish level events, then read back
// what the SDK adapter wrote to a SQLite file. The fixture gives each test its own folder and
// headless application, and installs the prefs and the SDK before the test body runs. Tests of the
// level service go in a fixed order: store the level info, boot a scene that holds the service,
// publish events, count the progression records. The later tests take a collaborator away and
// expect a warning in the log in place of a record.
class AnalyticsTest : public ::testing::Test {
 protected:
  // Declared first because `records` is built from it, and so destroyed last: the folder is
  // removed only after the application is gone.
  testing_support::TempDir dir;
  engine::Application app{testing_support::QuietOptions()};
  const std::string records = dir.File("p.analytics.sqlite");

  AnalyticsTest() {
    app.SetPrefs(engine::OpenSqlitePrefs(dir.File("p.sqlite")));
    InstallAnalyticsSdk(app, std::make_unique<SqliteAnalyticsSdk>(records, &app.GetLog()));
  }

  // Reads the file anew each time, so a result is a snapshot that later events do not change. An
  // empty `call` keeps all records; otherwise only those of that name stay, in the order they were
  // read.
  std::vector<AnalyticsRecord> Calls(const std::string& call = "") const {
    std::vector<AnalyticsRecord> out;
    for (auto& r : ReadAnalyticsRecords(records))
      if (call.empty() || r.call == call) out.push_back(r);
    return out;
  }
  // A scene "Boot" filled by `fill`, loaded and started.
  void Boot(std::function<void(engine::Scene&)> fill) {
    // The path has to be the one UseCodeBuild forms from the name "Boot", or `fill` would belong
    // to no scene of the build. Boot is the only name given, hence build index 0 below.
    testing_support::UseCodeBuild(app, {"Boot"}).Add("scenes/Boot.json", std::move(fill));
    app.Scenes().LoadScene(0);
    app.RunFrames(2);
  }
  // The current index is fixed at 1, so tests that save another fake index can tell the two apart:
  // with 4 saved, a report must say Level-4, and Level-1 would mean the wrong index was used.
  void SaveFakeLevelIndex(int fake) {
    OrvPrefs::SetString("LevelInfo", "{\"CurrentLevelIndex\":1,\"FakeLevelIndex\":" + std::to_string(fake) + "}");
    // Construct comes after the string is stored, so that the service can take up the new indexes.
    OhcLevelInfoService::Instance()->Construct({});
  }
};

TEST_F(AnalyticsTest, LevelNumbersBecomeProgressionNamesInPlainDecimal) {
  IOrvAnalytics* analytics = OrvRemoteAnalytics::Instance();
  // 9 and 10 lie on both sides of a change in digit count, which would show any zero padding or
  // cut digits.
  for (int index : {0, 9, 10}) analytics->LevelSuccess(index);
  analytics->LevelFail(12);
  analytics->LevelStart(3);
  const auto calls = Calls("progression");
  ASSERT_EQ(calls.size(), 5u);
  // In call order: three successes (status 2), the fail (3), then the start (1).
  const std::vector<std::pair<std::string, int>> expected = {
      {"Level-0", 2}, {"Level-9", 2}, {"Level-10", 2}, {"Level-12", 3}, {"Level-3", 1}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(calls[i].progression, expected[i].first);
    EXPECT_EQ(calls[i].progressionStatus, expected[i].second) << expected[i].first;
    // These shortcuts take no score, so the field must be absent, not 0.
    EXPECT_FALSE(calls[i].score.has_value());
  }
}

// One row of a conversion table: `own` is cast to our enumeration, `sdk` is the number expected in
// the record, and `what` only labels a failure.
struct ConversionCase {
  const char* what;
  int32_t own;
  int32_t sdk;
};

TEST_F(AnalyticsTest, EnumerationsConvertToTheSdkValuesAndOutOfRangeToUndefined) {
  IOrvAnalytics* analytics = OrvRemoteAnalytics::Instance();
  // The numbering differs between the two sides, so a plain cast would not pass: own action 1 must
  // arrive as 6, while 2 and 3 keep their values. 4 and -1 are out of range and arrive as 0.
  const ConversionCase actions[] = {{"action", 0, 0}, {"action", 1, 6}, {"action", 2, 2},
                                    {"action", 3, 3}, {"action", 4, 0}, {"action", -1, 0}};
  const ConversionCase types[] = {{"type", 0, 0}, {"type", 1, 1}, {"type", 2, 2}, {"type", 3, 4},
                                  {"type", 4, 6}, {"type", 5, 0}, {"type", -3, 0}};
  const ConversionCase errors[] = {{"error", 0, 0}, {"error", 1, 1}, {"error", 2, 2}, {"error", 3, 3}, {"error", 4, 4},
                                   {"error", 5, 5}, {"error", 6, 6}, {"error", 7, 0}, {"error", -1, 0}};
  const ConversionCase statuses[] = {{"status", 0, 0}, {"status", 1, 1}, {"status", 2, 2},
                                     {"status", 3, 3}, {"status", 7, 0}, {"status", -2, 0}};
  for (const auto& c : actions) {
    // Only the action varies here. The record is checked before the next event is sent, because
    // back() is the newest one and the "ad" records of all three ad loops pile up in one file.
    analytics->NewAdEvent(static_cast<OrvAdAction>(c.own), OrvAdType::Video, "net", "menu");
    EXPECT_EQ(Calls("ad").back().adAction, c.sdk) << c.what << ' ' << c.own;
  }
  for (const auto& c : types) {
    analytics->NewAdEvent(OrvAdAction::Show, static_cast<OrvAdType>(c.own), "net", "menu");
    EXPECT_EQ(Calls("ad").back().adType, c.sdk) << c.what << ' ' << c.own;
  }
  for (const auto& c : errors) {
    // The reason is the optional last argument; the two loops above leave it out.
    analytics->NewAdEvent(OrvAdAction::Error, OrvAdType::Banner, "net", "menu", static_cast<OrvAdError>(c.own));
    EXPECT_EQ(Calls("ad").back().noAdReason, c.sdk) << c.what << ' ' << c.own;
  }
  for (const auto& c : statuses) {
    analytics->NewProgressionEvent(static_cast<OrvAnalyticsProgressionStatus>(c.own), "Level-1", 70);
    EXPECT_EQ(Calls("progression").back().progressionStatus, c.sdk) << c.what << ' ' << c.own;
  }
}

TEST_F(AnalyticsTest, EventsReachTheSdkWithTheirArgumentsUnchanged) {
  IOrvAnalytics* analytics = OrvRemoteAnalytics::Instance();
  analytics->NewAdEvent(OrvAdAction::Error, OrvAdType::Banner, "", "bottom", OrvAdError::NoFill);
  analytics->NewAdEvent(OrvAdAction::Loaded, OrvAdType::RewardedVideo, "net", "");
  // 0.1f widened to double is about 0.10000000149, not 0.1, so the check below widens the same
  // float instead of comparing with 0.1.
  analytics->NewDesignEvent("boss:hit", 0.1f);
  analytics->NewDesignEvent("");
  analytics->NewProgressionEvent(OrvAnalyticsProgressionStatus::Success, "Level-2", -5);
  const auto ads = Calls("ad");
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_EQ(ads[0].adAction, 3);  // failed show
  EXPECT_EQ(ads[0].adType, 6);    // banner
  EXPECT_EQ(ads[0].noAdReason, 3);
  EXPECT_EQ(ads[0].adSdkName, "");
  EXPECT_EQ(ads[0].adPlacement, "bottom");
  // An event sent without an error has no reason at all, which differs from the 0 recorded for an
  // out-of-range error.
  EXPECT_FALSE(ads[1].noAdReason.has_value());
  EXPECT_EQ(ads[1].adPlacement, "");
  const auto design = Calls("design");
  ASSERT_EQ(design.size(), 2u);
  EXPECT_EQ(design[0].eventName, "boss:hit");
  EXPECT_EQ(design[0].eventValue, static_cast<double>(0.1f));
  EXPECT_EQ(design[1].eventName, "");
  EXPECT_FALSE(design[1].eventValue.has_value());
  EXPECT_EQ(Calls("progression").back().score, -5);
}

TEST_F(AnalyticsTest, WithAutoInitialiseOffNothingIsInitialisedUntilAsked) {
  Boot([](engine::Scene& s) {
    // The flag is cleared while the scene is being filled, before the component gets its first
    // frame.
    s.CreateObject("Analytics").AddComponent<OrvRemoteAnalytics>().isAutoInitialized = false;
  });
  IOrvAnalytics* analytics = OrvRemoteAnalytics::Instance();
  EXPECT_FALSE(analytics->IsInitialized());
  EXPECT_TRUE(Calls().empty());

  analytics->Initialize(std::optional<std::string>("player-7"));
  EXPECT_TRUE(analytics->IsInitialized());
  EXPECT_EQ(analytics->UserId(), "player-7");
  const auto calls = Calls();
  // Exactly two records: the explicit call sets the id once and initialises once.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].call, "custom_user_id");  // the id goes to the SDK before it is initialised
  EXPECT_EQ(calls[0].userId, "player-7");
  EXPECT_EQ(calls[1].call, "initialize");
}

TEST_F(AnalyticsTest, AnEmptyOrMissingUserIdLeavesTheIdButStillInitialises) {
  Boot([](engine::Scene& s) { s.CreateObject("Analytics").AddComponent<OrvRemoteAnalytics>(); });
  IOrvAnalytics* analytics = OrvRemoteAnalytics::Instance();
  ASSERT_EQ(Calls("initialize").size(), 1u);  // by itself, before the first frame
  EXPECT_FALSE(analytics->UserId().has_value());
  analytics->SetUserId("first");
  analytics->Initialize(std::optional<std::string>(""));
  analytics->Initialize(std::optional<std::string>());
  EXPECT_EQ(analytics->UserId(), "first");
  // The one record comes from SetUserId; neither Initialize call added another. The initialise
  // count went from 1 at boot to 3.
  EXPECT_EQ(Calls("custom_user_id").size(), 1u);
  EXPECT_EQ(Calls("initialize").size(), 3u);  // every call initialises again
}

TEST_F(AnalyticsTest, LevelOutcomesAreReportedUnderTheFakeLevelIndexUntilTheServiceIsDestroyed) {
  SaveFakeLevelIndex(4);
  Boot([](engine::Scene& s) { s.CreateObject("Services").AddComponent<OhcLevelAnalyticsService>(); });
  OrvMessageBus::Publish(OhcLevelEvents::OnSuccess{});
  OrvMessageBus::Publish(OhcLevelEvents::OnFail{});
  OrvMessageBus::Publish(OhcLevelEvents::OnStart{});
  OrvMessageBus::Publish(OhcLevelEvents::OnEnd{});
  auto calls = Calls("progression");
  // Four events were published but only success and fail leave a record; start and end add none.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].progression, "Level-4");
  EXPECT_EQ(calls[0].progressionStatus, 2);  // complete
  EXPECT_EQ(calls[1].progression, "Level-4");
  EXPECT_EQ(calls[1].progressionStatus, 3);  // fail

  app.FindObject("Services")->Destroy();
  // A frame runs before the next events, so that a destruction put off until then is done.
  app.RunFrames(1);
  OrvMessageBus::Publish(OhcLevelEvents::OnFail{});
  OrvMessageBus::Publish(OhcLevelEvents::OnSuccess{});
  EXPECT_EQ(Calls("progression").size(), 2u);
}

struct GoneCase {
  const char* name;
  // A function, not a pointer: the parameters are made before any application exists, so the
  // component can only be looked up inside the test, after Boot.
  std::function<engine::Component*()> instance;  // the collaborator that goes
  const char* warning;
};

class AnalyticsCollaboratorGoneTest : public AnalyticsTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(AnalyticsCollaboratorGoneTest, ACollaboratorDestroyedSinceIsSeenAsGone) {
  SaveFakeLevelIndex(2);
  Boot([](engine::Scene& s) { s.CreateObject("Services").AddComponent<OhcLevelAnalyticsService>(); });
  OrvMessageBus::Publish(OhcLevelEvents::OnSuccess{});
  // Proves that the service was reporting before the loss, so the warning below can only come from
  // the collaborator going away.
  ASSERT_EQ(Calls("progression").size(), 1u);
  engine::Component* component = GetParam().instance();
  ASSERT_NE(component, nullptr);
  // Destroys the whole object that holds the component. The service has to outlive it, since it is
  // the one that logs the warning.
  component->Owner().Destroy();
  app.RunFrames(1);
  OrvMessageBus::Publish(OhcLevelEvents::OnSuccess{});
  EXPECT_EQ(Calls("progression").size(), 1u);
  EXPECT_EQ(app.GetLog().Count(engine::LogLevel::Warning, GetParam().warning), 1u);
}

// Each case casts from the interface to the engine component to reach its owner, and expects the
// warning that names its own missing part. The last lambda makes the case name the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Collaborators, AnalyticsCollaboratorGoneTest,
    ::testing::Values(GoneCase{"Facade",
                               [] { return dynamic_cast<engine::Component*>(OrvRemoteAnalytics::Instance()); },
                               "A level success is not reported to analytics: it has no analytics facade"},
                      GoneCase{"LevelInfo",
                               [] { return dynamic_cast<engine::Component*>(OhcLevelInfoService::Instance()); },
                               "A level success is not reported to analytics: it has no level info service"}),
    [](const ::testing::TestParamInfo<GoneCase>& info) { return info.param.name; });

TEST_F(AnalyticsTest, ConstructChecksItsDependenciesAndMissingOnesOnlyWarn) {
  SaveFakeLevelIndex(0);
  Boot([](engine::Scene& s) { s.CreateObject("Services").AddComponent<OhcLevelAnalyticsService>(); });
  auto* service = dynamic_cast<OhcLevelAnalyticsService*>(app.FindObjectOfType<OhcLevelAnalyticsService>());
  ASSERT_NE(service, nullptr);
  IOrvAnalytics* analytics = OrvRemoteAnalytics::Instance();
  IOhcLevelInfoService* info = OhcLevelInfoService::Instance();
  // Together the three calls pin the order of the dependencies: analytics first, then level info.
  // A wrong type in either place throws bad_cast, and a list that ends too early throws
  // out_of_range.
  EXPECT_THROW(service->Construct(OrvDependencies(info, info)), std::bad_cast);
  EXPECT_THROW(service->Construct(OrvDependencies(analytics, analytics)), std::bad_cast);
  EXPECT_THROW(service->Construct(OrvDependencies(analytics)), std::out_of_range);

  // Null entries are accepted, unlike missing ones, and replace what the service held. Both
  // collaborators are then absent, yet the one warning expected names the facade.
  service->Construct({nullptr, nullptr, nullptr});
  OrvMessageBus::Publish(OhcLevelEvents::OnFail{});
  EXPECT_TRUE(Calls("progression").empty());
  EXPECT_EQ(app.GetLog().Count(engine::LogLevel::Warning,
                               "A level fail is not reported to analytics: it has no analytics facade"),
            1u);
}

}  // namespace
