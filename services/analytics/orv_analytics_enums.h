/*
 * Names ad actions, ad types, ad errors and progression states for callers of the analytics
 * facade, which OrvRemoteAnalytics maps member by member to the SDK's own enumerations.
 */
#pragma once
// The foundation library's analytics vocabulary (32-bit values, as stored).

#include <cstdint>

#include "engine/data/enum.h"

enum class OrvAdAction : int32_t { Undefined = 0, Loaded = 1, Show = 2, Error = 3 };

enum class OrvAdType : int32_t { Undefined = 0, Video = 1, RewardedVideo = 2, Interstitial = 3, Banner = 4 };

enum class OrvAdError : int32_t {
  Undefined = 0,
  Unknown = 1,
  Offline = 2,
  NoFill = 3,
  InternalError = 4,
  InvalidRequest = 5,
  UnableToPrecache = 6
};

enum class OrvAnalyticsProgressionStatus : int32_t { Undefined = 0, Start = 1, Success = 2, Fail = 3 };

// Each list repeats its enumeration's members in order, so a new enumerator has to be added in
// both places.
ENGINE_ENUM_MEMBERS(OrvAdAction, Undefined, Loaded, Show, Error)
ENGINE_ENUM_MEMBERS(OrvAdType, Undefined, Video, RewardedVideo, Interstitial, Banner)
ENGINE_ENUM_MEMBERS(OrvAdError, Undefined, Unknown, Offline, NoFill, InternalError, InvalidRequest, UnableToPrecache)
ENGINE_ENUM_MEMBERS(OrvAnalyticsProgressionStatus, Undefined, Start, Success, Fail)
