// Readers for per-trade series shared by the session and rolling modules.
#include "series_readers.hpp"

#include <algorithm>
#include <cmath>

#include "kovra/format.hpp"
#include "kovra/parallel.hpp"

namespace kovra::compute {
namespace {

// Reads JSON members into series of reals, whole numbers or texts and validates them. Each kind
// has a decode step, which appends elements to the caller's vector until something in the JSON
// form is wrong, and a check step, which judges values alone and so also serves columns that never
// were JSON. The read functions run both steps and let checked_read choose the error, so the check
// has to run even after a decode fault. Error messages count elements from 0.
ComputeError element_error(std::string_view tmpl, std::string_view key, std::size_t i) {
  return invalid_params_owned(fill_template(tmpl, {key, uint_text(i)}));
}

}  // namespace

Result<std::vector<double>> read_finite_series(const Json& params, std::string_view key) {
  return read_finite_array(params, key, FiniteArrayRule{});
}

Check decode_finite_array(const Json& params, std::string_view key, const FiniteArrayRule& rule,
                          std::vector<double>& out) {
  return decode_list(params, key, rule.not_array, rule.max_items, out,
                     [&](const Json& e, std::size_t i) -> Check {
                       auto x = value_as_f64(e);
                       if (!x) return element_error("{}[{}] 必须是数字", key, i);
                       // Infinite or oversized numbers are appended as well and left for
                       // check_finite_array. Nothing is skipped, so a position in `out` equals the
                       // position in the JSON array and later messages name the right element.
                       out.push_back(*x);
                       return std::nullopt;
                     });
}

Check check_finite_array(std::string_view key, std::span<const double> values,
                         const FiniteArrayRule& rule) {
  // The count is judged before any value, so an overlong series gets the count message even if it
  // also holds a refused value.
  if (values.size() > rule.max_items) {
    return invalid_params_owned(
        fill_template("{} 最多允许 {} 项", {key, uint_text(rule.max_items)}));
  }
  // A value is refused unless its magnitude is at most the bound (which refuses infinities and,
  // unless the rule allows them, NaN). Blocks are checked whole, without a branch per value, and
  // only a block that holds a refused value is searched for the first one; a long series is
  // checked in parts on the pool, the first part with a refused value giving the error.
  const bool allow_nan = rule.allow_nan;
  // Written as a negated <= because comparisons with NaN are false: NaN lands on the refused side,
  // and x != x lets it back in only under allow_nan. 1e100 itself passes.
  auto refused = [allow_nan](double x) {
    return !(std::fabs(x) <= kMaxMagnitude) && !(allow_nan && x != x);
  };
  auto scan = [&](std::size_t from, std::size_t to) -> Check {
    constexpr std::size_t kBlock = 512;
    for (std::size_t begin = from; begin < to; begin += kBlock) {
      // The last block may be short: 1000 values give [0, 512) and [512, 1000).
      const std::size_t end = std::min(to, begin + kBlock);
      unsigned any = 0;
      for (std::size_t i = begin; i < end; ++i) any |= static_cast<unsigned>(refused(values[i]));
      if (any == 0) continue;
      for (std::size_t i = begin; i < end; ++i) {
        if (refused(values[i])) return element_error("{}[{}] 必须是有限数字", key, i);
      }
    }
    return std::nullopt;
  };
  constexpr std::size_t kPartsFrom = std::size_t{1} << 16, kParts = 16;
  const std::size_t n = values.size();
  if (n < kPartsFrom) return scan(0, n);
  for (Check& e : parallel_map(kParts, [&](std::size_t c) {
         // The division drops a remainder, which the last part takes over. For 65543 values each
         // part has 4096, and the last runs from 61440 to 65543, 4103 values.
         return scan(n / kParts * c, c + 1 == kParts ? n : n / kParts * (c + 1));
       })) {
    if (e) return std::move(e);
  }
  return std::nullopt;
}

Result<std::vector<double>> read_finite_array(const Json& params, std::string_view key,
                                              const FiniteArrayRule& rule) {
  std::vector<double> out;
  Check fault = decode_finite_array(params, key, rule, out);
  // Runs on whatever was decoded, fault or not. With 1e200 at index 0 and an unreadable element at
  // index 1, the error names index 0.
  Check check = check_finite_array(key, out, rule);
  return checked_read(std::move(out), std::move(fault), std::move(check));
}

Check decode_int_series(const Json& params, std::string_view key, std::vector<std::int64_t>& out) {
  return decode_list(params, key, "{} 必须为数组", kMaxItems, out,
                     [&](const Json& e, std::size_t i) -> Check {
                       auto x = value_as_f64(e);
                       // Infinity equals its own truncation, so it needs the separate finite test.
                       // 3.0 counts as whole, 3.5 does not.
                       if (!x || !std::isfinite(*x) || std::trunc(*x) != *x) {
                         return element_error("{}[{}] 必须是整数", key, i);
                       }
                       // A whole number beyond the integer range is kept at the nearest bound,
                       // which fails the range check as the number itself would.
                       out.push_back(saturating_i64(*x));
                       return std::nullopt;
                     });
}

Check check_int_series(std::string_view key, IntColumn values, std::int64_t max) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Both ends are inclusive: with max 6, 6 passes and 7 fails. The session code uses such values
    // as array positions and depends on this test.
    if (values[i] < 0 || values[i] > max) {
      return invalid_params_owned(
          fill_template("{}[{}] 必须在 {} 到 {} 之间", {key, uint_text(i), "0", int_text(max)}));
    }
  }
  return std::nullopt;
}

Result<std::vector<std::int64_t>> read_int_series(const Json& params, std::string_view key,
                                                  std::int64_t max) {
  std::vector<std::int64_t> out;
  Check fault = decode_int_series(params, key, out);
  Check check = check_int_series(key, out, max);
  return checked_read(std::move(out), std::move(fault), std::move(check));
}

Check decode_text_series(const Json& params, std::string_view key,
                         std::optional<std::vector<std::string>>& out) {
  const Json* v = find_member(params, key);
  if (v == nullptr || v->is_null()) return std::nullopt;
  if (!v->is_array()) return invalid_params_owned(fill_template("{} 必须为数组或 null", {key}));
  // The optional is filled before decoding, so an empty array gives a present, empty list,
  // distinct from an absent one, and texts read before a fault stay visible to the check.
  std::vector<std::string>& list = out.emplace();
  return decode_list(params, key, "{} 必须为数组或 null", kMaxItems, list,
                     [&](const Json& e, std::size_t i) -> Check {
                       if (!e.is_string()) return element_error("{}[{}] 必须是字符串", key, i);
                       list.push_back(e.get_ref<const std::string&>());
                       return std::nullopt;
                     });
}

Check check_text_series(std::string_view key, const std::optional<std::vector<std::string>>& values,
                        std::size_t max_bytes) {
  if (!values) return std::nullopt;
  if (auto e = check_max_items(key, values->size())) return e;
  for (std::size_t i = 0; i < values->size(); ++i) {
    // The limit counts bytes, not characters: at three UTF-8 bytes per Chinese character, 64 bytes
    // hold 21 of them.
    if ((*values)[i].size() > max_bytes) {
      return invalid_params_owned(
          fill_template("{}[{}] 最多允许 {} 字节", {key, uint_text(i), uint_text(max_bytes)}));
    }
  }
  return std::nullopt;
}

Result<std::optional<std::vector<std::string>>> read_text_series(const Json& params,
                                                                 std::string_view key,
                                                                 std::size_t max_bytes) {
  std::optional<std::vector<std::string>> out;
  Check fault = decode_text_series(params, key, out);
  Check check = check_text_series(key, out, max_bytes);
  return checked_read(std::move(out), std::move(fault), std::move(check));
}

}  // namespace kovra::compute
