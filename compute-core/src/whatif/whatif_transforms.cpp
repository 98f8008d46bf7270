// The what-if building blocks: transform names, value transforms, trade filters and the trade side
// spelling they compare by.
#include "whatif/whatif_transforms.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "case_mapping.hpp"
#include "kovra/numeric.hpp"
#include "kovra/text.hpp"

namespace kovra::compute::whatif {
namespace {

// A JSON integer in the signed 64-bit range, else the default.
std::int64_t int_param(const Json& t, std::string_view key, std::int64_t def) {
  const Json* v = find_member(t, key);
  if (v == nullptr) return def;
  // In nlohmann::json an unsigned value also counts as an integer, so it is excluded here and
  // range-checked below; otherwise a value above the signed maximum could turn negative.
  if (v->is_number_integer() && !v->is_number_unsigned()) return v->get<std::int64_t>();
  if (v->is_number_unsigned()) {
    const auto u = v->get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(u);
    }
  }
  return def;
}

// Numbers and strings are both tried; any other kind of value, or a string that does not convert,
// gives the default.
double lenient_f64(const Json& t, std::string_view key, double def) {
  const Json* v = find_member(t, key);
  if (v == nullptr || !(v->is_number() || v->is_string())) return def;
  return value_as_f64(*v).value_or(def);
}

// Returns positions in the full trade list, in ascending order, so callers can clear flags by them
// directly.
std::vector<std::size_t> kept_indices(const KeepMask& keep) {
  std::vector<std::size_t> in;
  for (std::size_t i = 0; i < keep.size(); ++i) {
    if (keep[i]) in.push_back(i);
  }
  return in;
}

// Drops the first n of the kept trades in the order `before` gives (stable; NaN last). A
// negative n drops every kept trade.
template <class Before>
void drop_top(const std::vector<double>& p, KeepMask& keep, std::int64_t n, Before&& before) {
  if (n == 0) return;
  std::vector<std::size_t> in = kept_indices(keep);
  // Testing a for NaN first makes two NaNs compare as equal, which keeps the ordering valid for
  // the sort. Among equal profits the earlier trade comes first and is dropped first: for 5, 9, 9,
  // NaN with the largest first and n = 2, both nines go.
  std::stable_sort(in.begin(), in.end(), [&](std::size_t a, std::size_t b) {
    if (std::isnan(p[a])) return false;
    return std::isnan(p[b]) || before(p[a], p[b]);
  });
  const std::size_t count =
      n < 0 ? in.size() : std::min<std::size_t>(in.size(), static_cast<std::size_t>(n));
  for (std::size_t k = 0; k < count; ++k) keep[in[k]] = 0;
}

// Mean and spread are taken once over the trades still kept, before any is removed, so one removal
// does not shift the limit for the next. Fewer than two trades, or no usable spread, removes
// nothing.
void remove_outliers(const std::vector<double>& p, KeepMask& keep, double z) {
  const std::vector<std::size_t> in = kept_indices(keep);
  if (in.size() < 2) return;
  std::vector<double> values(in.size());
  for (std::size_t k = 0; k < in.size(); ++k) values[k] = p[in[k]];
  const double mean = sum_left(values) / static_cast<double>(values.size());
  const double sd = std_dev(values, 1);
  if (!(std::isfinite(sd) && sd > 0.0)) return;
  for (std::size_t i : in) {
    // The comparison is strict, so a trade exactly z deviations from the mean stays.
    if (std::fabs(p[i] - mean) > z * sd) keep[i] = 0;
  }
}

// After n kept losses in a row the next kept trade is dropped, whatever its result, and counting
// starts again. With n = 2, the profits -1, -1, -5, -1, -1, 3 lose the -5 and the 3. An n of 0
// drops every kept trade; a negative n drops none.
void remove_consecutive(const std::vector<double>& p, KeepMask& keep, std::int64_t n) {
  if (n < 0) return;
  std::int64_t c = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    // Trades already dropped neither extend nor break a losing run.
    if (!keep[i]) continue;
    if (c >= n) {
      keep[i] = 0;
      c = 0;
    } else {
      c = p[i] < 0.0 ? c + 1 : 0;
    }
  }
}

// The kept trades before the offset are dropped as well.
void take_every_nth(KeepMask& keep, std::int64_t n, std::int64_t offset) {
  // An n below 2 changes nothing, and the offset is then ignored too.
  if (n < 2) return;
  const auto first = static_cast<std::uint64_t>(std::max<std::int64_t>(offset, 0));
  const auto step = static_cast<std::uint64_t>(n);
  // Counts the trades that were kept on entry, including those dropped in this loop, not positions
  // in the list. With n = 3 and offset 1, numbers 1, 4, 7 and so on stay.
  std::uint64_t k = 0;
  for (std::uint8_t& flag : keep) {
    if (!flag) continue;
    // The test against first must precede the unsigned subtraction: 0 - 1 would wrap to a value
    // divisible by 3, and trade 0 would wrongly stay for a step of 3.
    if (k < first || (k - first) % step != 0) flag = 0;
    ++k;
  }
}

// The order of the keys is their priority; once one is found, the later spellings are ignored.
const Json* first_member(const Json& object, std::initializer_list<std::string_view> keys) {
  for (std::string_view key : keys) {
    if (const Json* v = find_member(object, key)) return v;
  }
  return nullptr;
}

void clear_all(KeepMask& keep) { std::fill(keep.begin(), keep.end(), std::uint8_t{0}); }

// A single integer is read as a list of one, and entries that are not usable integers are skipped.
std::vector<std::int32_t> parse_int_list(const Json& value) {
  std::vector<std::int32_t> out;
  if (value.is_array()) {
    for (const Json& e : value) {
      if (auto x = int32_of(e)) out.push_back(*x);
    }
  } else if (auto x = int32_of(value)) {
    out.push_back(*x);
  }
  return out;
}

// An absent filter keeps everything, but one that is present without a usable integer, such as an
// empty list, drops every trade.
void filter_ints(KeepMask& keep, const std::vector<std::int32_t>& column, const Json* value) {
  if (value == nullptr) return;
  std::vector<std::int32_t> allowed = parse_int_list(*value);
  if (allowed.empty()) return clear_all(keep);
  // binary_search needs the allowed values sorted.
  std::sort(allowed.begin(), allowed.end());
  const std::size_t end = std::min(keep.size(), column.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (keep[i] && !std::binary_search(allowed.begin(), allowed.end(), column[i])) keep[i] = 0;
  }
}

// The requested sides are normalized but the column is compared as it stands, so it has to hold
// "buy" or "sell" to match: a request for "long" looks for "buy".
void filter_sides(KeepMask& keep, const std::vector<std::string>& column, const Json* value) {
  if (value == nullptr) return;
  std::vector<std::string> sides;
  if (value->is_string() || value->is_array()) {
    const auto add = [&sides](const Json& e) {
      if (auto s = trade_side_from_value(e)) sides.push_back(std::move(*s));
    };
    if (value->is_string()) {
      add(*value);
    } else {
      for (const Json& e : *value) add(e);
    }
  }
  if (sides.empty()) return clear_all(keep);
  // One "all" or "both" anywhere in the list switches the filter off, even beside a specific side.
  for (const std::string& s : sides) {
    if (s == "all" || s == "both") return;
  }
  std::sort(sides.begin(), sides.end());
  const std::size_t end = std::min(keep.size(), column.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (keep[i] && !std::binary_search(sides.begin(), sides.end(), column[i])) keep[i] = 0;
  }
}

}  // namespace

std::string normalize_trade_side(std::string_view text) {
  std::string s = unicode_lower(trim_unicode_whitespace(text));
  if (s == "long" || s == "多" || s == "多单") return "buy";
  if (s == "short" || s == "空" || s == "空单") return "sell";
  return s;
}

std::optional<std::string> trade_side_from_value(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return normalize_trade_side(value.get_ref<const std::string&>());
}

// The match is exact after trimming, so differing case is not recognized and such a name comes
// back as given. apply_transform tests only canonical names, so aliases must be resolved here
// first; the filter_ names have no branch there.
std::string canonical_transform_type(std::string_view type) {
  static constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
      {"keep_hours", "filter_hours"},
      {"keep_sides", "filter_sides"},
      {"direction_filter", "filter_sides"},
      {"keep_months", "filter_months"},
      {"keep_weekdays", "filter_weekdays"},
      {"scale_losses", "scale_loss"},
      {"scale_profits", "scale_win"},
      {"remove_top_wins", "remove_top_win"},
      {"remove_top_losses", "remove_top_loss"},
      {"skip_after_consecutive_losses", "remove_consecutive"},
  };
  const std::string_view t = trim_unicode_whitespace(type);
  for (const auto& [alias, name] : kAliases) {
    if (t == alias) return std::string(name);
  }
  return std::string(t);
}

std::optional<std::int32_t> int32_of(const Json& value) {
  std::int64_t v = 0;
  // Unsigned values are tested first because they would also pass the integer test below, which
  // skips the range check.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    v = static_cast<std::int64_t>(u);
  } else if (value.is_number_integer()) {
    v = value.get<std::int64_t>();
  } else {
    return std::nullopt;
  }
  // Going through unsigned types keeps just the low 32 bits: 4294967301 becomes 5, and -1 stays
  // -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

std::pair<std::vector<double>, KeepMask> apply_transform(std::vector<double> p, KeepMask keep,
                                                         const Json& t, std::string_view type) {
  if (type == "scale_win" || type == "scale_loss") {
    const double factor = lenient_f64(t, "factor", 1.0);
    const bool wins = type == "scale_win";
    for (std::size_t i = 0; i < p.size(); ++i) {
      // Only kept trades of the matching sign are scaled; zero profits and dropped trades keep
      // their values.
      if (keep[i] && (wins ? p[i] > 0.0 : p[i] < 0.0)) p[i] *= factor;
    }
  } else if (type == "remove_top_win") {
    // Only the order of the profits decides, not their sign, so when n exceeds the number of wins,
    // trades without a profit are dropped as well.
    drop_top(p, keep, int_param(t, "n", 1), [](double a, double b) { return a > b; });
  } else if (type == "remove_top_loss") {
    drop_top(p, keep, int_param(t, "n", 1), [](double a, double b) { return a < b; });
  } else if (type == "remove_outliers") {
    remove_outliers(p, keep, lenient_f64(t, "z", 3.0));
  } else if (type == "remove_consecutive") {
    remove_consecutive(p, keep, int_param(t, "n", 3));
  } else if (type == "take_every_nth_trade") {
    take_every_nth(keep, int_param(t, "n", 2), int_param(t, "offset", 0));
  }
  return {std::move(p), std::move(keep)};
}

void skip_session(KeepMask& keep, std::span<const std::int32_t> open_hour, const Json& rule) {
  // Opening hours (UTC) of each session, as the page's hour shortcuts name them.
  struct Session {
    std::string_view name;
    std::uint32_t hours;  // bit h set: hour h belongs to the session
  };
  // Both ends are included: span_bits(0, 2) sets bits 0, 1 and 2, which is 7.
  constexpr auto span_bits = [](int from, int to) {
    std::uint32_t bits = 0;
    for (int h = from; h <= to; ++h) bits |= 1u << h;
    return bits;
  };
  // Sessions may share hours: hour 7 is in both "asia" and "london", and 13 to 15 in both "london"
  // and "ny". "off_hours" crosses midnight and therefore needs two spans.
  static constexpr Session kSessions[] = {
      {"off_hours", span_bits(0, 5) | span_bits(22, 23)},
      {"asia", span_bits(0, 7)},
      {"london", span_bits(7, 15)},
      {"ny", span_bits(13, 21)},
  };
  // The default also stands when the session is not a string. Names are compared exactly, so "NY"
  // is unknown and leaves the hour mask at 0, which skips nothing.
  std::string_view name = "off_hours";
  if (const Json* s = find_member(rule, "session"); s != nullptr && s->is_string())
    name = s->get_ref<const std::string&>();
  std::uint32_t hours = 0;
  for (const Session& s : kSessions) {
    if (s.name == name) hours = s.hours;
  }
  const std::size_t n = std::min(keep.size(), open_hour.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t h = open_hour[i];
    // The range check must come before the shift, as shifting by a negative or too large count is
    // undefined. Hours outside 0 to 23 are never skipped.
    if (h >= 0 && h < 24 && (hours >> h & 1u) != 0) keep[i] = 0;
  }
}

// Each filter only clears flags, so a trade has to pass all of them and their order does not
// affect the result. Weekday and month are those of the close, the hour that of the open.
void apply_filters(KeepMask& keep, const WhatIfTrades& trades, const Json& filters) {
  filter_ints(keep, trades.close_weekday,
              first_member(filters, {"weekdays", "weekday", "keep_weekdays"}));
  filter_ints(keep, trades.open_hour, first_member(filters, {"hours", "hour", "keep_hours"}));
  filter_ints(keep, trades.close_month, first_member(filters, {"months", "month", "keep_months"}));
  filter_sides(keep, trades.side,
               first_member(filters, {"sides", "side", "directions", "keep_sides"}));
}

}  // namespace kovra::compute::whatif
