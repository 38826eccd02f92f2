#pragma once
// The generic base of analytics facades: level progression names ("Level-" and the level
// number), level start, success and fail as progression events, and initialisation by itself
// before the first frame.

#include <optional>
#include <string>

#include "core/services/orv_global_singleton_base.h"
#include "services/analytics/i_orv_analytics.h"

// OrvAnalyticsBase<T> is OrvAnalyticsBase<T, T>.
template <class TInstance, class TConcrete = TInstance>
class OrvAnalyticsBase : public OrvGlobalSingletonBase<TInstance, TConcrete>, public virtual IOrvAnalytics {
  using SingletonBase = OrvGlobalSingletonBase<TInstance, TConcrete>;

 public:
  static constexpr const char* levelPrefix = "Level-";

  using IOrvAnalytics::Initialize;

  bool IsAutoInitialized() const override { return isAutoInitialized; }
  void SetIsAutoInitialized(bool value) override { isAutoInitialized = value; }
  const std::optional<std::string>& UserId() const override { return userId_; }
  void SetUserId(std::optional<std::string> userId) override { userId_ = std::move(userId); }

  // Before the first frame: initialises when IsAutoInitialized; otherwise the facade waits
  // for a caller to initialise it.
  void Start() override {
    if (!IsAutoInitialized()) return;
    Initialize();
    this->SetIsInitialized(true);
  }

  void NewAdEvent(OrvAdAction adAction, OrvAdType adType, const std::string& adProviderName,
                  const std::string& adPlacement) override = 0;
  void NewAdEvent(OrvAdAction adAction, OrvAdType adType, const std::string& adProviderName,
                  const std::string& adPlacement, OrvAdError noAdReason) override = 0;
  void NewDesignEvent(const std::string& eventName) override = 0;
  void NewDesignEvent(const std::string& eventName, float eventValue) override = 0;
  void NewProgressionEvent(OrvAnalyticsProgressionStatus progressionStatus,
                           const std::string& progression) override = 0;
  void NewProgressionEvent(OrvAnalyticsProgressionStatus progressionStatus, const std::string& progression,
                           int32_t score) override = 0;

  // Does not look at IsInitialized: every call initialises again.
  void Initialize(const std::optional<std::string>& userId) override {
    if (userId && !userId->empty()) SetUserId(*userId);
    Initialize();
  }

  // The number forms go through the text forms, so overriding a text form changes both.
  void LevelFail(int levelIndex) override { LevelFail(LevelName(levelIndex)); }
  void LevelFail(const std::string& progression) override {
    NewProgressionEvent(OrvAnalyticsProgressionStatus::Fail, progression);
  }
  void LevelSuccess(int levelIndex) override { LevelSuccess(LevelName(levelIndex)); }
  void LevelSuccess(const std::string& progression) override {
    NewProgressionEvent(OrvAnalyticsProgressionStatus::Success, progression);
  }
  void LevelStart(int levelIndex) override { LevelStart(LevelName(levelIndex)); }
  void LevelStart(const std::string& progression) override {
    NewProgressionEvent(OrvAnalyticsProgressionStatus::Start, progression);
  }

  // A per-scene setting where the facade is placed in a scene.
  bool isAutoInitialized = true;

  template <class B>
  static void Reflect(B& t) {
    t.Field("isAutoInitialized", &OrvAnalyticsBase::isAutoInitialized);
  }

 protected:
  // "Level-" and the number in plain decimal: 0 gives Level-0, 12 gives Level-12.
  static std::string LevelName(int levelIndex) { return levelPrefix + std::to_string(levelIndex); }

 private:
  std::optional<std::string> userId_;
};
