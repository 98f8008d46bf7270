// Estimated margin use over time, from closed trades alone. While a position is open it holds
// its notional over the leverage: lots x contract size for a currency pair, lots x the metal's
// usual contract (100 oz of gold, platinum or palladium, 5,000 oz of silver) for spot metals,
// valued in the account currency: as is when the account is in the pair's base currency, at the
// open price when it is in the quote currency, and otherwise at the open price times the quote
// currency's rate: the latest of a pair joining it to the account currency, or the one its pairs'
// results imply (each result is booked in the account currency). A symbol without either is
// left out, as are symbols of other kinds (indices, shares, crypto), whose contract sizes are
// their broker's own. Usage is that sum over the balance at the time (the initial balance plus
// every trade closed so far), sampled each time a position opens; floating results are unknown.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <set>
#include <string_view>

#include "analysis/currency_exposure.hpp"
#include "analysis/daily/daily_analyses.hpp"
#include "analysis/daily/daily_rows.hpp"
#include "common/json_number.hpp"

namespace kovra::engine::analysis::daily {

namespace {

constexpr double kHighRisk = 50.0;
constexpr std::size_t kListedSymbols = 50;

constexpr std::array<std::string_view, 22> kCurrencies = {
    "USD", "EUR", "GBP", "JPY", "CHF", "AUD", "NZD", "CAD", "SEK", "NOK", "DKK",
    "SGD", "HKD", "ZAR", "MXN", "TRY", "PLN", "CZK", "HUF", "CNH", "RUB", "ILS"};

std::string upper3(const std::string& s, std::size_t at) {
  std::string out;
  for (std::size_t k = at; k < at + 3 && k < s.size(); ++k)
    out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(s[k]))));
  return out;
}

bool currency(const std::string& code) {
  return std::find(kCurrencies.begin(), kCurrencies.end(), code) != kCurrencies.end();
}

// How one lot of a symbol is valued: units of its base per lot, and what turns the price (quote
// units per base unit) into the account currency; no `per_quote` for a symbol left out.
struct LotValue {
  double units = 0.0;
  bool base_is_account = false;
  std::optional<double> per_quote;  // account units per quote unit
};

// Each symbol's lot value, by symbol index.
std::vector<LotValue> lot_values_of(const store::TradeFrame& f, const MarginSettings& s) {
  const std::string account = s.account_currency.empty() ? "USD" : upper3(s.account_currency, 0);
  std::vector<LotValue> values(f.symbols.size());
  // The quote currency of each pair that needs its rate to the account currency; empty if none.
  std::vector<std::string> quotes(values.size());
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::string& symbol = f.symbols.text(std::uint32_t(k));
    const std::string base = upper3(symbol, 0), quote = upper3(symbol, 3);
    if (!currency(quote)) continue;
    LotValue& v = values[k];
    if (currency(base)) {
      v.units = s.contract_size;
    } else if (base == "XAU" || base == "XPT" || base == "XPD") {
      v.units = 100.0;
    } else if (base == "XAG") {
      v.units = 5000.0;
    } else {
      continue;
    }
    if (base == account) {
      v.base_is_account = true;
      v.per_quote = 1.0;
    } else if (quote == account) {
      v.per_quote = 1.0;
    } else {
      quotes[k] = quote;
    }
  }
  std::optional<LatestRates> rates;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (quotes[k].empty()) continue;
    if (!rates) rates.emplace(f, account, true);
    values[k].per_quote = rates->of(quotes[k]);
  }
  return values;
}
struct Sample {
  std::int64_t time;
  std::size_t row;
  double pct;
};

}  // namespace

Json margin_timeline(const DailyFrame& d, const MarginSettings& s) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(no_trades());
  std::vector<double> margin(f.size(), 0.0);
  const std::vector<LotValue> lot_values = lot_values_of(f, s);
  std::vector<std::size_t> opens;
  opens.reserve(f.size());
  std::set<std::string> left_out;
  std::int64_t unpriced = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (!f.has(i, store::kHasOpenPrice) || !(f.open_price[i] > 0)) {
      ++unpriced;
      continue;
    }
    const LotValue& v = lot_values[f.symbol[i]];
    if (!v.per_quote) {
      left_out.insert(f.symbol_of(i));
      continue;
    }
    const double per_lot = v.base_is_account ? v.units : v.units * f.open_price[i] * *v.per_quote;
    margin[i] = f.lots[i] * per_lot / s.leverage;
    opens.push_back(i);
  }
  if (opens.empty()) {
    return unavailable(message(MessageCode::DailyMarginNoPairs,
                               "没有带开仓价的货币对或现货贵金属交易，无法估算保证金。"));
  }
  std::stable_sort(opens.begin(), opens.end(),
                   [&](std::size_t a, std::size_t b) { return f.open_time[a] < f.open_time[b]; });

  // Sweep the opens in time order; closes (the frame's order) at or before an open leave first.
  std::vector<Sample> samples;
  samples.reserve(opens.size());
  double used = 0.0, balance = s.initial_balance;
  std::size_t next_close = 0;
  std::int64_t skipped = 0;
  // 1: counted as open; 2: closed before its open came up (a zero-length trade at a tie).
  std::vector<std::uint8_t> state(f.size(), 0);
  for (std::size_t i : opens) {
    while (next_close < f.size() && f.close_time[next_close] <= f.open_time[i]) {
      if (state[next_close] == 1) used -= margin[next_close];
      state[next_close] = 2;
      balance += f.profit_net[next_close];
      ++next_close;
    }
    if (state[i] == 2) continue;
    state[i] = 1;
    used += margin[i];
    if (balance > 0) {
      samples.push_back({f.open_time[i], i, std::max(0.0, used) / balance * 100.0});
    } else {
      ++skipped;
    }
  }
  if (samples.empty())
    return unavailable(
        message(MessageCode::DailyMarginNoBalance, "每次开仓时账户余额都不大于零。"));

  std::vector<double> sorted(samples.size());
  double sum = 0.0;
  const Sample* peak = &samples.front();
  std::int64_t high = 0;
  for (std::size_t k = 0; k < samples.size(); ++k) {
    sorted[k] = samples[k].pct;
    sum += samples[k].pct;
    if (samples[k].pct > peak->pct) peak = &samples[k];
    if (samples[k].pct > kHighRisk) ++high;
  }
  std::sort(sorted.begin(), sorted.end());
  const double avg = sum / static_cast<double>(samples.size());
  const double p90 = quantile_sorted(sorted, 0.9);

  // The timeline keeps at most sample_limit points: each the highest usage of its stretch, so
  // that thinning never hides a peak.
  Json timeline = Json::array();
  const std::size_t limit = static_cast<std::size_t>(s.sample_limit);
  const std::size_t n = samples.size();
  const std::size_t buckets = std::min(n, limit);
  for (std::size_t b = 0; b < buckets; ++b) {
    const std::size_t from = b * n / buckets, to = (b + 1) * n / buckets;
    const Sample* best = &samples[from];
    for (std::size_t k = from + 1; k < to; ++k) {
      if (samples[k].pct > best->pct) best = &samples[k];
    }
    timeline.push_back(Json{{"time", local_time_text(best->time, d.offset(best->row))},
                            {"margin_pct", json_number(best->pct)}});
  }

  Json left_out_list = Json::array();
  for (const std::string& symbol : left_out) {
    if (left_out_list.size() >= kListedSymbols) break;
    left_out_list.push_back(symbol);
  }
  std::optional<Message> verdict, advice;
  const Json levels = {{"avg_pct", json_number(avg)},
                       {"p90_pct", json_number(p90)},
                       {"peak_pct", json_number(peak->pct)},
                       {"leverage", json_number(s.leverage)}};
  if (peak->pct > 80.0 || avg > kHighRisk) {
    verdict = bad_note(MessageCode::DailyMarginHigh,
                       "在 1:" + number_text(s.leverage, 0) + " 杠杆下，估算保证金占用峰值达 " +
                           pct_text(peak->pct) + "（平均 " + pct_text(avg) + "）。",
                       levels);
    advice = message(MessageCode::DailyMarginHighAdvice, "同时持有更少或更小的仓位，远离强平线。");
  } else if (p90 > 25.0) {
    verdict = message(MessageCode::DailyMarginModerate,
                      "保证金占用适中：90% 的样本不超过 " + pct_text(p90) + "，峰值 " +
                          pct_text(peak->pct) + "。",
                      levels);
    advice = message(MessageCode::DailyMarginModerateAdvice, "多个仓位同时持有时留意峰值。");
  } else {
    verdict = good_note(
        MessageCode::DailyMarginLow,
        "保证金占用较低：平均 " + pct_text(avg) + "，峰值 " + pct_text(peak->pct) + "。", levels);
  }
  Json out = {{"available", true},
              {"avg_margin_pct", json_number(avg)},
              {"p90_margin_pct", json_number(p90)},
              {"peak",
               {{"margin_pct", json_number(peak->pct)},
                {"time", local_time_text(peak->time, d.offset(peak->row))},
                {"trade_id", f.id[peak->row]}}},
              {"high_risk_count", high},
              {"leverage", json_number(s.leverage)},
              {"contract_size", json_number(s.contract_size)},
              {"initial_balance", json_number(s.initial_balance)},
              {"n_samples", samples.size()},
              {"n_skipped", skipped},
              {"n_trades_estimated", opens.size()},
              {"n_trades_without_price", unpriced},
              {"symbols_left_out", std::move(left_out_list)},
              {"timeline", std::move(timeline)}};
  put_note(out, "verdict", verdict);
  put_note(out, "advice", advice);
  return out;
}

}  // namespace kovra::engine::analysis::daily

namespace kovra::engine::analysis {

namespace {

Result<daily::MarginSettings> margin_settings(const Json& p) {
  daily::MarginSettings s;
  KOVRA_TRY(s.leverage, methods::number(p, "leverage", 100.0, 1.0, 10000.0));
  KOVRA_TRY(s.contract_size, methods::number(p, "contract_size", 100000.0, 1e-6, 1e9));
  KOVRA_TRY(s.sample_limit, methods::integer(p, "sample_limit", 500, 2, daily::kMaxRecent));
  return s;
}
Result<Json> margin_of(MethodContext& ctx, const AnalysisData& data, daily::MarginSettings s) {
  s.initial_balance = data.initial_balance;
  for (const auto& r : data.reports) {
    if (!r.currency.empty()) {
      s.account_currency = r.currency;
      break;
    }
  }
  KOVRA_TRY(const auto d, daily::clock_of(ctx, data));
  return daily::margin_timeline(d, s);
}

}  // namespace

KOVRA_ANALYSIS_ROWS(daily_margin_timeline) {
  return {{"daily.margin_timeline", methods::over_selection(margin_settings, margin_of),
           linear_bench(R"({"leverage": 100.0, "contract_size": 100000.0, "sample_limit": 500})")}};
}

}  // namespace kovra::engine::analysis
