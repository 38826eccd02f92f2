/*
 * Checks helpers that ask whether two dates agree in their calendar fields from the year down to a
 * given unit, and one that formats a date as a digit-only stamp. The comparisons go by fields and
 * not by elapsed time, so moments minutes apart can fall on different days. The stamp has a fixed
 * width: year, month, day, hour, minute, second and seven digits of fraction.
 */
#include <gtest/gtest.h>

#include "kit/ext/orv_date_time_ext.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using D = OrvDateTimeExt;

TEST(OrvDateTimeExtTest, EachComparisonLooksAtTheFieldsDownToItsUnit) {
  // These two are only two minutes apart, but midnight lies between them.
  const DateTime lateEvening(2024, 3, 5, 23, 59, 0);
  const DateTime nextMorning(2024, 3, 6, 0, 1, 0);
  EXPECT_FALSE(D::IsSameDay(lateEvening, nextMorning));
  EXPECT_TRUE(D::IsSameMonth(lateEvening, nextMorning));
  EXPECT_TRUE(D::IsSameYear(lateEvening, nextMorning));

  const DateTime ten(2024, 3, 5, 10, 0, 0);
  const DateTime tenToEleven(2024, 3, 5, 10, 59, 59);
  EXPECT_TRUE(D::IsSameHour(ten, tenToEleven));
  EXPECT_FALSE(D::IsSameMinute(ten, tenToEleven));
  // One second separates these and the hour changes, while the pair above is almost an hour apart
  // within the same hour.
  EXPECT_FALSE(D::IsSameHour(tenToEleven, DateTime(2024, 3, 5, 11, 0, 0)));
  // The same hour of another day is another hour.
  EXPECT_FALSE(D::IsSameHour(ten, DateTime(2024, 3, 6, 10, 0, 0)));

  // The same month of another year is another month.
  EXPECT_FALSE(D::IsSameMonth(DateTime(2023, 3, 5), DateTime(2024, 3, 5)));
  EXPECT_FALSE(D::IsSameYear(DateTime(2023, 12, 31, 23, 59, 59), DateTime(2024, 1, 1)));

  const DateTime second(2024, 3, 5, 10, 0, 7, 250);
  EXPECT_TRUE(D::IsSameSecond(second, DateTime(2024, 3, 5, 10, 0, 7, 999)));
  EXPECT_FALSE(D::IsSameMillisecond(second, DateTime(2024, 3, 5, 10, 0, 7, 251)));
}

TEST(OrvDateTimeExtTest, MillisecondsIgnoreFinerTicksAndKindsAreNotConverted) {
  const DateTime base(2024, 3, 5, 10, 0, 7, 250);
  // A tick is 100 nanoseconds, so a millisecond has 10,000 of them: 9,999 more stay within
  // millisecond 250, and 10,000 reach 251.
  EXPECT_TRUE(D::IsSameMillisecond(base, base + TimeSpan(9'999)));
  EXPECT_FALSE(D::IsSameMillisecond(base, base + TimeSpan(10'000)));
  // Both dates hold the same ticks and differ only in kind. Converting one to the other's kind
  // could shift it by the machine's time zone and make the result depend on where the test runs.
  const DateTime utc(base.Ticks(), DateTimeKind::Utc);
  const DateTime local(base.Ticks(), DateTimeKind::Local);
  EXPECT_TRUE(D::IsSameMillisecond(utc, local));
  EXPECT_TRUE(D::IsSameDay(utc, local));
}

TEST(OrvDateTimeExtTest, LongTimeStampIsTwentyOneDigitsWithTheSevenDigitFraction) {
  const DateTime when = DateTime(2024, 3, 5, 14, 7, 9) + TimeSpan(1'234'567);
  // The last seven digits are the ticks within the second: 1,234,567 ticks are 0.1234567 s.
  EXPECT_EQ(D::ToLongTimeStampString(when), "202403051407091234567");
  EXPECT_EQ(D::ToLongTimeStampString(DateTime(2024, 12, 31, 23, 0, 0)), "202412312300000000000");
  EXPECT_EQ(D::ToLongTimeStampString(DateTime::MaxValue), "999912312359599999999");
  // Years before 1000 are padded to four digits, so every stamp has 21 digits.
  EXPECT_EQ(D::ToLongTimeStampString(DateTime::MinValue), "000101010000000000000");
  // One millisecond is 10,000 ticks, which is padded to 0010000, just as the year 987 becomes
  // 0987.
  EXPECT_EQ(D::ToLongTimeStampString(DateTime(987, 6, 5, 4, 3, 2, 1)), "098706050403020010000");
}

}  // namespace
