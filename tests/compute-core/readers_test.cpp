// Tests of shared readers that turn members of a parameters object into numbers, texts and lists,
// and the shared input checks.
#include "kovra/readers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kovra/format.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;
constexpr double kInf = std::numeric_limits<double>::infinity();

// A result without a value means the input was refused, while NaN is a real answer and is what
// JSON null gives. Text must be a complete decimal number: blanks around it, hexadecimal,
// separators and an unfinished exponent are refused. Text beyond the range of a double still
// reads: "1e400" gives infinity and "1e-400" gives 0. The largest uint64 has no exact double and
// reads as 2^64.
TEST(ValueAsF64, ReadsNumbersTextsAndNull) {
  struct Case {
    json value;
    std::optional<double> expected;  // NaN expected as NaN
  } cases[] = {
      {"1e3", 1000.0},
      {"+.5", 0.5},
      {"5.", 5.0},
      {".5", 0.5},
      {"-2.5E-1", -0.25},
      {"INFINITY", kInf},
      {"-infinity", -kInf},
      {"inf", kInf},
      {"-Inf", -kInf},
      {"+Infinity", kInf},
      {"-nan", std::nan("")},
      {"NaN", std::nan("")},
      {"1e400", kInf},
      {"-1e400", -kInf},
      {"1e-400", 0.0},
      {"0.1", 0.1},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"0x10", std::nullopt},
      {"1,5", std::nullopt},
      {"1_000", std::nullopt},
      {"nan(1)", std::nullopt},
      {"+-1", std::nullopt},
      {true, std::nullopt},
      {json::array(), std::nullopt},
      {json::object(), std::nullopt},
      {nullptr, std::nan("")},
      {json(18446744073709551615ULL), 18446744073709551616.0},
      {json(-3), -3.0},
      {json(2.5), 2.5},
  };
  for (const auto& c : cases) {
    auto got = value_as_f64(c.value);
    // ASSERT leaves the test when just one side has a value, so the dereferences below run with
    // both present.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.value.dump();
    if (!got) continue;
    // NaN is unequal to itself, so EXPECT_EQ would fail even for a correct NaN.
    if (std::isnan(*c.expected)) {
      EXPECT_TRUE(std::isnan(*got)) << c.value.dump();
    } else {
      EXPECT_EQ(*got, *c.expected) << c.value.dump();
    }
  }
}

// Fractions are cut towards zero, so -3.9 gives -3, and numbers beyond int64 stop at its ends:
// 9223372036854775808.0 is 2^63, one past INT64_MAX, and gives INT64_MAX. Text is not parsed here,
// so "5" gives the default 7, as null does, but a NaN number gives 0 and not the default.
TEST(ParamI64, TruncatesAndSaturates) {
  struct Case {
    json value;
    std::int64_t expected;
  } cases[] = {
      {3.9, 3},
      {-3.9, -3},
      {"5", 7},
      {nullptr, 7},
      {1e30, INT64_MAX},
      {-1e30, INT64_MIN},
      {9223372036854775808.0, INT64_MAX},
      {std::nan(""), 0},
      {json(18446744073709551615ULL), INT64_MAX},
      {json(-12), -12},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(param_i64(json{{"k", c.value}}, "k", 7), c.expected) << c.value.dump();
  }
  EXPECT_EQ(param_i64(json::object(), "k", 7), 7);
}

// An empty text still counts as a text and wins over the default. A number is not converted to
// text.
TEST(ParamString, OnlyTextsCount) {
  EXPECT_EQ(param_string(json{{"k", ""}}, "k", "d"), "");
  EXPECT_EQ(param_string(json{{"k", 5}}, "k", "d"), "d");
  EXPECT_EQ(param_string(json{{"k", nullptr}}, "k", "d"), "d");
}

// Null has two meanings: as the member it gives an empty list, as an element it gives NaN and
// keeps its place. An element that cannot be read fails the whole call, and the message carries
// its zero-based index.
TEST(ParamF64List, ReadsElementsOrNamesTheBadOne) {
  auto ok = param_f64_list(json{{"values", {1, "2", nullptr}}}, "values");
  ASSERT_TRUE(ok);
  ASSERT_EQ(ok->size(), 3U);
  EXPECT_EQ((*ok)[1], 2.0);
  EXPECT_TRUE(std::isnan((*ok)[2]));
  EXPECT_EQ(param_f64_list(json{{"values", {1, true}}}, "values").error().message,
            "values[1] 非数值");
  EXPECT_EQ(param_f64_list(json{{"values", 5}}, "values").error().message, "values 必须为数组");
  EXPECT_TRUE(param_f64_list(json{{"values", nullptr}}, "values")->empty());
  EXPECT_EQ(param_f64_list(json{{"values", 5}}, "values").error().code, "COMPUTE.INVALID_PARAMS");
}

// A bad element is dropped here instead of failing the call, so positions shift: "3" moves from
// index 4 to index 2. Null is kept, as NaN.
TEST(CollectNumbers, SkipsWhatIsNotANumber) {
  auto v = collect_numbers(json{1, true, "x", nullptr, "3"});
  ASSERT_EQ(v.size(), 3U);
  EXPECT_TRUE(std::isnan(v[1]));
  EXPECT_EQ(v[2], 3.0);
}

// The checks run as number, then finite, then range, so "inf" is reported as not finite and not as
// out of bounds. Null reads as NaN and fails the second check. Both bounds are inclusive at the
// upper end tested here, and the two readers differ just in the wording of the range message.
TEST(BoundedReaders, MessagesInReadingOrder) {
  struct Case {
    json params;
    std::string bounded, between;  // empty: passes
  } cases[] = {
      {{{"x", nullptr}}, "x 必须是有限数字", "x 必须是有限数字"},
      {{{"x", "abc"}}, "x 必须是数字", "x 必须是数字"},
      {{{"x", true}}, "x 必须是数字", "x 必须是数字"},
      {{{"x", "inf"}}, "x 必须是有限数字", "x 必须是有限数字"},
      {{{"x", 100}}, "", ""},
      {{{"x", 100.5}}, "x 必须在 0.5..100", "x 必须在 0.5 到 100 之间"},
      {{{"x", 0.25}}, "x 必须在 0.5..100", "x 必须在 0.5 到 100 之间"},
  };
  for (const auto& c : cases) {
    auto a = param_f64_bounded(c.params, "x", 1, 0.5, 100);
    auto b = param_f64_between(c.params, "x", 1, 0.5, 100);
    EXPECT_EQ(a ? std::string() : a.error().message, c.bounded) << c.params.dump();
    EXPECT_EQ(b ? std::string() : b.error().message, c.between) << c.params.dump();
  }
  // An absent member gives the default unchecked, even outside the bounds.
  EXPECT_EQ(*param_f64_bounded(json::object(), "x", 500, 0.5, 100), 500);
  // The bound 1e15 must appear in plain digits, without an exponent.
  EXPECT_EQ(param_f64_between(json{{"x", -1}}, "x", 1, 0, 1e15).error().message,
            "x 必须在 0 到 1000000000000000 之间");
}

// Here null counts as absent, and the default passes through the range check too: 20 fails against
// 0..10, where param_f64_bounded would return it. The text "nan" is not treated as null and is an
// error.
TEST(ParamF64Nullable, NullIsTheDefaultAndTheDefaultIsChecked) {
  EXPECT_EQ(*param_f64_nullable(json{{"x", nullptr}}, "x", 2, 0, 10), 2);
  EXPECT_FALSE(param_f64_nullable(json::object(), "x", 20, 0, 10));
  EXPECT_EQ(param_f64_nullable(json{{"x", "nan"}}, "x", 2, 0, 10).error().message,
            "x 必须是有限数字");
}

// These checks return an error or nothing, so EXPECT_FALSE means the input passed. The cap is
// inclusive, and a list without a length (std::nullopt) is not compared.
TEST(Checks, ItemCapAndLengthMatch) {
  EXPECT_FALSE(check_max_items("profit_net", 250000));
  EXPECT_EQ(check_max_items("profit_net", 250001)->message, "profit_net 最多允许 250000 项");
  EXPECT_FALSE(check_len_matches_profit_net(3, std::nullopt, "lots"));
  EXPECT_FALSE(check_len_matches_profit_net(3, 3, "lots"));
  EXPECT_EQ(check_len_matches_profit_net(3, 2, "lots")->message, "lots 长度必须与 profit_net 一致");
  EXPECT_EQ(check_symbol_len_matches_profit_net(3, 4)->message,
            "symbol 长度必须与 profit_net 一致");
}

// Fixed text rounds the stored binary value, with exact ties going to the even digit: 0.125 gives
// "0.12" and 0.375 gives "0.38". 2.675 is stored slightly below its decimal form, so it gives
// "2.67".
TEST(NumberText, ShortestFixedAndPrecision) {
  struct Case {
    double x;
    std::string plain, two;
  } cases[] = {
      {1e15, "1000000000000000", "1000000000000000.00"},
      {1.0, "1", "1.00"},
      {0.5, "0.5", "0.50"},
      {100, "100", "100.00"},
      {0.125, "0.125", "0.12"},
      {0.375, "0.375", "0.38"},
      {2.675, "2.675", "2.67"},
      {-0.1, "-0.1", "-0.10"},
      {1e-7, "0.0000001", "0.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(num_text(c.x), c.plain);
    EXPECT_EQ(num_text_fixed(c.x, 2), c.two);
  }
  EXPECT_EQ(num_text_signed_fixed(0.5, 2), "+0.50");
  EXPECT_EQ(num_text_signed_fixed(-0.5, 1), "-0.5");
  EXPECT_EQ(fill_template("{}[{}] 非数值", {"a", "3"}), "a[3] 非数值");
}

}  // namespace
}  // namespace kovra::compute
