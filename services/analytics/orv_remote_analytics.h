#pragma once
// The analytics facade that forwards every event to the application's analytics SDK, one SDK
// call per operation, converting the library's enumerations into the SDK's values.

#include "services/analytics/analytics_sdk.h"
#include "services/analytics/orv_analytics_base.h"

class OrvRemoteAnalytics : public OrvAnalyticsBase<IOrvAnalytics, OrvRemoteAnalytics> {
 public:
  using OrvAnalyticsBase::Initialize;

  const std::optional<std::string>& UserId() const override;
  // Keeps the id and hands the same id to the SDK as its custom user id.
  void SetUserId(std::optional<std::string> userId) override;
  // Initialises the SDK, then counts as initialised.
  void Initialize() override;

  void NewAdEvent(OrvAdAction adAction, OrvAdType adType, const std::string& adProviderName,
                  const std::string& adPlacement) override;
  void NewAdEvent(OrvAdAction adAction, OrvAdType adType, const std::string& adProviderName,
                  const std::string& adPlacement, OrvAdError noAdReason) override;
  void NewDesignEvent(const std::string& eventName) override;
  void NewDesignEvent(const std::string& eventName, float eventValue) override;
  void NewProgressionEvent(OrvAnalyticsProgressionStatus progressionStatus, const std::string& progression) override;
  void NewProgressionEvent(OrvAnalyticsProgressionStatus progressionStatus, const std::string& progression,
                           int32_t score) override;

 private:
  // A value outside its enumeration's range becomes the SDK's undefined.
  static AnalyticsSdkAdAction ConvertAdActionToRemote(OrvAdAction value);
  static AnalyticsSdkAdType ConvertAdTypeToRemote(OrvAdType value);
  static AnalyticsSdkAdError ConvertAdErrorToRemote(OrvAdError value);
  static AnalyticsSdkProgressionStatus ConvertProgressionStatusToRemote(OrvAnalyticsProgressionStatus value);

  AnalyticsSdk& Sdk() const;
};
