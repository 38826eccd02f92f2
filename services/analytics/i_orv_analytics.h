#pragma once
// The analytics facade the rest of the program talks to.

#include <optional>
#include <string>

#include "core/services/orv_contracts.h"
#include "services/analytics/orv_analytics_enums.h"

class IOrvAnalytics : public virtual IOrvInitializable, public virtual IOrvNamable {
 public:
  using IOrvInitializable::Initialize;

  virtual bool IsAutoInitialized() const = 0;
  virtual void SetIsAutoInitialized(bool value) = 0;
  // The user id last handed to the facade; none at start.
  virtual const std::optional<std::string>& UserId() const = 0;
  virtual void SetUserId(std::optional<std::string> userId) = 0;
  // Takes a non-empty id as UserId (an empty or missing one leaves it alone), then initialises.
  virtual void Initialize(const std::optional<std::string>& userId) = 0;
  virtual void LevelFail(int levelIndex) = 0;
  virtual void LevelFail(const std::string& progression) = 0;
  virtual void LevelSuccess(int levelIndex) = 0;
  virtual void LevelSuccess(const std::string& progression) = 0;
  virtual void LevelStart(int levelIndex) = 0;
  virtual void LevelStart(const std::string& progression) = 0;
  virtual void NewAdEvent(OrvAdAction adAction, OrvAdType adType, const std::string& adProviderName,
                          const std::string& adPlacement) = 0;
  virtual void NewAdEvent(OrvAdAction adAction, OrvAdType adType, const std::string& adProviderName,
                          const std::string& adPlacement, OrvAdError noAdReason) = 0;
  virtual void NewDesignEvent(const std::string& eventName) = 0;
  virtual void NewDesignEvent(const std::string& eventName, float eventValue) = 0;
  virtual void NewProgressionEvent(OrvAnalyticsProgressionStatus progressionStatus, const std::string& progression) = 0;
  virtual void NewProgressionEvent(OrvAnalyticsProgressionStatus progressionStatus, const std::string& progression,
                                   int32_t score) = 0;
};
