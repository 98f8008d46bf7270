// The performance page's tables: the hero's returns, the strategy statistics and the monthly grid.
import { isEmptyMonth, type MonthlyCell } from "../../components/charts/heatmap";
import type { performanceSummary } from "../../features/metric-views";
import { t } from "../../i18n";
import { money, pctOrDash, ratio, signTone, type Tone } from "./performanceFigures";

import { formatFixed } from "../../lib/format";
type Rec = Record<string, unknown>;
type Summary = ReturnType<typeof performanceSummary>;
export type StatRow = [label: string, value: string, tone?: Tone];

const isNum = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);
const count = (v: unknown) => (isNum(v) ? String(v) : "—");
const streak = (v: unknown) => (isNum(v) ? t("performance.trades_n", { n: v }) : "—");

/** The hero's net profit font size: smaller as the amount grows longer, between 18 and 36. */
export const heroSize = (text: string) =>
  Math.min(36, Math.max(18, 300 / Math.max(8, text.length)));

/** The return lines of the hero, each only where its basis is available. */
export function heroReturns(m: Rec, s: Summary) {
  const views = (m.return_views ?? {}) as Rec;
  const available = (k: string) => ((views[k] ?? {}) as Rec).available === true;
  const lines: { labelKey: string; titleKey: string; value: string }[] = [];
  if (available("cashflow_adjusted") && s.cashFlowAdjustedReturnPct !== null)
    lines.push({
      labelKey: "performance.hero_return_cashflow",
      titleKey: "performance.hero_return_cashflow_title",
      value: pctOrDash(s.cashFlowAdjustedReturnPct),
    });
  if (available("report_initial"))
    lines.push({
      labelKey: "performance.hero_return_report",
      titleKey: "performance.hero_return_report_title",
      value: pctOrDash(s.reportInitialReturnPct),
    });
  if (s.standardizedReturnPct !== null)
    lines.push({
      labelKey: "performance.hero_return_standardized",
      titleKey: "performance.hero_return_standardized_title",
      value: pctOrDash(s.standardizedReturnPct),
    });
  return lines;
}

/** The six tables of the strategy panel. */
export function statGroups(m: Rec, s: Summary, distribution: Rec | null | undefined) {
  const dist = (distribution?.stats ?? {}) as Rec;
  const groups: { title: string; rows: StatRow[] }[] = [
    {
      title: t("performance.groups.overview"),
      rows: [
        [t("performance.tq_winloss"), ratio(s.winLossRatio)],
        [t("performance.tq_ahpr"), pctOrDash(s.ahpr, 4)],
        [t("performance.tq_expectancy"), money(m.expectancy), signTone(m.expectancy)],
        [t("performance.tq_avg_trade_pct"), pctOrDash(s.avgTradePct, 4)],
      ],
    },
    {
      title: t("performance.groups.risk"),
      rows: [
        [t("performance.rq_payout"), ratio(s.payoutRatio)],
        [t("performance.rq_sqn"), ratio(s.sqn)],
        [t("performance.rq_recovery"), ratio(s.recoveryFactor)],
        [t("performance.rq_return_dd"), ratio(s.returnDdRatio)],
      ],
    },
    {
      title: t("performance.groups.time"),
      rows: [
        [
          t("performance.du_avg_hold"),
          isNum(m.avg_duration_hours)
            ? t("performance.du_hours", { n: formatFixed(m.avg_duration_hours, 1) })
            : "—",
        ],
        [t("performance.du_span"), s.days !== null ? t("performance.du_days", { n: s.days }) : "—"],
        [t("performance.du_months"), s.months !== null ? formatFixed(s.months, 1) : "—"],
        [t("performance.du_cagr"), pctOrDash(s.annualizedReturnPct)],
      ],
    },
    {
      title: t("performance.groups.pnl"),
      rows: [
        [t("performance.win_count"), count(m.wins)],
        [t("performance.win_gross"), money(m.gross_profit), "positive"],
        [t("performance.win_largest"), money(m.largest_win), "positive"],
        [t("performance.win_streak"), streak(m.max_win_streak)],
        [t("performance.win_avg"), money(m.avg_win), "positive"],
      ],
    },
    {
      title: t("performance.groups.streak"),
      rows: [
        [t("performance.loss_count"), count(m.losses)],
        [
          t("performance.loss_gross"),
          isNum(m.gross_loss) ? money(-Math.abs(m.gross_loss)) : "—",
          "negative",
        ],
        [t("performance.loss_largest"), money(m.largest_loss), "negative"],
        [
          t("performance.loss_streak"),
          streak(m.max_loss_streak),
          // Five losses in a row or more is a run worth marking.
          isNum(m.max_loss_streak) && m.max_loss_streak >= 5 ? "negative" : "neutral",
        ],
        [t("performance.loss_avg"), money(m.avg_loss), "negative"],
      ],
    },
    {
      title: t("performance.sessions"),
      rows: [
        [t("performance.di_median"), money(s.medianTrade)],
        [t("performance.di_std"), ratio(s.distributionStd)],
        [t("performance.di_p25"), money(dist.p25)],
        [t("performance.di_p75"), money(dist.p75)],
        [t("performance.di_skew"), ratio(dist.skew)],
      ],
    },
  ];
  return groups;
}

/** A year's twelve months in order, null where the month had no trading. */
export function yearMonths(row: Rec): (MonthlyCell | null)[] {
  const cells = (row.cells as MonthlyCell[]) ?? [];
  return Array.from({ length: 12 }, (_, i) => {
    const cell = cells.find((c) => Number(c.month) === i + 1);
    return isEmptyMonth(cell) ? null : cell!;
  });
}

/** One row of the session and weekday tables. */
export interface GroupFigures {
  key: string;
  count: number | null;
  winRate: number | null;
  profitFactor: number | null;
  netProfit: number | null;
}

/**
 * A session or weekday row: with no trade in it, win rate and profit factor do not exist (shown
 * as "—", not 0.0 % and 0.00); the net of an empty group is its true zero.
 */
export function groupFigures(r: Rec, index: number): GroupFigures {
  const n = isNum(r.count) ? r.count : null;
  const traded = n !== null && n > 0;
  return {
    key: String(r.key ?? index),
    count: n,
    winRate: traded && isNum(r.win_rate) ? r.win_rate : null,
    profitFactor: traded && isNum(r.profit_factor) ? r.profit_factor : null,
    netProfit: isNum(r.net_profit) ? r.net_profit : null,
  };
}
