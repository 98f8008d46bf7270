// Tests of the one timestamp form the core accepts (YYYY-MM-DDThh:mm:ss with an ignored suffix),
// day numbers and epoch seconds.
#include "kovra/timestamps.hpp"

#include <gtest/gtest.h>

namespace kovra::compute {
namespace {

// The table drives parse_timestamp alone. The date and time parts are checked as a real calendar
// instant: 2000 has a February 29 while 2100 does not, and second 60 is refused. A suffix may
// follow the seconds directly, but one that starts with a space is refused.
TEST(Timestamps, AcceptedForms) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"2024-02-29T10:00:00", true},
      {"2023-02-29T10:00:00", false},
      {"2100-02-29T00:00:00", false},
      {"2000-02-29T00:00:00", true},
      {"2024-01-05 10:00:00", true},
      {"2024-01-05T10:00:00Z", true},
      {"2024-01-05T10:00:00.123", true},
      {"2024-01-05T10:00:00+08:00", true},
      {"2024-01-05T10:00:00 Z", false},
      {"2024-01-05T10:00", false},
      {"0000-01-01T00:00:00", false},
      {"2024-13-01T00:00:00", false},
      {"2024-00-01T00:00:00", false},
      {"2024-01-01T24:00:00", false},
      {"2024-01-01T23:59:60", false},
      {"9999-12-31T23:59:59", true},
      {"2024-01-05", false},
      {"2024-1a-05T10:00:00", false},
      {"+024-01-05T10:00:00", false},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_timestamp(c.text).has_value(), c.ok) << c.text;
  // The offset is dropped, not applied: 10:00:00+08:00 counts as 10:00:00, the same second as the
  // text without a suffix.
  EXPECT_EQ(timestamp_epoch_seconds("2024-01-05T10:00:00+08:00"),
            timestamp_epoch_seconds("2024-01-05 10:00:00"));
}

TEST(Timestamps, DayNumbersAndFormatting) {
  EXPECT_EQ(days_from_civil(1970, 1, 1), 0);
  // From 1970 to 2000 there are 30 * 365 + 7 leap days = 10957 days, and February 29 lies 59 days
  // after January 1, so 11016.
  EXPECT_EQ(days_from_civil(2000, 2, 29), 11016);
  EXPECT_EQ(days_from_civil(1, 1, 1), -719162);
  EXPECT_EQ(days_from_civil(9999, 12, 31), 2932896);
  EXPECT_EQ(format_epoch_seconds(-1), "1969-12-31T23:59:59Z");
  // Zero seconds gives the missing-time marker that the earliest and latest searches skip, while
  // -1 is still an ordinary instant.
  EXPECT_EQ(format_epoch_seconds(0), kMissingTime);
  EXPECT_EQ(format_epoch_seconds(*timestamp_epoch_seconds("2024-01-05T09:59:59")),
            "2024-01-05T09:59:59Z");
  EXPECT_EQ(format_epoch_seconds(*timestamp_epoch_seconds("0001-01-01T00:00:00")),
            "0001-01-01T00:00:00Z");
}

// The range bounds are the first and last instants a text can name, and day numbers round
// towards the past on both sides of the epoch.
TEST(Timestamps, RangeBoundsAndDayNumbersOfSeconds) {
  EXPECT_EQ(kFirstTimestampSeconds, days_from_civil(1, 1, 1) * 86400);
  // The last day number names midnight, so 86399 more seconds are needed to reach 23:59:59.
  EXPECT_EQ(kLastTimestampSeconds, days_from_civil(9999, 12, 31) * 86400 + 86399);
  EXPECT_EQ(kFirstTimestampSeconds, *timestamp_epoch_seconds("0001-01-01T00:00:00"));
  EXPECT_EQ(kLastTimestampSeconds, *timestamp_epoch_seconds("9999-12-31T23:59:59"));
  struct Case {
    std::int64_t seconds;
    bool within;
    std::int64_t day;
  };
  // Negative seconds show the rounding: -1 / 86400 would truncate to day 0, but the day is -1, and
  // -86401 falls in day -2. The rows just outside the range still get a day number.
  const Case cases[] = {
      {kFirstTimestampSeconds - 1, false, -719163},
      {kFirstTimestampSeconds, true, -719162},
      {-86401, true, -2},
      {-86400, true, -1},
      {-1, true, -1},
      {0, true, 0},
      {86399, true, 0},
      {86400, true, 1},
      {kLastTimestampSeconds, true, 2932896},
      {kLastTimestampSeconds + 1, false, 2932897},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(within_timestamp_range(c.seconds), c.within) << c.seconds;
    EXPECT_EQ(epoch_day_of(c.seconds), c.day) << c.seconds;
  }
}

TEST(Timestamps, ValidationMessages) {
  EXPECT_FALSE(validate_timestamp_text("t", "2024-01-05T10:00:00"));
  EXPECT_EQ(validate_timestamp_text("close_times[3]", "2024-01-05")->message,
            "close_times[3] 必须是有效 ISO 日期时间");
  // The 20 bytes up to the dot plus 45 digits make 65. An ignored suffix still counts towards the
  // limit, and cutting one byte gives the longest accepted text.
  std::string long_text = "2024-01-05T10:00:00." + std::string(45, '1');
  ASSERT_EQ(long_text.size(), 65U);
  EXPECT_EQ(validate_timestamp_text("x", long_text)->message, "x 最多允许 64 字节");
  EXPECT_FALSE(validate_timestamp_text("x", long_text.substr(0, 64)));
}

// The real times stand out of order behind the marker, so neither search can pass by taking the
// first or last entry. A list of markers alone has no result.
TEST(Timestamps, EarliestAndLatestSkipTheMarker) {
  std::vector<std::string> t{std::string(kMissingTime), "2024-01-02T00:00:00",
                             "2023-05-01 00:00:00"};
  EXPECT_EQ(format_epoch_seconds(*earliest_timestamp(t)), "2023-05-01T00:00:00Z");
  EXPECT_EQ(format_epoch_seconds(*latest_timestamp(t)), "2024-01-02T00:00:00Z");
  EXPECT_FALSE(earliest_timestamp(std::vector<std::string>{std::string(kMissingTime)}));
}

}  // namespace
}  // namespace kovra::compute
