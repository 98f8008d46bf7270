// Estimated margin use over time, from closed trades alone: while a position is open it holds
// lots x contract size x open price / leverage (for a pair whose base is the account currency
// the notional is already lots x contract size). Usage is that sum over the balance at the
// time (the initial balance plus every trade closed so far), sampled each time a position
// opens; floating results are unknown and left out.
#include <algorithm>
#include <cctype>
#include <numeric>

#include "analysis/daily/daily_analyses.hpp"
#include "common/json_number.hpp"

namespace kovra::engine::analysis::daily {

namespace {

constexpr double kHighRisk = 50.0;

bool base_is(const std::string& symbol, const std::string& currency) {
  if (currency.size() != 3 || symbol.size() < 6) return false;
  for (std::size_t k = 0; k < 6; ++k) {
    if (!std::isalpha(static_cast<unsigned char>(symbol[k]))) return false;
  }
  for (std::size_t k = 0; k < 3; ++k) {
    if (std::toupper(static_cast<unsigned char>(symbol[k])) !=
        std::toupper(static_cast<unsigned char>(currency[k])))
      return false;
  }
  return true;
}

struct Sample {
  std::int64_t time;
  std::size_t row;
  double pct;
};

}  // namespace

Json margin_timeline(const DailyFrame& d, const MarginSettings& s) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(kNoTrades);
  std::vector<double> margin(f.size(), 0.0);
  std::vector<std::size_t> opens;
  opens.reserve(f.size());
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (!f.has(i, store::kHasOpenPrice) || !(f.open_price[i] > 0)) continue;
    const double price = base_is(f.symbol_of(i), s.account_currency) ? 1.0 : f.open_price[i];
    margin[i] = f.lots[i] * s.contract_size * price / s.leverage;
    opens.push_back(i);
  }
  if (opens.empty()) return unavailable("No trade carries an open price to estimate its margin.");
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
    return unavailable("The balance is at or below zero at every position opened.");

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

  std::string verdict, advice;
  if (peak->pct > 80.0 || avg > kHighRisk) {
    verdict = std::string(kBad) + "Estimated margin use peaks at " + pct_text(peak->pct) +
              " (average " + pct_text(avg) + ") at 1:" + number_text(s.leverage, 0) + ".";
    advice = "Hold fewer or smaller positions at once to keep clear of a margin call.";
  } else if (p90 > 25.0) {
    verdict = "Margin use is moderate: 90% of samples at or below " + pct_text(p90) + ", peak " +
              pct_text(peak->pct) + ".";
    advice = "Watch the peaks when several positions are open together.";
  } else {
    verdict = std::string(kGood) + "Margin use stays low: average " + pct_text(avg) + ", peak " +
              pct_text(peak->pct) + ".";
  }
  return Json{{"available", true},
              {"verdict", verdict},
              {"advice", advice},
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
              {"timeline", std::move(timeline)}};
}

}  // namespace kovra::engine::analysis::daily
