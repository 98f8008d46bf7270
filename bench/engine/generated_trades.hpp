// A generated history of n closed trades (five symbols, both sides, a fixed seed), stored by the
// engine benchmarks as one manual CSV import.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "frame/trade_series.hpp"
#include "importers/imported_report.hpp"
#include "store/trade_frame.hpp"

namespace kovra::engine::bench {

inline importers::ImportedReport generated(std::size_t n) {
  importers::ImportedReport r;
  r.source_type = "manual_csv";
  r.summary.initial_deposit = 100000.0;
  std::mt19937_64 gen(7);
  const char* symbols[] = {"EURUSD", "GBPUSD", "USDJPY", "XAUUSD", "US30"};
  std::int64_t t = 1262304000;  // 2010-01-01
  r.trades.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    importers::ImportedTrade x;
    x.ticket = std::to_string(i + 1);
    x.symbol = symbols[gen() % 5];
    x.side = gen() % 2 ? "buy" : "sell";
    x.lots = 0.1;
    t += 300 + static_cast<std::int64_t>(gen() % 1200);
    x.open_time = t;
    x.close_time = t + 60 + static_cast<std::int64_t>(gen() % 7200);
    x.open_price = 1.1;
    x.close_price = 1.1 + (static_cast<double>(gen() % 200) - 95.0) * 1e-5;
    x.sl = 1.095;
    x.profit = static_cast<double>(static_cast<int>(gen() % 2000) - 950) / 10.0;
    x.commission = -0.7;
    x.profit_net = x.profit + x.commission;
    x.magic = static_cast<std::int64_t>(gen() % 4);
    r.trades.push_back(std::move(x));
  }
  return r;
}

// The columns the NumPy references read, one after another: open and close times (int64), net
// profit and R multiple (float64, NaN where a trade has none).
inline void write_reference_columns(const std::filesystem::path& path, const store::TradeFrame& f) {
  std::vector<double> r(f.size());
  for (std::size_t i = 0; i < f.size(); ++i) r[i] = analysis::r_multiple(f, i);
  std::ofstream out(path, std::ios::binary);
  const auto put = [&out](const auto& v) {
    out.write(reinterpret_cast<const char*>(v.data()),
              static_cast<std::streamsize>(v.size() * sizeof(v[0])));
  };
  put(f.open_time);
  put(f.close_time);
  put(f.profit_net);
  put(r);
}

}  // namespace kovra::engine::bench
