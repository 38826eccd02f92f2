/*
 * Compares date-times at a chosen precision and prints a fixed-width stamp. Units of constant
 * length, from day to millisecond, go through SameUnit, which divides ticks; months and years vary
 * in length, so their calendar fields are compared instead.
 */
#include "kit/ext/orv_date_time_ext.h"

#include <cstdint>
#include <cstdio>

namespace {

using engine::DateTime;
using engine::TimeSpan;

// Ticks count from midnight, so equal ticks of the unit mean equal fields down to it.
bool SameUnit(const DateTime& a, const DateTime& b, int64_t ticksPerUnit) {
  // Integer division drops what lies below the unit: at 10,000 ticks per millisecond, 10,000 and
  // 19,999 both give 1, while 20,000 gives 2.
  return a.Ticks() / ticksPerUnit == b.Ticks() / ticksPerUnit;
}

}  // namespace

bool OrvDateTimeExt::IsSameYear(const DateTime& source, const DateTime& value) { return source.Year() == value.Year(); }

bool OrvDateTimeExt::IsSameMonth(const DateTime& source, const DateTime& value) {
  // Without the year, March 2023 and March 2024 would match.
  return source.Year() == value.Year() && source.Month() == value.Month();
}

bool OrvDateTimeExt::IsSameDay(const DateTime& source, const DateTime& value) {
  return SameUnit(source, value, TimeSpan::TicksPerDay);
}

bool OrvDateTimeExt::IsSameHour(const DateTime& source, const DateTime& value) {
  return SameUnit(source, value, TimeSpan::TicksPerHour);
}

bool OrvDateTimeExt::IsSameMinute(const DateTime& source, const DateTime& value) {
  return SameUnit(source, value, TimeSpan::TicksPerMinute);
}

bool OrvDateTimeExt::IsSameSecond(const DateTime& source, const DateTime& value) {
  return SameUnit(source, value, TimeSpan::TicksPerSecond);
}

bool OrvDateTimeExt::IsSameMillisecond(const DateTime& source, const DateTime& value) {
  return SameUnit(source, value, TimeSpan::TicksPerMillisecond);
}

std::string OrvDateTimeExt::ToLongTimeStampString(const DateTime& source) {
  char text[32];
  // The remainder stays below 10,000,000, so it fits the seven padded digits: 1234 ticks print as
  // 0001234.
  const long long fraction = source.Ticks() % TimeSpan::TicksPerSecond;
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%07lld", source.Year(), source.Month(), source.Day(),
                source.Hour(), source.Minute(), source.Second(), fraction);
  return text;
}
