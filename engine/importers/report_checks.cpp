// The limits every imported value keeps, so that no stored trade can break a later analysis.
#include "report_checks.hpp"

#include <cmath>
#include <string>

#include "import_errors.hpp"

namespace kovra::engine::importers {
namespace {

// NaN and infinity fail even though no comparison with the limit would catch NaN reliably; the
// limit itself passes, and so do negative values down to -limit.
bool bounded(double v, double limit) { return std::isfinite(v) && std::fabs(v) <= limit; }

// Cuts at a UTF-8 character boundary so the text stays valid.
bool cut_to(std::string& text, std::size_t limit) {
  if (text.size() <= limit) return false;
  // `text[end]` is the first byte to be dropped, and it exists because the text is longer than the
  // limit. While it is a continuation byte the cut would split a character, so it moves back: with
  // limit 4, "ab" plus a three-byte character steps from 4 to 2 and keeps "ab".
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return true;
}

// Tallies shared by all rows of one report, so repairs end in one warning per kind rather than one
// per row.
struct Notes {
  std::size_t dropped_levels = 0;
  std::size_t cut_comments = 0;
};

// The first fault of a trade, as the field and what is wrong with it.
std::optional<std::string> trade_fault(ImportedTrade& t, Notes& notes) {
  if (t.ticket.size() > kMaxTicketBytes) return "订单号过长";
  if (t.symbol.empty()) return "品种为空";
  if (t.symbol.size() > kMaxSymbolBytes) return "品种名称过长";
  if (t.side != "buy" && t.side != "sell") return "方向不是 buy 或 sell";
  if (!(std::isfinite(t.lots) && t.lots > 0)) return "手数不是正数";
  if (t.lots > kMaxLots) return "手数超出范围";
  // The MT5 reader turns an unreadable time into 0 before the server time conversion, so this
  // bound catches it as well as dates that are really too early.
  if (t.open_time < kEarliestTime) return "开仓时间无法识别或早于 1990-01-01";
  if (t.close_time < kEarliestTime) return "平仓时间无法识别或早于 1990-01-01";
  // Equal times pass, which `trades_from_deals` relies on when it copies the close time to a trade
  // with no matching entry.
  if (t.close_time < t.open_time) return "平仓时间早于开仓时间";
  const std::pair<double, const char*> prices[] = {{t.open_price, "开仓价"},
                                                   {t.close_price, "平仓价"}};
  for (const auto& [v, name] : prices)
    if (!bounded(v, kMaxPrice)) return std::string(name) + "不是有效数值";
  const std::pair<double, const char*> money[] = {
      {t.commission, "手续费"}, {t.swap, "隔夜利息"}, {t.profit, "盈亏"}, {t.profit_net, "净盈亏"}};
  for (const auto& [v, name] : money)
    if (!bounded(v, kMaxAmount)) return std::string(name) + "不是有效金额";
  // Stop and target are optional, so a bad level is unset and counted instead of refusing the
  // whole report.
  for (std::optional<double>* level : {&t.sl, &t.tp}) {
    if (*level && !bounded(**level, kMaxPrice)) {
      level->reset();
      ++notes.dropped_levels;
    }
  }
  // These optional figures are cleared without a count, so no warning mentions them.
  for (std::optional<double>* figure : {&t.pips, &t.mfe, &t.mae})
    if (*figure && !bounded(**figure, kMaxAmount)) figure->reset();
  if (cut_to(t.comment, kMaxCommentBytes)) ++notes.cut_comments;
  return std::nullopt;
}

std::optional<std::string> cash_fault(CashFlow& c, Notes& notes) {
  if (!bounded(c.amount, kMaxAmount)) return "资金流水金额不是有效金额";
  if (c.time < kEarliestTime) return "资金流水时间无法识别或早于 1990-01-01";
  if (cut_to(c.comment, kMaxCommentBytes)) ++notes.cut_comments;
  return std::nullopt;
}

}  // namespace

// Works on the report in place and stops at the first fault, so after an error earlier rows may
// already be altered while no warning has been added.
std::optional<ImportError> check_report(ImportedReport& r) {
  Notes notes;
  for (ImportedTrade& t : r.trades)
    if (auto fault = trade_fault(t, notes)) return invalid_value_error(t.row, t.ticket, *fault);
  for (CashFlow& c : r.cash_flows)
    if (auto fault = cash_fault(c, notes)) return invalid_value_error(c.row, {}, *fault);
  if (r.opening_balance)
    if (auto fault = cash_fault(*r.opening_balance, notes))
      return invalid_value_error(r.opening_balance->row, {}, *fault);
  if (notes.dropped_levels > 0)
    r.warnings.push_back(message(
        MessageCode::ImportLevelsUnreadable,
        std::to_string(notes.dropped_levels) + " 笔交易的止损/止盈无法识别，已按未设置处理。",
        nlohmann::json{{"n", notes.dropped_levels}}));
  if (notes.cut_comments > 0)
    r.warnings.push_back(
        message(MessageCode::ImportCommentsCut,
                std::to_string(notes.cut_comments) + " 条备注超过 " +
                    std::to_string(kMaxCommentBytes) + " 字节，已截断。",
                nlohmann::json{{"n", notes.cut_comments}, {"bytes", kMaxCommentBytes}}));
  return std::nullopt;
}

}  // namespace kovra::engine::importers
