// A reproducible CSV trade history of any length, as a hand-made export prints it: shared by the
// import benchmarks so each measures the same kind of file.
#pragma once

#include <cstdio>
#include <string>

namespace kovra::bench {

inline std::string generated_csv_text(int trades) {
  std::string csv =
      "Ticket,Symbol,Type,Lots,Open Time,Open Price,S/L,T/P,Close Time,Close Price,Commission,"
      "Swap,Profit,Magic,Comment\n";
  csv.reserve(static_cast<std::size_t>(trades) * 130);
  char line[256];
  const char* symbols[] = {"EURUSD", "GBPUSD", "USDJPY", "XAUUSD"};
  for (int i = 0; i < trades; ++i) {
    const int day = 1 + i / 4000, month = 1 + (day - 1) / 28 % 12, dom = 1 + (day - 1) % 28;
    const int minute = i % 4000 % 1380;
    std::snprintf(line, sizeof line,
                  "%d,%s,%s,%.2f,2023.%02d.%02d %02d:%02d:00,1.%05d,1.%05d,0,"
                  "2023.%02d.%02d %02d:%02d:30,1.%05d,-0.%02d,0.%02d,%d.%02d,%d,grid %d\n",
                  100000 + i, symbols[i % 4], i % 3 ? "buy" : "sell", 0.01 * (1 + i % 50), month,
                  dom, minute / 60, minute % 60, 10000 + i % 9000, 9000 + i % 9000, month, dom,
                  minute / 60, minute % 60, 10050 + i % 9000, i % 100, i % 37,
                  (i % 7) * (i % 2 ? 1 : -1), i % 100, 1000 + i % 5, i % 11);
    csv += line;
  }
  return csv;
}

}  // namespace kovra::bench
