#pragma once
// Date comparisons and the long time stamp, on the engine's engine::DateTime (ticks of
// 100 ns). Calendar fields are compared as stored: no time-zone conversion, and the kind
// (UTC, local, unspecified) is not looked at.
//
//   OrvDateTimeExt::IsSameDay(a, b);                 // same year, month and day
//   OrvDateTimeExt::ToLongTimeStampString(
//       engine::DateTime(2024, 3, 5, 14, 7, 9) + engine::TimeSpan(1234567));
//                                                    // "202403051407091234567"

#include <string>

#include "engine/platform/date_time.h"

class OrvDateTimeExt {
 public:
  OrvDateTimeExt() = delete;

  static bool IsSameYear(const engine::DateTime& source, const engine::DateTime& value);
  static bool IsSameMonth(const engine::DateTime& source, const engine::DateTime& value);
  static bool IsSameDay(const engine::DateTime& source, const engine::DateTime& value);
  static bool IsSameHour(const engine::DateTime& source, const engine::DateTime& value);
  static bool IsSameMinute(const engine::DateTime& source, const engine::DateTime& value);
  static bool IsSameSecond(const engine::DateTime& source, const engine::DateTime& value);
  // Finer ticks than the millisecond are ignored.
  static bool IsSameMillisecond(const engine::DateTime& source, const engine::DateTime& value);

  // "yyyyMMddHHmmssfffffff": year (four digits, zero-padded below 1000), month, day, hour
  // (00-23), minute, second, then the seven digits of the fraction of the second in 100 ns
  // units; always 21 digits, no separators.
  static std::string ToLongTimeStampString(const engine::DateTime& source);
};
