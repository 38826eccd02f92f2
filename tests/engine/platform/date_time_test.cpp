/*
 * Checks the text forms, arithmetic, range limits and time-zone conversion of DateTime and
 * TimeSpan. Tables pair a value with its exact text and go both ways, formatting the value and
 * parsing the text, so a change on either side shows. Text that breaks the format must end in
 * std::invalid_argument, while a value computed or built out of range must end in
 * std::out_of_range. Tests of local time first hold a ScopedTimeZone: the zone is state of the
 * whole process, and fixing it makes the results independent of the machine.
 */
#include "engine/platform/date_time.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

// Sets the machine's time zone for one scope.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    // The old value is copied into a string because the setenv below may invalidate the pointer
    // that getenv returned.
    if (const char* old = getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    // The C library rereads TZ in tzset, so both the change and the restore call it.
    tzset();
  }
  ~ScopedTimeZone() {
    // An unset TZ differs from an empty one, so a variable that was absent is removed again
    // instead of being set to "".
    old_ ? setenv("TZ", old_->c_str(), 1) : unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(TimeSpanText, ConstantFormBothWays) {
  struct Case {
    TimeSpan span;
    const char* text;
  };
  // One tick is 100 ns, so TimeSpan(1) fills the seventh decimal. The minus covers the whole span:
  // minus three days and one tick more reads -3.00:00:00.0000001. MinValue ends in 808 where
  // MaxValue ends in 807, so its magnitude does not fit a positive 64-bit count and plain negation
  // cannot give it.
  const Case cases[] = {
      {TimeSpan(), "00:00:00"},
      {TimeSpan(0, 0, 30), "00:00:30"},
      {TimeSpan(1, 2, 3, 4, 500), "1.02:03:04.5000000"},
      {TimeSpan(23, 59, 59), "23:59:59"},
      {TimeSpan(1), "00:00:00.0000001"},
      {-TimeSpan(0, 1, 30), "-00:01:30"},
      {TimeSpan(-3 * TimeSpan::TicksPerDay - 1), "-3.00:00:00.0000001"},
      {TimeSpan::MaxValue, "10675199.02:48:05.4775807"},
      {TimeSpan::MinValue, "-10675199.02:48:05.4775808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.span.ToString(), c.text);
    EXPECT_EQ(TimeSpan::Parse(c.text), c.span) << c.text;
  }
}

TEST(TimeSpanText, ShorterFieldsAndFractionsParse) {
  EXPECT_EQ(TimeSpan::Parse("1:2:3"), TimeSpan(1, 2, 3));
  // Fraction digits count from the left: .5 is half a second, not five ticks.
  EXPECT_EQ(TimeSpan::Parse("00:00:00.5"), TimeSpan::FromMilliseconds(500));
  EXPECT_EQ(TimeSpan::Parse("-0.00:00:01"), TimeSpan(0, 0, -1));
}

TEST(TimeSpanText, BadTextIsAFormatError) {
  // A full day has to be written with a day field, so 24:00:00 is refused. The last two texts are
  // well formed but too large, the first of them by a single tick; parsing reports that as a
  // format error as well, not as std::out_of_range.
  for (const char* text : {"", "abc", "30", "00:30", "24:00:00", "00:60:00", "00:00:60", "1.24:00:00", "100:00:00",
                           "00:00:00.", "00:00:00.12345678", " 00:00:01", "00:00:01 ", "+00:00:01", "--00:00:01",
                           "1.-02:00:00", "10675199.02:48:05.4775808", "99999999.00:00:00"}) {
    EXPECT_THROW(TimeSpan::Parse(text), std::invalid_argument) << '"' << text << '"';
  }
}

TEST(TimeSpanArithmetic, ComponentsAndOverflow) {
  const TimeSpan s(1, 2, 3, 4, 5);
  EXPECT_EQ(s.Days(), 1);
  EXPECT_EQ(s.Hours(), 2);
  EXPECT_EQ(s.Minutes(), 3);
  EXPECT_EQ(s.Seconds(), 4);
  EXPECT_EQ(s.Milliseconds(), 5);
  EXPECT_DOUBLE_EQ(TimeSpan(0, 1, 30).TotalSeconds(), 90.0);
  EXPECT_EQ(TimeSpan(0, 0, 10) - TimeSpan(0, 0, 15), TimeSpan(0, 0, -5));
  EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), std::out_of_range);
  EXPECT_THROW(-TimeSpan::MinValue, std::out_of_range);
  // Two billion days are about 1.7e21 ticks, far past the 9.2e18 that a 64-bit count holds, so the
  // product must be checked and not wrap.
  EXPECT_THROW(TimeSpan(2'000'000'000, 0, 0, 0), std::out_of_range);
  EXPECT_THROW(TimeSpan::FromDays(1e300), std::out_of_range);
}

TEST(DateTimeText, RoundTripFormOfUtcAndUnspecifiedValues) {
  struct Case {
    DateTime value;
    const char* text;
  };
  // The added 1234567 ticks are 0.1234567 s; Millisecond() below gives the whole milliseconds of
  // that, 123.
  const DateTime sample = DateTime(2024, 3, 5, 14, 7, 9, DateTimeKind::Utc) + TimeSpan(1234567);
  const Case cases[] = {
      {sample, "2024-03-05T14:07:09.1234567Z"},
      {DateTime(sample.Ticks(), DateTimeKind::Unspecified), "2024-03-05T14:07:09.1234567"},
      {DateTime::MinValue, "0001-01-01T00:00:00.0000000"},
      {DateTime(DateTime::MaxTicks, DateTimeKind::Utc), "9999-12-31T23:59:59.9999999Z"},
      {DateTime(2000, 2, 29, DateTimeKind::Utc), "2000-02-29T00:00:00.0000000Z"},
      {DateTime(1969, 12, 31, 23, 59, 59, 999, DateTimeKind::Utc), "1969-12-31T23:59:59.9990000Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.ToString(), c.text);
    const DateTime back = DateTime::Parse(c.text);
    EXPECT_EQ(back.Ticks(), c.value.Ticks()) << c.text;
    // Kind is compared apart from the ticks because the suffix alone carries it: Z reads as Utc,
    // no suffix as Unspecified.
    EXPECT_EQ(back.Kind(), c.value.Kind()) << c.text;
  }
  EXPECT_EQ(sample.Year(), 2024);
  EXPECT_EQ(sample.Month(), 3);
  EXPECT_EQ(sample.Day(), 5);
  EXPECT_EQ(sample.Hour(), 14);
  EXPECT_EQ(sample.Minute(), 7);
  EXPECT_EQ(sample.Second(), 9);
  EXPECT_EQ(sample.Millisecond(), 123);
}

TEST(DateTimeText, ShortFractionsParse) {
  EXPECT_EQ(DateTime::Parse("2024-03-05T14:07:09Z"), DateTime(2024, 3, 5, 14, 7, 9, DateTimeKind::Utc));
  EXPECT_EQ(DateTime::Parse("2024-03-05T14:07:09.5"), DateTime(2024, 3, 5, 14, 7, 9, 500));
}

TEST(DateTimeText, LocalValuesCarryTheMachinesOffset) {
  // POSIX writes the offset with the sign reversed, so -5:30 lies east of UTC. The angle brackets
  // allow a zone name with a sign and digits.
  ScopedTimeZone zone("<+0530>-5:30");  // India, a fixed offset of +05:30
  const DateTime local(2024, 3, 5, 14, 7, 9, DateTimeKind::Local);
  EXPECT_EQ(local.ToString(), "2024-03-05T14:07:09.0000000+05:30");
  EXPECT_EQ(DateTime::Parse(local.ToString()), local);
  // Another offset names the same instant, given in local time.
  EXPECT_EQ(DateTime::Parse("2024-03-05T10:00:00.0000000-01:00"), DateTime(2024, 3, 5, 16, 30, 0, DateTimeKind::Local));
  EXPECT_EQ(DateTime::Parse("2024-03-05T10:00:00+00:00").ToUniversalTime(),
            DateTime(2024, 3, 5, 10, 0, 0, DateTimeKind::Utc));
  // 08:00 UTC plus 5:30 is 13:30 local time.
  EXPECT_EQ(DateTime(2024, 3, 5, 8, 0, 0, DateTimeKind::Utc).ToLocalTime(),
            DateTime(2024, 3, 5, 13, 30, 0, DateTimeKind::Local));
}

TEST(DateTimeText, LocalOffsetFollowsDaylightSaving) {
  // The string spells out the rule itself: summer time from the last Sunday of March to the last
  // Sunday of October. January therefore gets +01:00 and July +02:00.
  ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");  // Central Europe
  EXPECT_EQ(DateTime(2024, 1, 15, 12, 0, 0, DateTimeKind::Local).ToString(), "2024-01-15T12:00:00.0000000+01:00");
  EXPECT_EQ(DateTime(2024, 7, 15, 12, 0, 0, DateTimeKind::Local).ToString(), "2024-07-15T12:00:00.0000000+02:00");
  EXPECT_EQ(DateTime(2024, 7, 15, 10, 0, 0, DateTimeKind::Utc).ToLocalTime().Hour(), 12);
}

TEST(DateTimeText, BadTextIsAFormatError) {
  // Fields have fixed widths, and an offset needs two-digit hours, a colon and minutes below 60.
  // The two texts at the ends of the calendar are valid as written, but applying their offset
  // moves them an hour before the first or past the last instant.
  for (const char* text : {"",
                           "yesterday",
                           "2024-03-05",
                           "2024-03-05 14:07:09Z",
                           "2024-3-05T14:07:09Z",
                           "2024-02-30T00:00:00Z",
                           "2023-02-29T00:00:00Z",
                           "0000-01-01T00:00:00Z",
                           "2024-13-01T00:00:00Z",
                           "2024-03-05T24:00:00Z",
                           "2024-03-05T14:60:09Z",
                           "2024-03-05T14:07:60Z",
                           "2024-03-05T14:07:09.Z",
                           "2024-03-05T14:07:09.12345678Z",
                           "2024-03-05T14:07:09ZZ",
                           "2024-03-05T14:07:09+5:00",
                           "2024-03-05T14:07:09+05",
                           "2024-03-05T14:07:09+15:00",
                           "2024-03-05T14:07:09+05:60",
                           "0001-01-01T00:00:00+01:00",
                           "9999-12-31T23:59:59-01:00",
                           "2024-03-05T14:07:09 ",
                           "2024-03-05T14:07:09z"}) {
    EXPECT_THROW(DateTime::Parse(text), std::invalid_argument) << '"' << text << '"';
  }
}

TEST(DateTimeValues, RangeIsChecked) {
  EXPECT_THROW(DateTime(-1), std::out_of_range);
  EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
  EXPECT_THROW(DateTime::MaxValue + TimeSpan(1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue - TimeSpan(1), std::out_of_range);
  // 2024 is a leap year, so February 29 lies between the two dates and the difference is two days.
  EXPECT_EQ(DateTime(2024, 3, 1) - DateTime(2024, 2, 28), TimeSpan(2, 0, 0, 0));
}

TEST(DateTimeValues, NowIsNearTheSystemClock) {
  const DateTime now = DateTime::UtcNow();
  EXPECT_EQ(now.Kind(), DateTimeKind::Utc);
  // Subtracting the ticks of 1970-01-01 turns the count into Unix seconds. The tolerance of 2
  // covers the cut-off fraction and the moment between the two clock readings.
  const int64_t unixSeconds = (now.Ticks() - DateTime(1970, 1, 1).Ticks()) / TimeSpan::TicksPerSecond;
  EXPECT_NEAR(static_cast<double>(unixSeconds), static_cast<double>(time(nullptr)), 2.0);
}

}  // namespace
