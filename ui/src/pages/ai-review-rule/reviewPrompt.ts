// The rule-based review: the account's figures as a text block, filled into the fixed review
// prompt that the user pastes into an AI tool.
import type { ReviewData } from "../../api/decode/reviewData";
import type { Translate } from "../../components/analysis/types";
import { annualization, shownDailyRatio, standardizedSharpe } from "../../features/metric-views";
import { formatCurrency, formatNumber, formatNumberOrDash, formatPercent } from "../../lib/format";

const line = (t: Translate, key: string, value: string) => `${t(key)}: ${value}`;

export function accountDataBlock(data: ReviewData, label: string, t: Translate): string {
  const m = data.metrics;
  const money = (v: unknown) => formatCurrency(v);
  const ratio = (v: unknown) => formatNumber(v, 2);
  const ratioOrDash = (v: unknown) => formatNumberOrDash(v, 2);
  const streak = (n: unknown, pnl: unknown) =>
    t("ai_review_rule.val_streak", { n: n ?? 0, pnl: money(pnl) });
  const years = annualization(m);
  const lines = [
    line(t, "ai_review_rule.f_account", label),
    line(t, "ai_review_rule.f_initial_balance", money(m.initial_balance)),
    line(t, "ai_review_rule.f_final_balance", money(m.final_balance)),
    line(t, "ai_review_rule.f_trade_count", String(m.trade_count ?? 0)),
    line(t, "ai_review_rule.f_wlb", `${m.wins ?? 0} / ${m.losses ?? 0} / ${m.breakeven ?? 0}`),
    line(t, "ai_review_rule.f_win_rate", formatPercent(m.win_rate)),
    line(t, "ai_review_rule.f_gross_profit", money(m.gross_profit)),
    line(t, "ai_review_rule.f_gross_loss", money(m.gross_loss)),
    line(t, "ai_review_rule.f_net_profit", money(m.net_profit)),
    line(t, "ai_review_rule.f_profit_factor", ratio(m.profit_factor)),
    line(t, "ai_review_rule.f_expectancy", money(m.expectancy)),
    line(t, "ai_review_rule.f_avg_r", ratio(m.avg_r_multiple)),
    line(t, "ai_review_rule.f_avg_win", money(m.avg_win)),
    line(t, "ai_review_rule.f_avg_loss", money(m.avg_loss)),
    line(t, "ai_review_rule.f_largest_win", money(m.largest_win)),
    line(t, "ai_review_rule.f_largest_loss", money(m.largest_loss)),
    line(
      t,
      "ai_review_rule.f_max_drawdown",
      `${formatPercent(m.max_drawdown_pct)} (${money(m.max_drawdown_abs)})`,
    ),
    line(
      t,
      "ai_review_rule.f_standardized_sharpe",
      ratioOrDash(shownDailyRatio(m, standardizedSharpe(m))),
    ),
    line(t, "ai_review_rule.f_sortino", ratio(m.sortino)),
    line(
      t,
      "ai_review_rule.f_cagr",
      years.returnPct !== null
        ? formatPercent(years.returnPct)
        : t("ai_review_rule.val_annualization_unavailable"),
    ),
    line(t, "ai_review_rule.f_recovery_factor", ratio(m.recovery_factor)),
    line(t, "ai_review_rule.f_max_win_streak", streak(m.max_win_streak, m.max_win_streak_pnl)),
    line(t, "ai_review_rule.f_max_loss_streak", streak(m.max_loss_streak, m.max_loss_streak_pnl)),
    line(
      t,
      "ai_review_rule.f_avg_duration",
      t("ai_review_rule.val_hours", { v: formatNumber(m.avg_duration_hours, 1) }),
    ),
  ];
  if (data.dd) {
    lines.push(
      line(t, "ai_review_rule.f_dd_count", String(data.dd.periodCount)),
      line(t, "ai_review_rule.f_dd_avg", formatPercent(data.dd.avgDrawdownPct)),
      line(t, "ai_review_rule.f_dd_longest_days", formatNumber(data.dd.longestDrawdownDays, 0)),
      line(t, "ai_review_rule.f_dd_current", formatPercent(data.dd.currentDrawdownPct)),
    );
  }
  lines.push(t("ai_review_rule.data_note"));
  return lines.join("\n");
}

export const reviewPrompt = (data: ReviewData, label: string, t: Translate): string =>
  t("ai_review_rule.prompt_template", { account_data: accountDataBlock(data, label, t) });
