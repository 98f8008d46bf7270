// How trades were closed: the close reason the platform wrote into the trade's comment first
// ("[tp]" / "[sl]" in MetaTrader 4, "tp ..." / "sl ..." in MetaTrader 5; a stop-out counts as a
// stop), else the close price within 0.05 % of the take-profit or stop-loss level, else a
// manual close; trades without a close price or reason stay unknown.
#include <cctype>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/daily/daily_analyses.hpp"
#include "analysis/daily/daily_rows.hpp"
#include "common/json_number.hpp"
#include "store/store_access.hpp"
#include "store/trade_comments.hpp"

namespace kovra::engine::analysis::daily {

namespace {

// Sorts a selection's trades into four exit buckets and reports the count, share, win rate and
// profit of each, with one verdict. Control enters at exit_reasons, which gets one CloseReason per
// frame row from close_reasons, then the clocked frame, and passes both to exit_reason_breakdown.
// The breakdown falls back on price only for rows whose comment gave no reason. Reasons and trades
// are paired by row index, so both have to come from the same selection in the same order.
constexpr double kTolerance = 0.0005;

// The tolerance scales with the level: 2000 accepts a close within 1.0 of it, 1.1 only within
// 0.00055. A level of zero matches nothing.
bool near(double price, double level) {
  return level != 0.0 && std::fabs(price - level) <= kTolerance * std::fabs(level);
}

// The values index kKeyText and the tallies and set the order of the output categories. kKeys
// sizes those arrays, so it has to stay last.
enum Key { kTp, kSl, kManual, kUnknown, kKeys };
constexpr const char* kKeyText[kKeys] = {"TP", "SL", "Manual", "Unknown"};
// The default case serves kUnknown, so a key added without its own case would also be labelled
// unknown.
Message label_of(int key) {
  switch (key) {
    case kTp:
      return message(MessageCode::DailyExitLabelTakeProfit, "止盈");
    case kSl:
      return message(MessageCode::DailyExitLabelStopLoss, "止损");
    case kManual:
      return message(MessageCode::DailyExitLabelManual, "手动平仓");
    default:
      return message(MessageCode::DailyExitLabelUnknown, "未知");
  }
}

}  // namespace

// Take-profit is tested before stop-loss, so a comment holding both "[tp]" and "[sl]" counts as
// take-profit. " SL 1.0850" is lowercased and, past its leading space, starts with "sl ", giving
// StopLoss.
CloseReason close_reason_of_comment(std::string_view comment) {
  std::string c;
  c.reserve(comment.size());
  // Only the first 256 bytes are examined. The cast to unsigned char is needed because
  // std::tolower is undefined for negative values, which bytes of non-ASCII text can be.
  for (char ch : comment.substr(0, 256))
    c.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  // The npos test covers an empty or all-blank comment, for which substr would throw.
  const auto starts = [&](std::string_view w) {
    const auto first = c.find_first_not_of(' ');
    return first != std::string::npos && std::string_view(c).substr(first).starts_with(w);
  };
  // The bracketed tag may stand anywhere, but the bare word must open the comment and be followed
  // by a space or colon, or be the whole comment. A comment such as "tpx" therefore gives no
  // reason.
  if (c.find("[tp]") != std::string::npos || starts("tp ") || starts("tp:") || c == "tp")
    return CloseReason::TakeProfit;
  if (c.find("[sl]") != std::string::npos || starts("sl ") || starts("sl:") || c == "sl" ||
      c.find("[so]") != std::string::npos || starts("so:") || starts("so "))
    return CloseReason::StopLoss;
  return CloseReason::None;
}

Json exit_reason_breakdown(const DailyFrame& d, const std::vector<CloseReason>& reasons) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(no_trades());
  Tally by[kKeys];
  std::int64_t from_comment = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    // A reasons vector shorter than the frame is accepted; rows beyond its end count as having no
    // reason.
    const CloseReason r = i < reasons.size() ? reasons[i] : CloseReason::None;
    Key key = kUnknown;
    if (r == CloseReason::TakeProfit) {
      key = kTp;
    } else if (r == CloseReason::StopLoss) {
      key = kSl;
    } else if (f.has(i, store::kHasClosePrice)) {
      const double close = f.close_price[i];
      // Without a reason, a close of 1.1004 against a take-profit of 1.1000 differs by 0.0004,
      // under the allowed 0.00055, and counts as TP. If both levels are within tolerance,
      // take-profit wins.
      if (f.has(i, store::kHasTp) && near(close, f.tp[i])) {
        key = kTp;
      } else if (f.has(i, store::kHasSl) && near(close, f.sl[i])) {
        key = kSl;
      } else {
        // A trade with a close price but no matching level, or no levels at all, ends here.
        key = kManual;
      }
    }
    if (r != CloseReason::None) ++from_comment;
    by[key].add(f.profit_net[i]);
  }
  // At least 1, since an empty frame has already returned.
  const double n = static_cast<double>(f.size());
  Json categories = Json::array();
  // Empty buckets are written too, so the output has a row for each key.
  for (int k = 0; k < kKeys; ++k) {
    const Tally& t = by[k];
    Json row = {{"key", kKeyText[k]},
                {"count", t.count},
                {"pct", json_number(static_cast<double>(t.count) / n * 100.0)},
                {"win_rate", json_number(t.win_rate())},
                {"avg_pnl", json_number(t.avg())},
                {"total_pnl", json_number(t.sum)}};
    put_note(row, "label", label_of(k));
    categories.push_back(std::move(row));
  }
  const double manual_pct = static_cast<double>(by[kManual].count) / n * 100.0;
  const double unknown_pct = static_cast<double>(by[kUnknown].count) / n * 100.0;
  std::optional<Message> verdict, advice;
  const std::string tp = std::to_string(by[kTp].count), sl = std::to_string(by[kSl].count);
  // The first matching verdict wins. Shares are taken over all trades, so 5 unknown out of 10 is
  // enough to stop any judgement of the rest.
  if (unknown_pct >= 50.0) {
    verdict = message(MessageCode::DailyExitMostlyUnknown,
                      "多数交易既没有平仓原因也没有平仓价，无法判断离场方式。");
  } else if (manual_pct >= 60.0 && by[kManual].avg() < 0) {
    verdict = bad_note(MessageCode::DailyExitManualLosing,
                       pct_text(manual_pct, 0) + " 的交易为手动平仓，且平均亏损（" +
                           money_text(by[kManual].avg(), true) + "）。",
                       {{"manual_share", json_number(manual_pct)},
                        {"avg_signed", json_number(by[kManual].avg())}});
    advice = message(MessageCode::DailyExitManualLosingAdvice,
                     "入场时设置止盈和止损，并让它们发挥作用。");
  } else if (by[kSl].count > 0 && by[kTp].count > 0 && by[kSl].count > 2 * by[kTp].count) {
    // Five stops against two take-profits qualify (5 > 4), four against two do not. With no
    // take-profits at all, the plain spread below is reported instead.
    verdict = bad_note(MessageCode::DailyExitStopsDominate,
                       "止损触发次数是止盈的两倍以上（" + sl + " 对 " + tp + "）。",
                       {{"sl", by[kSl].count}, {"tp", by[kTp].count}});
    advice =
        message(MessageCode::DailyExitStopsDominateAdvice, "检查止损是否太紧，或止盈是否太远。");
  } else {
    verdict = message(MessageCode::DailyExitSpread,
                      "离场方式：止盈 " + tp + " 笔，止损 " + sl + " 笔，手动 " +
                          std::to_string(by[kManual].count) + " 笔，未知 " +
                          std::to_string(by[kUnknown].count) + " 笔。",
                      {{"tp", by[kTp].count},
                       {"sl", by[kSl].count},
                       {"manual", by[kManual].count},
                       {"unknown", by[kUnknown].count}});
  }
  Json out = {{"available", true},
              {"categories", std::move(categories)},
              {"n_trades", f.size()},
              {"n_from_close_reason", from_comment},
              {"tolerance_pct", kTolerance * 100.0}};
  put_note(out, "verdict", verdict);
  put_note(out, "advice", advice);
  return out;
}

}  // namespace kovra::engine::analysis::daily

namespace kovra::engine::analysis {

namespace {

// Close reasons from the trades' comments, kept with the frame once read.
struct CommentsUnread {
  // Carries the read error out of the make callback, whose return type has room only for the
  // finished vector; close_reasons turns it back into a failed Result.
  Failure failure;
};

Result<std::vector<daily::CloseReason>> close_reasons(MethodContext& ctx,
                                                      const AnalysisData& data) {
  const store::TradeFrame& f = data.frame();
  const auto make = [&]() {
    std::vector<daily::CloseReason> out(f.size(), daily::CloseReason::None);
    if (!data.frame_list) {  // a selection held as records carries its comments
      // Records and frame rows are matched by position here, and rows without a record keep None.
      for (std::size_t i = 0; i < f.size() && i < data.trades().size(); ++i)
        out[i] = daily::close_reason_of_comment(data.trades()[i].comment);
      return out;
    }
    auto conn = methods::connect(ctx);
    if (!conn) throw CommentsUnread{conn.error()};
    auto rows = store::selection_comments(conn->db(), data.selection);
    if (!rows) throw CommentsUnread{rows.error()};
    // Stored comments are joined by trade id, so the order in which they arrive does not matter.
    // If an id occurs twice in the frame, emplace keeps the first row and the later one stays
    // None.
    std::unordered_map<std::int64_t, std::size_t> row_of;
    row_of.reserve(f.size());
    for (std::size_t i = 0; i < f.size(); ++i) row_of.emplace(f.id[i], i);
    for (const auto& [id, comment] : *rows) {
      // Comments for ids outside the frame are skipped, and trades without a stored comment keep
      // None.
      auto it = row_of.find(id);
      if (it != row_of.end()) out[it->second] = daily::close_reason_of_comment(comment);
    }
    return out;
  };
  try {
    // A failed read leaves the column unmade, so the next call reads again.
    return f.derived.get<daily::CloseReason>("daily.close_reasons", make);
  } catch (const CommentsUnread& e) {
    return e.failure;
  }
}

Result<Json> exit_reasons(MethodContext& ctx, const AnalysisData& data, const Json&) {
  KOVRA_TRY(const auto reasons, close_reasons(ctx, data));
  KOVRA_TRY(const auto d, daily::clock_of(ctx, data));
  return daily::exit_reason_breakdown(d, reasons);
}

}  // namespace

KOVRA_ANALYSIS_ROWS(daily_exit_reasons) {
  return {{"daily.exit_reason_breakdown", methods::over_selection(exit_reasons), linear_bench()}};
}

}  // namespace kovra::engine::analysis
