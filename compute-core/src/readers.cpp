// Shared readers that turn members of a parameters object into numbers, texts and lists, and the
// shared input checks.
#include "kovra/readers.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "kovra/format.hpp"

namespace kovra::compute {
namespace {

// Lowers ASCII letters in `a` alone, so `b` must be given in lower case.
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Checks the decimal grammar: digits with an optional point (at least one digit in all), then an
// optional exponent with at least one digit. The sign is already removed.
bool is_decimal_body(std::string_view s) {
  // `digits` counts both sides of the point, so "5." and ".5" pass while "." and an empty text
  // fail.
  std::size_t i = 0, digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  // Anything left over, such as the x in "1.5x" or a trailing space, makes the text invalid.
  return i == s.size();
}

}  // namespace

ComputeError invalid_params(std::string_view message) {
  return ComputeError{std::string(kInvalidParamsCode), std::string(message)};
}

// Takes the message by value and moves it, for texts just built by fill_template.
ComputeError invalid_params_owned(std::string message) {
  return ComputeError{std::string(kInvalidParamsCode), std::move(message)};
}

// The error's main code remains kInvalidParamsCode; the specific `code` and its `params` travel in
// the attached data object.
ComputeError work_refusal(std::string message, std::string_view code, nlohmann::json params) {
  return ComputeError{std::string(kInvalidParamsCode), std::move(message),
                      nlohmann::json{{"code", code}, {"params", std::move(params)}}};
}

std::optional<double> parse_f64_text(std::string_view text) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  if (text == "NaN" || text == "nan") return nan;
  if (text == "inf" || text == "Inf" || text == "Infinity" || text == "+Infinity") return inf;
  if (text == "-inf" || text == "-Inf" || text == "-Infinity") return -inf;
  bool negative = false;
  std::string_view body = text;
  // The sign is taken off here and applied at the end, because from_chars doesn't accept a leading
  // plus and the grammar check expects none.
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  if (iequals(body, "nan")) return negative ? -nan : nan;
  if (iequals(body, "inf") || iequals(body, "infinity")) return negative ? -inf : inf;
  // Runs before from_chars so that the accepted forms are set by this grammar alone. Hexadecimal
  // text, inner spaces and a bare "1e" end here.
  if (!is_decimal_body(body)) return std::nullopt;
  double v = 0.0;
  // from_chars rounds correctly and gives the bound (with result_out_of_range) on overflow.
  auto r = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
  if (r.ptr != body.data() + body.size()) return std::nullopt;
  if (r.ec == std::errc::result_out_of_range) {
    // libstdc++ leaves the value untouched on range errors: decide overflow vs underflow.
    std::size_t e = body.find_first_of("eE");
    // The mantissa is the text before the exponent, or the whole body when there is none, since
    // substr with npos takes everything.
    std::string_view mant = body.substr(0, e);
    bool mant_zero = mant.find_first_of("123456789") == std::string_view::npos;
    long long exp10 = 0;
    if (e != std::string_view::npos) {
      std::string_view es = body.substr(e + 1);
      bool eneg = !es.empty() && es[0] == '-';
      if (!es.empty() && (es[0] == '+' || es[0] == '-')) es.remove_prefix(1);
      for (char c : es) {
        exp10 = exp10 * 10 + (c - '0');
        // Stops once the exponent is far beyond the range of a double, which keeps exp10 from
        // overflowing on a very long run of digits.
        if (exp10 > 100000000) break;
      }
      if (eneg) exp10 = -exp10;
    }
    // Decimal magnitude of the leading nonzero digit decides between overflow and underflow.
    std::size_t point = mant.find('.');
    if (point == std::string_view::npos) point = mant.size();
    std::size_t first = mant.find_first_of("123456789");
    // Place of the first nonzero digit relative to the point: "123" gives 3, "0.5" gives 0 and
    // "0.001" gives -2. Added to the exponent it shows the true size, so "1e400" gives 401 and
    // becomes infinity, while "1e-400" gives -399 and becomes 0.
    long long lead = first < point ? static_cast<long long>(point - first)
                                   : -static_cast<long long>(first - point - 1);
    v = (!mant_zero && exp10 + lead > 0) ? inf : 0.0;
  } else if (r.ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -v : v;
}

// Null reads as NaN, not as a failure, so callers that need a finite number must check for it.
// Booleans, arrays and objects give nullopt. Integers beyond 2^53 may lose their last digits.
std::optional<double> value_as_f64(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return std::numeric_limits<double>::quiet_NaN();
    case Json::value_t::number_float:
      return value.get<double>();
    case Json::value_t::number_integer:
      return static_cast<double>(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return static_cast<double>(value.get<std::uint64_t>());
    case Json::value_t::string:
      return parse_f64_text(value.get_ref<const std::string&>());
    default:
      return std::nullopt;
  }
}

// The pointer refers into `params` and lasts no longer than that member. A member holding null is
// still found; nullptr means an absent key or a `params` that isn't an object.
const Json* find_member(const Json& params, std::string_view key) {
  if (!params.is_object()) return nullptr;
  auto it = params.find(key);
  return it == params.end() ? nullptr : &*it;
}

// Truncates toward zero and clamps, because casting an out-of-range double is undefined. 2^63 is
// compared with >= since the largest int64 has no exact double; -2^63 does, so it passes through
// to the cast.
std::int64_t saturating_i64(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (x < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(x);
}

// NaN and everything at or below 0 become 0, and fractions are cut off, so 0.9 is also 0. The
// upper limit is 2^64.
std::uint64_t saturating_u64(double x) {
  if (std::isnan(x) || x <= 0.0) return 0;
  if (x >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(x);
}

// Never fails: a missing key, null, text or boolean gives `def`, too large a number is clamped,
// and a float is truncated, so 2.9 becomes 2 and -2.9 becomes -2. Use value_as_i64_strict where
// such input must be refused.
std::int64_t param_i64(const Json& params, std::string_view key, std::int64_t def) {
  const Json* v = find_member(params, key);
  if (v == nullptr) return def;
  switch (v->type()) {
    case Json::value_t::number_integer:
      return v->get<std::int64_t>();
    case Json::value_t::number_unsigned: {
      std::uint64_t u = v->get<std::uint64_t>();
      constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
      return u > max ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(u);
    }
    case Json::value_t::number_float:
      return saturating_i64(v->get<double>());
    default:
      return def;
  }
}

// A value of another type also gives `def`; numbers aren't turned into text.
std::string param_string(const Json& params, std::string_view key, std::string_view def) {
  const Json* v = find_member(params, key);
  if (v != nullptr && v->is_string()) return v->get<std::string>();
  return std::string(def);
}

// An absent or null member is a successful empty list, so callers can't tell it from []. One
// unreadable element refuses the whole list and is named by its zero-based index: [1, null, "x"]
// fails at [2], as the null before it reads as NaN.
Result<std::vector<double>> param_f64_list(const Json& params, std::string_view key) {
  const Json* v = find_member(params, key);
  if (v == nullptr || v->is_null()) return std::vector<double>{};
  if (!v->is_array()) return invalid_params_owned(fill_template("{} 必须为数组", {key}));
  std::vector<double> out;
  out.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    auto x = value_as_f64((*v)[i]);
    if (!x) return invalid_params_owned(fill_template("{}[{}] 非数值", {key, uint_text(i)}));
    out.push_back(*x);
  }
  return out;
}

// Drops unreadable elements instead of failing, so later values move up and positions no longer
// match the input: [1, "x", 3] gives {1, 3}. Nulls stay as NaN, and anything but an array gives an
// empty list.
std::vector<double> collect_numbers(const Json& elements) {
  std::vector<double> out;
  if (!elements.is_array()) return out;
  out.reserve(elements.size());
  for (const Json& e : elements) {
    if (auto x = value_as_f64(e)) out.push_back(*x);
  }
  return out;
}

namespace {

Check check_bounded(std::string_view key, double x, double min, double max,
                    std::string_view range_template) {
  // Must come before the range test, because NaN compares false with both limits and would pass
  // it. The limits themselves are allowed; nullopt means accepted.
  if (!std::isfinite(x)) return invalid_params_owned(fill_template("{} 必须是有限数字", {key}));
  if (x < min || x > max) {
    return invalid_params_owned(fill_template(range_template, {key, num_text(min), num_text(max)}));
  }
  return std::nullopt;
}

// `range_template` needs three placeholders, for key, minimum and maximum. The default is returned
// without a range check, and a null member reads as NaN and is refused as not finite.
Result<double> read_bounded(const Json& params, std::string_view key, double def, double min,
                            double max, std::string_view range_template) {
  const Json* v = find_member(params, key);
  if (v == nullptr) return def;
  auto x = value_as_f64(*v);
  if (!x) return invalid_params_owned(fill_template("{} 必须是数字", {key}));
  if (auto e = check_bounded(key, *x, min, max, range_template)) return *e;
  return *x;
}

}  // namespace

Result<double> param_f64_bounded(const Json& params, std::string_view key, double def, double min,
                                 double max) {
  return read_bounded(params, key, def, min, max, "{} 必须在 {}..{}");
}

Result<double> param_f64_between(const Json& params, std::string_view key, double def, double min,
                                 double max) {
  return read_bounded(params, key, def, min, max, "{} 必须在 {} 到 {} 之间");
}

Check check_f64_between(std::string_view key, double x, double min, double max) {
  return check_bounded(key, x, min, max, "{} 必须在 {} 到 {} 之间");
}

// Unlike read_bounded, null counts as absent and takes the default, and the default must itself
// lie within min..max or the call fails.
Result<double> param_f64_nullable(const Json& params, std::string_view key, double def, double min,
                                  double max) {
  const Json* v = find_member(params, key);
  double x = def;
  if (v != nullptr && !v->is_null()) {
    auto read = value_as_f64(*v);
    if (!read) return invalid_params_owned(fill_template("{} 必须是数字", {key}));
    if (!std::isfinite(*read)) {
      return invalid_params_owned(fill_template("{} 必须是有限数字", {key}));
    }
    x = *read;
  }
  // Written as a negated "inside" test so that a NaN default is refused too.
  if (!(x >= min && x <= max)) {
    return invalid_params_owned(
        fill_template("{} 必须在 {} 到 {} 之间", {key, num_text(min), num_text(max)}));
  }
  return x;
}

std::optional<std::int64_t> parse_i64_text(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Refuses both an empty text and a lone sign.
  if (text.empty()) return std::nullopt;
  // Accumulate as a negative value so the smallest integer fits.
  constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
  std::int64_t acc = 0;
  for (char c : text) {
    if (!is_digit(c)) return std::nullopt;
    const int d = c - '0';
    // Tests before multiplying, since signed overflow is undefined. Division rounds toward zero,
    // which makes the limit exact: after 922337203685477580 a final 8 still fits as the smallest
    // integer, and a 9 is refused.
    if (acc < (min + d) / 10) return std::nullopt;
    acc = acc * 10 - d;
  }
  if (negative) return acc;
  // The smallest integer has no positive counterpart, so 9223372036854775808 without a minus sign
  // is refused instead of negated.
  if (acc == min) return std::nullopt;
  return -acc;
}

// Neither rounds nor clamps: floats are refused even when whole, such as 3.0, and so are unsigned
// values above the int64 maximum. Text goes through parse_i64_text.
std::optional<std::int64_t> value_as_i64_strict(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_integer:
      return value.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
      const auto u = value.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
      }
      return static_cast<std::int64_t>(u);
    }
    case Json::value_t::string:
      return parse_i64_text(value.get_ref<const std::string&>());
    default:
      return std::nullopt;
  }
}

Check check_max_items(std::string_view name, std::size_t count) {
  return check_max_items(name, count, kMaxItems);
}

// Exactly `max_items` entries are still accepted.
Check check_max_items(std::string_view name, std::size_t count, std::size_t max_items) {
  if (count <= max_items) return std::nullopt;
  return invalid_params_owned(fill_template("{} 最多允许 {} 项", {name, uint_text(max_items)}));
}

// An absent series passes, but one that is present and empty has length 0 and fails unless
// profit_net is empty too.
Check check_len_matches_profit_net(std::size_t profit_net_len,
                                   std::optional<std::size_t> series_len, std::string_view name) {
  if (!series_len || *series_len == profit_net_len) return std::nullopt;
  return invalid_params_owned(fill_template("{} 长度必须与 profit_net 一致", {name}));
}

Check check_symbol_len_matches_profit_net(std::size_t profit_net_len,
                                          std::optional<std::size_t> symbol_len) {
  return check_len_matches_profit_net(profit_net_len, symbol_len, "symbol");
}

}  // namespace kovra::compute
