/*
 * Turns facade calls into calls on the SDK object, which Sdk() looks up from the application each
 * time, so no SDK pointer is kept here. The level helpers of the base class end here too:
 * LevelSuccess(4) becomes the text Level-4, reaches NewProgressionEvent with Success and leaves as
 * the SDK's Complete. The conversions are switches over names, not casts of numbers, and none of
 * the event methods checks whether Initialize has run.
 */
#include "services/analytics/orv_remote_analytics.h"

#include "engine/core/application.h"

const std::optional<std::string>& OrvRemoteAnalytics::UserId() const { return OrvAnalyticsBase::UserId(); }

void OrvRemoteAnalytics::SetUserId(std::optional<std::string> userId) {
  // The base gets a copy, because the SDK call below still needs the text. When the base's
  // Initialize is given a user id it comes through here first, so the SDK receives the id before
  // its own Initialize.
  OrvAnalyticsBase::SetUserId(userId);
  Sdk().SetCustomUserId(userId);
}

void OrvRemoteAnalytics::Initialize() {
  Sdk().Initialize();
  // The base's Start sets this flag again afterwards; setting it here covers callers that
  // initialise the facade directly.
  SetIsInitialized(true);
}

void OrvRemoteAnalytics::NewAdEvent(OrvAdAction adAction, OrvAdType adType, const std::string& adProviderName,
                                    const std::string& adPlacement) {
  Sdk().AddAdEvent(ConvertAdActionToRemote(adAction), ConvertAdTypeToRemote(adType), adProviderName, adPlacement);
}

void OrvRemoteAnalytics::NewAdEvent(OrvAdAction adAction, OrvAdType adType, const std::string& adProviderName,
                                    const std::string& adPlacement, OrvAdError noAdReason) {
  // An Undefined reason still counts as given: SqliteAnalyticsSdk stores a number for it, while
  // the shorter form leaves no_ad_reason NULL.
  Sdk().AddAdEvent(ConvertAdActionToRemote(adAction), ConvertAdTypeToRemote(adType), adProviderName, adPlacement,
                   ConvertAdErrorToRemote(noAdReason));
}

void OrvRemoteAnalytics::NewDesignEvent(const std::string& eventName) { Sdk().AddDesignEvent(eventName); }

void OrvRemoteAnalytics::NewDesignEvent(const std::string& eventName, float eventValue) {
  Sdk().AddDesignEvent(eventName, eventValue);
}

void OrvRemoteAnalytics::NewProgressionEvent(OrvAnalyticsProgressionStatus progressionStatus,
                                             const std::string& progression) {
  Sdk().AddProgressionEvent(ConvertProgressionStatusToRemote(progressionStatus), progression);
}

void OrvRemoteAnalytics::NewProgressionEvent(OrvAnalyticsProgressionStatus progressionStatus,
                                             const std::string& progression, int32_t score) {
  Sdk().AddProgressionEvent(ConvertProgressionStatusToRemote(progressionStatus), progression, score);
}

AnalyticsSdkAdAction OrvRemoteAnalytics::ConvertAdActionToRemote(OrvAdAction value) {
  switch (value) {
    case OrvAdAction::Loaded:
      return AnalyticsSdkAdAction::Loaded;
    case OrvAdAction::Show:
      return AnalyticsSdkAdAction::Show;
    // An Error is sent as a failed show; its cause travels separately, as noAdReason.
    case OrvAdAction::Error:
      return AnalyticsSdkAdAction::FailedShow;
    // Undefined itself lands here, and so would a newly added enumerator until it gets a case of
    // its own.
    default:
      return AnalyticsSdkAdAction::Undefined;
  }
}

AnalyticsSdkAdType OrvRemoteAnalytics::ConvertAdTypeToRemote(OrvAdType value) {
  switch (value) {
    case OrvAdType::Video:
      return AnalyticsSdkAdType::Video;
    case OrvAdType::RewardedVideo:
      return AnalyticsSdkAdType::RewardedVideo;
    case OrvAdType::Interstitial:
      return AnalyticsSdkAdType::Interstitial;
    case OrvAdType::Banner:
      return AnalyticsSdkAdType::Banner;
    default:
      return AnalyticsSdkAdType::Undefined;
  }
}

AnalyticsSdkAdError OrvRemoteAnalytics::ConvertAdErrorToRemote(OrvAdError value) {
  switch (value) {
    case OrvAdError::Unknown:
      return AnalyticsSdkAdError::Unknown;
    case OrvAdError::Offline:
      return AnalyticsSdkAdError::Offline;
    case OrvAdError::NoFill:
      return AnalyticsSdkAdError::NoFill;
    case OrvAdError::InternalError:
      return AnalyticsSdkAdError::InternalError;
    case OrvAdError::InvalidRequest:
      return AnalyticsSdkAdError::InvalidRequest;
    case OrvAdError::UnableToPrecache:
      return AnalyticsSdkAdError::UnableToPrecache;
    default:
      return AnalyticsSdkAdError::Undefined;
  }
}

AnalyticsSdkProgressionStatus OrvRemoteAnalytics::ConvertProgressionStatusToRemote(
    OrvAnalyticsProgressionStatus value) {
  switch (value) {
    case OrvAnalyticsProgressionStatus::Start:
      return AnalyticsSdkProgressionStatus::Start;
    case OrvAnalyticsProgressionStatus::Success:
      return AnalyticsSdkProgressionStatus::Complete;
    case OrvAnalyticsProgressionStatus::Fail:
      return AnalyticsSdkProgressionStatus::Fail;
    default:
      return AnalyticsSdkProgressionStatus::Undefined;
  }
}

AnalyticsSdk& OrvRemoteAnalytics::Sdk() const { return AnalyticsSdkOf(App()); }
