// How trades were closed: the close reason the platform wrote into the trade's comment first
// ("[tp]" / "[sl]" in MetaTrader 4, "tp ..." / "sl ..." in MetaTrader 5; a stop-out counts as a
// stop), else the close price within 0.05 % of the take-profit or stop-loss level, else a
// manual close; trades without a close price or reason stay unknown.
#include <cctype>
#include <cmath>
#include <string>

#include "analysis/daily/daily_analyses.hpp"
#include "common/json_number.hpp"

namespace kovra::engine::analysis::daily {

namespace {

constexpr double kTolerance = 0.0005;

bool near(double price, double level) {
  return level != 0.0 && std::fabs(price - level) <= kTolerance * std::fabs(level);
}

enum Key { kTp, kSl, kManual, kUnknown, kKeys };
constexpr const char* kKeyText[kKeys] = {"TP", "SL", "Manual", "Unknown"};
constexpr const char* kLabel[kKeys] = {"Take profit", "Stop loss", "Manual close", "Unknown"};

}  // namespace

CloseReason close_reason_of_comment(std::string_view comment) {
  std::string c;
  c.reserve(comment.size());
  for (char ch : comment.substr(0, 256))
    c.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  const auto starts = [&](std::string_view w) {
    const auto first = c.find_first_not_of(' ');
    return first != std::string::npos && std::string_view(c).substr(first).starts_with(w);
  };
  if (c.find("[tp]") != std::string::npos || starts("tp ") || starts("tp:") || c == "tp")
    return CloseReason::TakeProfit;
  if (c.find("[sl]") != std::string::npos || starts("sl ") || starts("sl:") || c == "sl" ||
      c.find("[so]") != std::string::npos || starts("so:") || starts("so "))
    return CloseReason::StopLoss;
  return CloseReason::None;
}

Json exit_reason_breakdown(const DailyFrame& d, const std::vector<CloseReason>& reasons) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(kNoTrades);
  Tally by[kKeys];
  std::int64_t from_comment = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const CloseReason r = i < reasons.size() ? reasons[i] : CloseReason::None;
    Key key = kUnknown;
    if (r == CloseReason::TakeProfit) {
      key = kTp;
    } else if (r == CloseReason::StopLoss) {
      key = kSl;
    } else if (f.has(i, store::kHasClosePrice)) {
      const double close = f.close_price[i];
      if (f.has(i, store::kHasTp) && near(close, f.tp[i])) {
        key = kTp;
      } else if (f.has(i, store::kHasSl) && near(close, f.sl[i])) {
        key = kSl;
      } else {
        key = kManual;
      }
    }
    if (r != CloseReason::None) ++from_comment;
    by[key].add(f.profit_net[i]);
  }
  const double n = static_cast<double>(f.size());
  Json categories = Json::array();
  for (int k = 0; k < kKeys; ++k) {
    const Tally& t = by[k];
    categories.push_back(Json{{"key", kKeyText[k]},
                              {"label", kLabel[k]},
                              {"count", t.count},
                              {"pct", json_number(static_cast<double>(t.count) / n * 100.0)},
                              {"win_rate", json_number(t.win_rate())},
                              {"avg_pnl", json_number(t.avg())},
                              {"total_pnl", json_number(t.sum)}});
  }
  const double manual_pct = static_cast<double>(by[kManual].count) / n * 100.0;
  const double unknown_pct = static_cast<double>(by[kUnknown].count) / n * 100.0;
  std::string verdict, advice;
  if (unknown_pct >= 50.0) {
    verdict =
        "Most trades carry neither a close reason nor a close price, so their exit is unknown.";
  } else if (manual_pct >= 60.0 && by[kManual].avg() < 0) {
    verdict = std::string(kBad) + pct_text(manual_pct, 0) +
              " of trades are closed by hand, and those lose on average (" +
              money_text(by[kManual].avg(), true) + ").";
    advice = "Set take-profit and stop-loss levels when entering and let them work.";
  } else if (by[kSl].count > 0 && by[kTp].count > 0 && by[kSl].count > 2 * by[kTp].count) {
    verdict = std::string(kBad) + "Stops are hit more than twice as often as targets (" +
              std::to_string(by[kSl].count) + " vs " + std::to_string(by[kTp].count) + ").";
    advice = "Check whether stops are too tight or targets too far.";
  } else {
    verdict = "Exits: " + std::to_string(by[kTp].count) + " take profit, " +
              std::to_string(by[kSl].count) + " stop loss, " + std::to_string(by[kManual].count) +
              " manual, " + std::to_string(by[kUnknown].count) + " unknown.";
  }
  return Json{{"available", true},
              {"verdict", verdict},
              {"advice", advice},
              {"categories", std::move(categories)},
              {"n_trades", f.size()},
              {"n_from_close_reason", from_comment},
              {"tolerance_pct", kTolerance * 100.0}};
}

}  // namespace kovra::engine::analysis::daily
