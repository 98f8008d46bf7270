// Numbers, times and encodings as real exports write them.
#include "report_values.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "server_time.hpp"
#include "text_decoding.hpp"

namespace kovra::engine::importers {
namespace {

// Pins the small converters that turn a report's raw bytes and cell texts into values: decoding,
// numbers, whole numbers, times and the shift from server time to UTC. Most tests run a table of
// inputs with the wanted result, where nullopt means that the text must be refused rather than
// read in part. Times are first read as if the wall clock were UTC, and server_to_utc then takes
// the zone's offset off, so the time tests build on parse_report_time.
TEST(ParseNumber, ReadsExportNotations) {
  struct Case {
    const char* text;
    std::optional<double> want;
  } cases[] = {
      {"1 234.56", 1234.56},
      {"-2 067", -2067.0},
      {"200 000", 200000.0},
      {"3\xC2\xA0"
       "000\xC2\xA0"
       "000",
       3000000.0},
      {"1,234.56", 1234.56},
      {"1.234,56", 1234.56},
      {"1 234,56", 1234.56},
      {"12,5", 12.5},
      {"0.88683999999999996", 0.88683999999999996},
      {"10000.000000", 10000.0},
      {"\xE2\x88\x92"
       "5.00",
       -5.0},
      {"68.69%", 68.69},
      {"  42 ", 42.0},
      {"", std::nullopt},
      {"n/a", std::nullopt},
      {"market", std::nullopt},
      {"0.01 / 0.01", std::nullopt},
      {"1-2", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = parse_number(c.text);
    // Both sides must agree on being present before either is dereferenced; after this line,
    // testing got alone is enough.
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.want);
    }
  }
}

TEST(AsInt64, RefusesWhatWouldNotConvert) {
  EXPECT_EQ(as_int64(16384.0), 16384);
  EXPECT_EQ(as_int64(-3.0), -3);
  // A double beyond the 64-bit range has no defined conversion to an integer, and 2.5 would lose
  // its fraction, so both come back empty.
  EXPECT_EQ(as_int64(1e300), std::nullopt);
  EXPECT_EQ(as_int64(2.5), std::nullopt);
  EXPECT_EQ(as_int64(std::nan("")), std::nullopt);
  EXPECT_EQ(as_int64(std::nullopt), std::nullopt);
  EXPECT_EQ(parse_number("1e999"), std::nullopt);
  EXPECT_EQ(parse_number("nan"), std::nullopt);
}

TEST(ParseReportTime, ReadsExportNotations) {
  // Parts left out count as zero: without seconds the result is 7 lower (1581428700), and a bare
  // date gives midnight, 1581379200.
  struct Case {
    const char* text;
    std::optional<std::int64_t> want;
  } cases[] = {
      {"2020.02.11 13:45:07", 1581428707}, {"2020.02.11 13:45", 1581428700},
      {"2020-02-11T13:45:07", 1581428707}, {"2020/02/11", 1581379200},
      {"11.02.2020 13:45:07", 1581428707}, {"2024.02.29 00:00:00", 1709164800},
      {"2020.13.01", std::nullopt},        {"yesterday", std::nullopt},
      {"2020.02.11 25:00", std::nullopt},  {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_report_time(c.text), c.want);
  }
  EXPECT_EQ(format_utc(1581428707), "2020-02-11 13:45:07");
}

TEST(ServerTime, FollowsTheZonesDaylightSaving) {
  ImportOptions athens;
  athens.server_time_zone = "Europe/Athens";
  const std::int64_t summer = *parse_report_time("2020.07.01 12:00");
  const std::int64_t winter = *parse_report_time("2020.01.01 12:00");
  // Athens is three hours ahead of UTC in July and two in January, so one fixed offset could not
  // satisfy both lines.
  EXPECT_EQ(server_to_utc(summer, athens), summer - 3 * 3600);
  EXPECT_EQ(server_to_utc(winter, athens), winter - 2 * 3600);
  ImportOptions fixed;
  fixed.server_utc_offset_seconds = 7200;
  EXPECT_EQ(server_to_utc(summer, fixed), summer - 7200);
  EXPECT_EQ(server_to_utc(summer, ImportOptions{}), summer);
  ImportOptions bad;
  bad.server_time_zone = "Mars/Olympus";
  // The check returns an error when there is one and nothing when the zone is usable, hence the
  // reversed sense.
  ASSERT_TRUE(check_server_time_zone(bad).has_value());
  EXPECT_EQ(check_server_time_zone(bad)->code, "IMPORT.BAD_TIME_ZONE");
  EXPECT_FALSE(check_server_time_zone(athens).has_value());
}

std::vector<std::byte> bytes_of(std::string_view s) {
  std::vector<std::byte> out(s.size());
  std::memcpy(out.data(), s.data(), s.size());
  return out;
}

// A string literal with its embedded NULs.
template <std::size_t N>
std::string lit(const char (&s)[N]) {
  // N counts the terminator added to the literal, so N - 1 drops just that one. Building from the
  // pointer alone would stop at the first NUL and leave "<" of a UTF-16 text.
  return std::string(s, N - 1);
}

TEST(TextDecoding, FindsEncodingWithoutBeingTold) {
  struct Case {
    std::string bytes;
    std::string want_text;
  } cases[] = {
      {"\xEF\xBB\xBFName: caf\xC3\xA9", "Name: café"},
      {lit("\xFF\xFE<\0h\0t\0m\0l\0>\0\xE5\x65"), "<html>日"},
      {lit("\xFE\xFF\0<\0h\0t\0m\0l\0>"), "<html>"},
      {lit("<\0h\0t\0m\0l\0>\0<\0b\0>\0x\0<\0/\0b\0>\0"), "<html><b>x</b>"},
      {"<meta charset=windows-1251><b>\xC4\xE5\xEF\xEE\xE7\xE8\xF2</b>",
       "<meta charset=windows-1251><b>Депозит</b>"},
  };
  for (const auto& c : cases) {
    const auto b = bytes_of(c.bytes);
    EXPECT_EQ(decode_to_utf8(b).utf8, c.want_text);
  }
  // Invalid sequences turn into replacement characters instead of failing.
  const auto broken = bytes_of(lit("\xFF\xFE<\0\x00\xD8"));
  // The bytes 00 D8 form the little-endian unit D800, the first half of a surrogate pair with no
  // second half, so U+FFFD takes its place after the "<".
  EXPECT_EQ(decode_to_utf8(broken).utf8, "<\xEF\xBF\xBD");
}

}  // namespace
}  // namespace kovra::engine::importers
