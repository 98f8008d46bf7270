// Where in the day's price range trades are entered: the reference range of a symbol's day is
// spanned by the open and close prices of all its trades opened that day (the account's day),
// and each entry falls into one fifth of it. Days with a single trade, or a range of zero
// width, give no reference and are left out.
#include <algorithm>
#include <unordered_map>

#include "analysis/daily/daily_analyses.hpp"
#include "analysis/daily/daily_rows.hpp"
#include "common/json_number.hpp"

namespace kovra::engine::analysis::daily {

namespace {

// The price span of one symbol on one day, and how many priced trades built it.
struct Range {
  double lo = 0.0, hi = 0.0;
  std::int64_t trades = 0;
};

constexpr const char* kBinLabel[5] = {"0-20%", "20-40%", "40-60%", "60-80%", "80-100%"};

// The two outer buckets name the end of the day's range they sit at.
void put_bin_label(Json& bin, int b) {
  if (b == 0) {
    put_note(bin, "label", message(MessageCode::DailyEntryBinLow, "0-20%（日内低位）"));
  } else if (b == 4) {
    put_note(bin, "label", message(MessageCode::DailyEntryBinHigh, "80-100%（日内高位）"));
  } else {
    // put_note writes both keys for the outer bins; here they are set by hand so that all five
    // bins have the same shape, with a null code where the label is only figures.
    bin["label"] = kBinLabel[b];
    bin["label_code"] = nullptr;
  }
}

// The symbol fills the upper 32 bits and the day the lower 32. Narrowing the day to 32 unsigned
// bits first keeps a negative day from spreading its sign into the symbol's half.
std::uint64_t key_of(std::uint32_t symbol, std::int64_t day) {
  return (static_cast<std::uint64_t>(symbol) << 32) ^ static_cast<std::uint32_t>(day);
}

}  // namespace

// Works in two passes, because a trade can only be placed once every trade of its symbol and day
// has widened the range.
Json entry_price_percentile(const DailyFrame& d) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(no_trades());
  // Both passes use this same test, so the lookup in the second one always meets a range that the
  // first one created.
  const auto priced = [&](std::size_t i) {
    return f.has(i, store::kHasOpenPrice) && f.has(i, store::kHasClosePrice) &&
           f.open_price[i] > 0 && f.close_price[i] > 0;
  };
  std::unordered_map<std::uint64_t, Range> ranges;
  ranges.reserve(f.size());
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (!priced(i)) continue;
    const double lo = std::min(f.open_price[i], f.close_price[i]);
    const double hi = std::max(f.open_price[i], f.close_price[i]);
    // A new range starts from this trade's own prices, so the default 0.0 never enters the
    // minimum. Its count starts at 0 because the increment below runs for new and existing ranges
    // alike.
    auto [it, fresh] = ranges.try_emplace(key_of(f.symbol[i], d.open_day(i)), Range{lo, hi, 0});
    Range& r = it->second;
    if (!fresh) {
      r.lo = std::min(r.lo, lo);
      r.hi = std::max(r.hi, hi);
    }
    ++r.trades;
  }
  Tally bins[5];
  std::int64_t longs = 0, long_high = 0, shorts = 0, short_low = 0, placed = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (!priced(i)) continue;
    const Range& r = ranges[key_of(f.symbol[i], d.open_day(i))];
    // Also keeps the division below from having a zero divisor.
    if (r.trades < 2 || !(r.hi > r.lo)) continue;
    const double pos = (f.open_price[i] - r.lo) / (r.hi - r.lo);
    // In a range from 1.10 to 1.20, an entry at 1.19 has position 0.9, and 0.9 * 5 = 4.5 puts it
    // in bin 4. An entry at the very top gives 5, which the clamp brings back to 4.
    const int bin = std::clamp(static_cast<int>(pos * 5.0), 0, 4);
    bins[bin].add(f.profit_net[i]);
    ++placed;
    if (f.sell[i]) {
      ++shorts;
      // Selling low is counted for shorts, as buying high is for longs. The test includes its
      // bound, so a position of exactly 0.2 counts as low although it falls into the second bin.
      if (pos <= 0.2) ++short_low;
    } else {
      ++longs;
      if (pos >= 0.8) ++long_high;
    }
  }
  if (placed == 0) {
    return unavailable(message(MessageCode::DailyEntryNoRange,
                               "没有品种在同一天有两笔以上带价格的交易，无法确定日内价格区间。"));
  }
  Json out_bins = Json::array();
  for (int b = 0; b < 5; ++b) {
    Json bin = {{"count", bins[b].count},
                {"win_rate", json_number(bins[b].win_rate())},
                {"avg_pnl", json_number(bins[b].avg())},
                {"total_pnl", json_number(bins[b].sum)}};
    put_bin_label(bin, b);
    out_bins.push_back(std::move(bin));
  }
  const double long_pct =
      longs > 0 ? static_cast<double>(long_high) / static_cast<double>(longs) * 100.0 : 0.0;
  const double short_pct =
      shorts > 0 ? static_cast<double>(short_low) / static_cast<double>(shorts) * 100.0 : 0.0;
  const Json shares = {{"long_pct", json_number(long_pct)}, {"short_pct", json_number(short_pct)}};
  // One side above 35 percent is enough for the warning, and the text names both shares. A side
  // without trades has a share of 0 and cannot trigger it.
  const Message verdict =
      long_pct > 35.0 || short_pct > 35.0
          ? bad_note(MessageCode::DailyEntryChasing,
                     "追单频繁：" + pct_text(long_pct) + " 的多单在日内高位入场，" +
                         pct_text(short_pct) + " 的空单在日内低位入场。",
                     shares)
          : good_note(MessageCode::DailyEntryRarelyChasing,
                      "很少追单：" + pct_text(long_pct) + " 的多单靠近日内高位，" +
                          pct_text(short_pct) + " 的空单靠近日内低位。",
                      shares);
  // `n_long` and `n_short` add up to `n_placed`. `n_excluded` gathers the trades without usable
  // prices and those whose day gave no range.
  Json out = {{"available", true},
              {"long_bias_high_pct", json_number(long_pct)},
              {"short_bias_low_pct", json_number(short_pct)},
              {"n_long", longs},
              {"n_short", shorts},
              {"n_placed", placed},
              {"n_excluded", static_cast<std::int64_t>(f.size()) - placed},
              {"bins", std::move(out_bins)}};
  put_note(out, "verdict", verdict);
  return out;
}

}  // namespace kovra::engine::analysis::daily

namespace kovra::engine::analysis {

KOVRA_ANALYSIS_ROWS(daily_entry_percentile) {
  return {{"daily.entry_price_percentile",
           methods::over_selection(daily::plain<daily::entry_price_percentile>), linear_bench()}};
}

}  // namespace kovra::engine::analysis
