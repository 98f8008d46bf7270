// A demonstration history for a new user: one year of plausible trades, the same every time.
#include "import_store/sample_data.hpp"

#include <array>
#include <cmath>
#include <random>

#include "common/time_text.hpp"

namespace kovra::engine::imports {

namespace {

// Makes up an account report: one deposit, then 420 trades drawn from a seeded generator. A
// simulated clock runs from each close to the next open, so trades never overlap. Each trade first
// draws its stop, target and result in pips, and its prices, profit and excursions are worked out
// from those, which keeps the figures consistent with each other.
struct SymbolSpec {
  const char* name;
  double price;
  double pip;
  double pip_value_per_lot;  // account currency per pip per lot
};

constexpr std::array<SymbolSpec, 4> kSymbols = {{{"EURUSD", 1.0850, 0.0001, 10.0},
                                                 {"GBPUSD", 1.2650, 0.0001, 10.0},
                                                 {"USDJPY", 148.50, 0.01, 6.7},
                                                 {"XAUUSD", 2030.0, 0.1, 10.0}}};

// Uniform in [0, 1) from the top 53 bits, so the stream is the same on every platform.
double unit(std::mt19937_64& g) { return static_cast<double>(g() >> 11) * 0x1.0p-53; }

double round_to(double v, double step) { return std::round(v / step) * step; }

}  // namespace

importers::ImportedReport sample_report() {
  importers::ImportedReport r;
  r.source_type = "sample";
  r.summary.report_type = "sample";
  r.summary.report_label = "示例数据";
  r.summary.account_name = "示例账户";
  r.summary.broker = "Kovra Demo";
  r.summary.currency = "USD";
  r.summary.leverage = 100;
  r.summary.initial_deposit = 10000.0;

  const std::int64_t start = days_from_civil(2024, 1, 2) * 86400;
  r.cash_flows.push_back({start, "2024-01-02 00:00:00", 10000.0, "deposit", "Initial deposit"});

  // The seed fixes the whole stream, and every draw advances it: adding, removing or moving one
  // unit() call changes all the trades after it.
  std::mt19937_64 gen(20240102);
  std::int64_t clock = start + 3600 * 8;
  double gross = 0.0;
  for (int i = 0; i < 420; ++i) {
    const SymbolSpec& s = kSymbols[static_cast<std::size_t>(gen() % kSymbols.size())];
    // Opens 2 to 20 hours after the previous close.
    clock += static_cast<std::int64_t>(3600.0 * (2.0 + 18.0 * unit(gen)));
    const std::int64_t day = epoch_day(clock);
    const int weekday = static_cast<int>((day + 3) % 7);  // 0 = Monday
    // Saturday (5) moves on two days and Sunday (6) one, both to Monday at the same time of day.
    if (weekday >= 5) clock += (7 - weekday) * 86400;
    // The product of two uniform draws favours short trades: about a quarter of a day on average,
    // plus ten minutes.
    const std::int64_t duration =
        static_cast<std::int64_t>(600.0 + 86400.0 * unit(gen) * unit(gen));
    const bool buy = unit(gen) < 0.55;
    const double lots = round_to(0.05 + 0.45 * unit(gen), 0.01);
    const double sl_pips = 15.0 + std::floor(25.0 * unit(gen));
    const double tp_pips = sl_pips * (1.2 + unit(gen));
    // Slight positive edge: 48% winners reaching most of the target.
    const bool win = unit(gen) < 0.48;
    // A win averages 0.8 × 1.7 = 1.36 stops and a loss 0.75, so before costs a trade brings about
    // 0.48 × 1.36 − 0.52 × 0.75 = 0.26 stops.
    const double pips =
        win ? tp_pips * (0.6 + 0.4 * unit(gen)) : -sl_pips * (0.5 + 0.5 * unit(gen));
    // Grows with the position in each run of 50, up to about 0.49% of the price either way, then
    // starts again at 0.
    const double drift = s.price * 0.0002 * (unit(gen) - 0.5) * static_cast<double>(i % 50);
    const double open_price = s.price + drift;
    const double dir = buy ? 1.0 : -1.0;

    importers::ImportedTrade t;
    t.ticket = std::to_string(100000 + i);
    t.symbol = s.name;
    t.side = buy ? "buy" : "sell";
    t.lots = lots;
    t.open_time = clock;
    t.close_time = clock + duration;
    t.open_time_text = format_utc(t.open_time);
    t.close_time_text = format_utc(t.close_time);
    t.open_price = open_price;
    // `dir` turns pips won into a lower close for a sell, and puts its stop above the entry and
    // its target below.
    t.close_price = open_price + dir * pips * s.pip;
    t.sl = open_price - dir * sl_pips * s.pip;
    // Every seventh trade has no target, so the sample also covers absent values.
    if (i % 7 != 0) t.tp = open_price + dir * tp_pips * s.pip;
    t.commission = std::round(-7.0 * lots * 100.0) / 100.0;
    t.swap = duration > 86400 ? std::round(-1.5 * lots * 100.0) / 100.0 : 0.0;
    // Uses the unrounded pips: 20 pips of EURUSD at 0.30 lots give 20 × 10 × 0.30 = 60.00, with a
    // commission of -2.10.
    t.profit = std::round(pips * s.pip_value_per_lot * lots * 100.0) / 100.0;
    t.profit_net = t.profit + t.commission + t.swap;
    t.pips = std::round(pips * 10.0) / 10.0;
    t.magic = i % 3 == 0 ? 2002 : 1001;
    t.comment = i % 3 == 0 ? "trend EA" : "range EA";
    // The favourable excursion starts from the pips won and the adverse one from the pips lost, so
    // neither falls below the result except by rounding.
    t.mfe = std::round(std::fmax(pips, 0.0) + sl_pips * 0.3 * unit(gen));
    t.mae = std::round(std::fmax(-pips, 0.0) + sl_pips * 0.3 * unit(gen));
    gross += t.profit_net;
    r.trades.push_back(std::move(t));
    clock += duration;
  }
  // The sum of the trades' net results; the deposit is not part of it.
  r.summary.net_profit = gross;
  r.summary.total_trades = static_cast<std::int64_t>(r.trades.size());
  return r;
}

}  // namespace kovra::engine::imports
