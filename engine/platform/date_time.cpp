/*
 * Does the arithmetic behind time spans and dates, both held as one signed 64-bit tick count.
 * Calendar fields pass through a day number counted from 1970-01-01, which is shifted so that tick
 * 0 is 0001-01-01. Constructors and parsers check fields before handing them to the conversion
 * helpers, which do no checks of their own. Time zone offsets come from the C library in whole
 * seconds and are applied to the full tick count, so fractions survive a conversion.
 */
#include "engine/platform/date_time.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

constexpr int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
constexpr int64_t kTicksPerDay = TimeSpan::TicksPerDay;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kDaysToUnixEpoch = 719'162;
constexpr int64_t kUnixEpochTicks = kDaysToUnixEpoch * kTicksPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count as the end of the previous year, which puts the leap day last and
  // keeps it out of the month formula. For 2024-03-05 the year stays 2024, era is 5, yoe 24, doy 4
  // and doe 8770, which gives day 19787.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are lowered by 399 first to get a floor.
  // That keeps yoe within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // The term (153 * n + 2) / 5 is the number of days before month n counted from March: 0, 31, 61,
  // 92 and so on.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int year;
  int month;
  int day;
};

constexpr Civil CivilFromDays(int64_t z) {
  // Moves the origin to 0000-03-01, where a 400-year block of 146097 days begins, so the steps of
  // DaysFromCivil can be undone in reverse.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days so that dividing by 365 gives the year. The last term matters on day
  // 146096 only, the final leap day of the block: without it the quotient would be 400 instead of
  // 399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month counted from March, 0 to 11. Day 19787 has doe 8770, yoe 24 and doy 4, so mp is 0 and
  // the date comes back as 2024-03-05.
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

constexpr bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be 1 to 12, because it indexes the table directly.
constexpr int DaysInMonth(int y, int m) {
  constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

bool ValidDate(int y, int m, int d) {
  // The order matters: the month is tested before DaysInMonth uses it as an index.
  return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

// Second 60 is refused, so a leap second cannot be expressed.
bool ValidTime(int h, int mi, int s) { return h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60; }

// The earliest date, 0001-01-01, has day number -719162 and therefore gives tick 0.
int64_t DateToTicks(int y, int m, int d) { return (DaysFromCivil(y, m, d) + kDaysToUnixEpoch) * kTicksPerDay; }

int64_t TimeToTicks(int h, int mi, int s) { return (int64_t{h} * 3600 + int64_t{mi} * 60 + s) * kTicksPerSecond; }

// Rounds toward minus infinity for a non-zero divisor. Half a second before 1970 is -5'000'000
// ticks, and dividing by 10'000'000 gives second -1 where plain division would give 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Seconds east of UTC of the machine's time zone at the UTC instant `t`.
int64_t OffsetAtUtc(std::time_t t) {
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  // Reading the local fields back as if they were UTC gives the wall clock in seconds, and the
  // distance to the true instant is the offset. One hour east of UTC, instant 0 reads 01:00:00, so
  // the result is 3600.
  return static_cast<int64_t>(timegm(&local)) - static_cast<int64_t>(t);
}

// Seconds east of UTC of the machine's time zone at the local wall time `wall` (seconds
// since 1970-01-01 of the wall clock).
int64_t OffsetAtLocal(int64_t wall) {
  const std::time_t w = static_cast<std::time_t>(wall);
  std::tm fields{};
  if (!gmtime_r(&w, &fields)) return 0;
  // A negative flag makes mktime decide whether daylight saving applies. The zero left by
  // initialization would claim standard time for summer dates too.
  fields.tm_isdst = -1;
  const std::time_t utc = std::mktime(&fields);
  return wall - static_cast<int64_t>(utc);
}

// Saturates instead of throwing, for results that a time zone shift moves past either end of the
// calendar.
int64_t Clamp(int64_t ticks) { return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks); }

[[noreturn]] void FormatError(std::string_view what, std::string_view text) {
  throw std::invalid_argument(std::string(what) + ": \"" + std::string(text) + "\"");
}

// A small cursor over text being parsed.
struct Reader {
  // A view only: the characters must outlive the reader.
  std::string_view text;
  size_t pos = 0;

  bool AtEnd() const { return pos == text.size(); }
  // Leaves the position alone on a mismatch, which lets the parsers probe for optional parts such
  // as a sign or a fraction.
  bool Take(char c) {
    if (pos < text.size() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  // Reads min..max decimal digits; false when fewer than min are there.
  bool Digits(size_t min, size_t max, int64_t& value, size_t* count = nullptr) {
    // Digits stay consumed even when too few are found. The value cannot overflow while max is at
    // most 18, and the callers ask for 8 at most.
    size_t n = 0;
    value = 0;
    while (n < max && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      value = value * 10 + (text[pos] - '0');
      ++pos;
      ++n;
    }
    // The count keeps what the value loses: ".5" and ".05" both read as 5 and differ only in their
    // number of digits.
    if (count) *count = n;
    return n >= min;
  }
  bool NextIsDigit() const { return pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; }
};

// Seven fraction digits from one to seven read, as ticks.
int64_t FractionTicks(int64_t digits, size_t count) {
  // Scales by the digits that are missing: ".05" arrives as 5 with count 2 and becomes 500'000
  // ticks.
  for (size_t i = count; i < 7; ++i) digits *= 10;
  return digits;
}

void AppendPadded(std::string& out, uint64_t value, int width) {
  std::string digits = std::to_string(value);
  // The width is a minimum; a longer number is written whole.
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

TimeSpan SpanFromUnits(double value, double ticksPerUnit) {
  // Halves round away from zero.
  const double ticks = std::round(value * ticksPerUnit);
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (!(ticks >= -9223372036854775808.0 && ticks < 9223372036854775808.0)) {
    throw std::out_of_range("TimeSpan: value out of range");
  }
  return TimeSpan(static_cast<int64_t>(ticks));
}

int64_t CheckedAdd(int64_t a, int64_t b, const char* what) {
  int64_t r = 0;
  // The builtin reports overflow without performing a signed addition that overflows, which would
  // be undefined behaviour.
  if (__builtin_add_overflow(a, b, &r)) throw std::out_of_range(what);
  return r;
}

}  // namespace

// ---- TimeSpan ----

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

// Parts may be negative or exceed their usual range, since they are simply summed: 90 minutes
// become 01:30:00.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
  // The seconds fit into 64 bits whatever the parts; only the ticks can overflow.
  const int64_t totalSeconds = int64_t{days} * 86400 + int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds;
  // The product must be stored in ticks_ before the second call adds the milliseconds to it.
  if (__builtin_mul_overflow(totalSeconds, kTicksPerSecond, &ticks_) ||
      __builtin_add_overflow(ticks_, int64_t{milliseconds} * TicksPerMillisecond, &ticks_)) {
    throw std::out_of_range("TimeSpan: value out of range");
  }
}

// The unit sizes are all below 2^53 and convert to double exactly. FromDays(1.5) gives
// 1'296'000'000'000 ticks.
TimeSpan TimeSpan::FromDays(double days) { return SpanFromUnits(days, TicksPerDay); }
TimeSpan TimeSpan::FromHours(double hours) { return SpanFromUnits(hours, TicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return SpanFromUnits(minutes, TicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return SpanFromUnits(seconds, TicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return SpanFromUnits(milliseconds, TicksPerMillisecond); }

std::string TimeSpan::ToString() const {
  std::string out;
  // The magnitude in unsigned arithmetic, so that MinValue has one too.
  const uint64_t magnitude = ticks_ < 0 ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
  if (ticks_ < 0) out += '-';
  // Each unit is divided out and the remainder passed on. For 937'845'000'000 ticks that yields 1
  // day, 2 hours, 3 minutes, 4 seconds and a rest of 5'000'000, written "1.02:03:04.5000000".
  const uint64_t days = magnitude / TicksPerDay;
  uint64_t rest = magnitude % TicksPerDay;
  if (days != 0) {
    out += std::to_string(days);
    out += '.';
  }
  AppendPadded(out, rest / TicksPerHour, 2);
  rest %= TicksPerHour;
  out += ':';
  AppendPadded(out, rest / TicksPerMinute, 2);
  rest %= TicksPerMinute;
  out += ':';
  AppendPadded(out, rest / TicksPerSecond, 2);
  rest %= TicksPerSecond;
  if (rest != 0) {
    out += '.';
    AppendPadded(out, rest, 7);
  }
  return out;
}

TimeSpan TimeSpan::Parse(std::string_view text) {
  constexpr std::string_view kError = "TimeSpan: text is not in the form [-][d.]hh:mm:ss[.fffffff]";
  Reader r{text};
  const bool negative = r.Take('-');
  int64_t first = 0, days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
  size_t firstDigits = 0;
  // This number may be days or hours, and only the character after it tells which. Eight digits
  // are enough for the longest span, which is a little over 10'675'199 days.
  if (!r.Digits(1, 8, first, &firstDigits)) FormatError(kError, text);
  if (r.Take('.')) {
    days = first;
    if (!r.Digits(1, 2, hours)) FormatError(kError, text);
  } else {
    // Catches text such as "001:00:00", whose value would pass the range check further down.
    if (firstDigits > 2) FormatError(kError, text);
    hours = first;
  }
  if (!r.Take(':') || !r.Digits(1, 2, minutes) || !r.Take(':') || !r.Digits(1, 2, seconds)) FormatError(kError, text);
  if (r.Take('.')) {
    size_t count = 0;
    if (!r.Digits(1, 7, fraction, &count)) FormatError(kError, text);
    fraction = FractionTicks(fraction, count);
  }
  // Trailing characters, spaces included, make the text invalid.
  if (!r.AtEnd()) FormatError(kError, text);
  // Hours stop at 23 even without a day part, so a full day has to be written "1.00:00:00".
  if (hours > 23 || minutes > 59 || seconds > 59) FormatError("TimeSpan: component out of range", text);

  const uint64_t magnitude = static_cast<uint64_t>(days) * TicksPerDay +
                             static_cast<uint64_t>(TimeToTicks(static_cast<int>(hours), static_cast<int>(minutes),
                                                               static_cast<int>(seconds))) +
                             static_cast<uint64_t>(fraction);
  // A signed 64-bit count reaches one tick further below zero than above it, so the text of
  // MinValue needs the larger limit.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (magnitude > limit) FormatError("TimeSpan: value out of range", text);
  // Negating while still unsigned lets a magnitude of 2^63 become MinValue; negating it as int64_t
  // would overflow.
  return TimeSpan(negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude));
}

TimeSpan TimeSpan::operator-() const {
  // MinValue has no positive counterpart.
  if (ticks_ == std::numeric_limits<int64_t>::min()) throw std::out_of_range("TimeSpan: negation overflows");
  return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
  return TimeSpan(CheckedAdd(ticks_, other.ticks_, "TimeSpan: sum out of range"));
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
  int64_t r = 0;
  // Subtracts directly instead of adding the negated operand, because negating MinValue throws
  // even where the difference fits: -1 tick minus MinValue is MaxValue.
  if (__builtin_sub_overflow(ticks_, other.ticks_, &r)) throw std::out_of_range("TimeSpan: difference out of range");
  return TimeSpan(r);
}

// ---- DateTime ----

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
  // Other methods rely on ticks being non-negative: their plain divisions and remainders would
  // round the wrong way below zero.
  if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("DateTime: ticks out of range");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind) : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : kind_(kind) {
  if (!ValidDate(year, month, day) || !ValidTime(hour, minute, second) || millisecond < 0 || millisecond > 999) {
    throw std::out_of_range("DateTime: date or time of day does not exist");
  }
  // Valid fields cannot leave the range, so no second check follows. The largest result,
  // 9999-12-31T23:59:59.999, is still 9'999 ticks below MaxTicks.
  ticks_ = DateToTicks(year, month, day) + TimeToTicks(hour, minute, second) +
           int64_t{millisecond} * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  const int64_t ticks = std::chrono::duration_cast<Ticks>(since).count();
  // The constructor with the extra argument checks nothing, so the value is clamped first.
  return DateTime(Clamp(ticks + kUnixEpochTicks), DateTimeKind::Utc, 0);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

// Year, Month and Day each repeat the whole conversion; code that needs all three, like ToString,
// converts once.
int DateTime::Year() const { return CivilFromDays(ticks_ / kTicksPerDay - kDaysToUnixEpoch).year; }
int DateTime::Month() const { return CivilFromDays(ticks_ / kTicksPerDay - kDaysToUnixEpoch).month; }
int DateTime::Day() const { return CivilFromDays(ticks_ / kTicksPerDay - kDaysToUnixEpoch).day; }

TimeSpan DateTime::LocalUtcOffset(const DateTime& local) {
  // The kind is not looked at: the ticks are taken as wall time whatever it says.
  const int64_t wall = FloorDiv(local.ticks_ - kUnixEpochTicks, kTicksPerSecond);
  return TimeSpan(OffsetAtLocal(wall) * kTicksPerSecond);
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  return DateTime(Clamp(ticks_ - LocalUtcOffset(*this).Ticks()), DateTimeKind::Utc, 0);
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  const int64_t seconds = FloorDiv(ticks_ - kUnixEpochTicks, kTicksPerSecond);
  const int64_t offset = OffsetAtUtc(static_cast<std::time_t>(seconds));
  // Seconds serve only to find the offset. Adding it to the original ticks keeps the part below
  // one second.
  return DateTime(Clamp(ticks_ + offset * kTicksPerSecond), DateTimeKind::Local, 0);
}

std::string DateTime::ToString() const {
  const Civil c = CivilFromDays(ticks_ / kTicksPerDay - kDaysToUnixEpoch);
  const int64_t timeOfDay = ticks_ % kTicksPerDay;
  std::string out;
  // The longest form has 33 characters: 27 up to the seventh fraction digit and 6 for the offset.
  out.reserve(33);
  AppendPadded(out, c.year, 4);
  out += '-';
  AppendPadded(out, c.month, 2);
  out += '-';
  AppendPadded(out, c.day, 2);
  out += 'T';
  AppendPadded(out, timeOfDay / TimeSpan::TicksPerHour, 2);
  out += ':';
  AppendPadded(out, timeOfDay / TimeSpan::TicksPerMinute % 60, 2);
  out += ':';
  AppendPadded(out, timeOfDay / kTicksPerSecond % 60, 2);
  out += '.';
  AppendPadded(out, timeOfDay % kTicksPerSecond, 7);
  if (kind_ == DateTimeKind::Utc) {
    out += 'Z';
  } else if (kind_ == DateTimeKind::Local) {
    const int64_t offsetMinutes = LocalUtcOffset(*this).Ticks() / TimeSpan::TicksPerMinute;
    // The sign is split off before dividing, so -210 minutes become "-03:30".
    const uint64_t magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    out += offsetMinutes < 0 ? '-' : '+';
    AppendPadded(out, magnitude / 60, 2);
    out += ':';
    AppendPadded(out, magnitude % 60, 2);
  }
  return out;
}

DateTime DateTime::Parse(std::string_view text) {
  constexpr std::string_view kError =
      "DateTime: text is not in the round-trip form yyyy-MM-ddTHH:mm:ss.fffffff[Z|+hh:mm]";
  Reader r{text};
  int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, fraction = 0;
  if (!r.Digits(4, 4, year) || !r.Take('-') || !r.Digits(2, 2, month) || !r.Take('-') || !r.Digits(2, 2, day) ||
      !r.Take('T') || !r.Digits(2, 2, hour) || !r.Take(':') || !r.Digits(2, 2, minute) || !r.Take(':') ||
      !r.Digits(2, 2, second)) {
    FormatError(kError, text);
  }
  if (r.Take('.')) {
    size_t count = 0;
    // An eighth digit is an error and is neither rounded nor dropped.
    if (!r.Digits(1, 7, fraction, &count) || r.NextIsDigit()) FormatError(kError, text);
    fraction = FractionTicks(fraction, count);
  }
  const int y = static_cast<int>(year), mo = static_cast<int>(month), d = static_cast<int>(day);
  const int h = static_cast<int>(hour), mi = static_cast<int>(minute), s = static_cast<int>(second);
  if (!ValidDate(y, mo, d) || !ValidTime(h, mi, s)) FormatError("DateTime: date or time of day does not exist", text);
  const int64_t ticks = DateToTicks(y, mo, d) + TimeToTicks(h, mi, s) + fraction;

  if (r.Take('Z')) {
    if (!r.AtEnd()) FormatError(kError, text);
    return DateTime(ticks, DateTimeKind::Utc, 0);
  }
  // Text ending here has no zone mark, so its ticks are kept unshifted.
  if (r.AtEnd()) return DateTime(ticks, DateTimeKind::Unspecified, 0);

  const bool negative = r.Take('-');
  if (!negative && !r.Take('+')) FormatError(kError, text);
  int64_t offsetHours = 0, offsetMinutes = 0;
  if (!r.Digits(2, 2, offsetHours) || !r.Take(':') || !r.Digits(2, 2, offsetMinutes) || !r.AtEnd()) {
    FormatError(kError, text);
  }
  // Offsets reach 14 hours either way: "+14:00" is accepted and "+14:01" is not.
  if (offsetMinutes > 59 || offsetHours * 60 + offsetMinutes > 14 * 60) {
    FormatError("DateTime: offset out of range", text);
  }
  const int64_t offset = (negative ? -1 : 1) * (offsetHours * 60 + offsetMinutes) * TimeSpan::TicksPerMinute;
  // An offset counts east of UTC, so it is subtracted: 14:07 at +01:00 is 13:07 UTC.
  const int64_t utc = ticks - offset;
  // Unlike the conversions, parsing refuses an instant outside the range:
  // "0001-01-01T00:00:00+01:00" would lie before tick 0.
  if (utc < 0 || utc > MaxTicks) FormatError("DateTime: value out of range", text);
  // The written offset is not kept; the result carries the machine's own local time for that
  // instant.
  return DateTime(utc, DateTimeKind::Utc, 0).ToLocalTime();
}

DateTime DateTime::operator+(TimeSpan span) const {
  const int64_t ticks = CheckedAdd(ticks_, span.Ticks(), "DateTime: value out of range");
  // CheckedAdd catches only 64-bit overflow; the public constructor then enforces the calendar
  // range.
  return DateTime(ticks, kind_);
}

DateTime DateTime::operator-(TimeSpan span) const {
  int64_t ticks = 0;
  if (__builtin_sub_overflow(ticks_, span.Ticks(), &ticks)) throw std::out_of_range("DateTime: value out of range");
  return DateTime(ticks, kind_);
}

}  // namespace engine
