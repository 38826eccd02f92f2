#pragma once
// Calendar values counted in ticks of 100 nanoseconds: a time span, and a date and time of
// day from 0001-01-01 to 9999-12-31 with its kind (UTC, the machine's local time, or
// unspecified). Their text forms are culture-invariant:
//
//   DateTime: "2024-03-05T14:07:09.1234567Z" (UTC), "...1234567+01:00" (local, with the
//             machine's offset at that time), "...1234567" (unspecified)
//   TimeSpan: "[-][d.]hh:mm:ss[.fffffff]", days and fraction only when not zero
//             ("00:00:30", "1.02:03:04.5000000")
//
// Parse reads those forms back and throws std::invalid_argument on any other text.
// Arithmetic leaving the range throws std::out_of_range.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class TimeSpan {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
  static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

  static const TimeSpan Zero;
  static const TimeSpan MinValue;
  static const TimeSpan MaxValue;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
  TimeSpan(int hours, int minutes, int seconds);
  TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

  static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
  // Rounded to the nearest tick.
  static TimeSpan FromDays(double days);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMilliseconds(double milliseconds);

  constexpr int64_t Ticks() const { return ticks_; }
  // The components carry the sign of the span.
  int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
  int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
  int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
  int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
  int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }
  double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
  double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
  double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
  double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
  double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

  // The constant form "[-][d.]hh:mm:ss[.fffffff]".
  std::string ToString() const;
  // Reads the constant form (hours, minutes and seconds of one or two digits, one to seven
  // fraction digits); throws std::invalid_argument on other text or a span out of range.
  static TimeSpan Parse(std::string_view text);

  TimeSpan operator-() const;
  TimeSpan operator+(TimeSpan other) const;
  TimeSpan operator-(TimeSpan other) const;
  TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
 public:
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999

  static const DateTime MinValue;
  static const DateTime MaxValue;

  // 0001-01-01T00:00:00, unspecified.
  constexpr DateTime() = default;
  // Throws std::out_of_range for ticks outside [0, MaxTicks].
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // Throws std::out_of_range for a date or time of day that does not exist.
  DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static DateTime UtcNow();
  static DateTime Now();

  int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
  int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
  int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
  DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

  // Conversions through the machine's time zone. An unspecified value counts as local for
  // ToUniversalTime and as UTC for ToLocalTime; results beyond the range are clamped.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;
  // The machine's offset from UTC at this local wall time.
  static TimeSpan LocalUtcOffset(const DateTime& local);

  // The round-trip form "yyyy-MM-ddTHH:mm:ss.fffffff" followed by "Z" (UTC), the machine's
  // offset "+hh:mm" (local) or nothing (unspecified).
  std::string ToString() const;
  // Reads the round-trip form (one to seven fraction digits, or none) keeping the kind: "Z"
  // gives UTC; an offset gives the same instant in the machine's local time, kind local;
  // nothing gives unspecified. Throws std::invalid_argument on other text.
  static DateTime Parse(std::string_view text);

  DateTime operator+(TimeSpan span) const;
  DateTime operator-(TimeSpan span) const;
  TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }
  // Values are equal when both their ticks and their kinds are.
  auto operator<=>(const DateTime&) const = default;

 private:
  constexpr DateTime(int64_t ticks, DateTimeKind kind, int /*unchecked*/) : ticks_(ticks), kind_(kind) {}

  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{0, DateTimeKind::Unspecified, 0};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTimeKind::Unspecified, 0};

}  // namespace engine
