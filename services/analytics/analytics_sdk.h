#pragma once
// The analytics SDK as the facade sees it: initialise, custom user id, progression, design
// and ad events, with the SDK's own value numbers. No real SDK is part of this game; the
// application installs an adapter (SqliteAnalyticsSdk records every call), and a real SDK
// can take its place behind the same interface.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/data/enum.h"

namespace engine {
class Application;
}

enum class AnalyticsSdkProgressionStatus : int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

enum class AnalyticsSdkAdAction : int32_t {
  Undefined = 0,
  Clicked = 1,
  Show = 2,
  FailedShow = 3,
  RewardReceived = 4,
  Request = 5,
  Loaded = 6
};

enum class AnalyticsSdkAdType : int32_t {
  Undefined = 0,
  Video = 1,
  RewardedVideo = 2,
  Playable = 3,
  Interstitial = 4,
  OfferWall = 5,
  Banner = 6
};

enum class AnalyticsSdkAdError : int32_t {
  Undefined = 0,
  Unknown = 1,
  Offline = 2,
  NoFill = 3,
  InternalError = 4,
  InvalidRequest = 5,
  UnableToPrecache = 6
};

ENGINE_ENUM_MEMBERS(AnalyticsSdkProgressionStatus, Undefined, Start, Complete, Fail)
ENGINE_ENUM_MEMBERS(AnalyticsSdkAdAction, Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded)
ENGINE_ENUM_MEMBERS(AnalyticsSdkAdType, Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner)
ENGINE_ENUM_MEMBERS(AnalyticsSdkAdError, Undefined, Unknown, Offline, NoFill, InternalError, InvalidRequest,
                    UnableToPrecache)

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  virtual void Initialize() = 0;
  // No id clears it.
  virtual void SetCustomUserId(const std::optional<std::string>& userId) = 0;
  // Only the first progression level is used.
  virtual void AddProgressionEvent(AnalyticsSdkProgressionStatus status, const std::string& progression01) = 0;
  virtual void AddProgressionEvent(AnalyticsSdkProgressionStatus status, const std::string& progression01,
                                   int32_t score) = 0;
  virtual void AddDesignEvent(const std::string& eventId) = 0;
  virtual void AddDesignEvent(const std::string& eventId, float value) = 0;
  virtual void AddAdEvent(AnalyticsSdkAdAction action, AnalyticsSdkAdType type, const std::string& adSdkName,
                          const std::string& placement) = 0;
  virtual void AddAdEvent(AnalyticsSdkAdAction action, AnalyticsSdkAdType type, const std::string& adSdkName,
                          const std::string& placement, AnalyticsSdkAdError noAdReason) = 0;
};

// Makes `sdk` the application's analytics SDK (null: none).
void InstallAnalyticsSdk(engine::Application& app, std::unique_ptr<AnalyticsSdk> sdk);
// The installed SDK, or one that drops every call when none is installed.
AnalyticsSdk& AnalyticsSdkOf(engine::Application& app);
