// What the period summary shows of the engine's answer: the four cards, the best and worst day
// and symbol, and the call for the chosen period. The engine's figures are formatted, never redone.
import type { DailySummaryReply } from "../../api/decode";
import type { KpiTone } from "../../components/analysis";
import { isFiniteNumber } from "../../lib/format";
import {
  dailyArgs,
  dailyNote,
  dailyNotes,
  dailyNumber,
  formatDailyMoney,
  formatDailyPct,
  formatDailySignedMoney,
  type DailyScope,
} from "../daily-kit";

type Translate = (key: string, params?: Record<string, unknown>) => string;

export type SummaryPeriod = "today" | "this_week" | "this_month" | "custom";

export const SUMMARY_PERIODS: { value: SummaryPeriod; labelKey: string }[] = [
  { value: "today", labelKey: "daily_summary.period_today" },
  { value: "this_week", labelKey: "daily_summary.period_week" },
  { value: "this_month", labelKey: "daily_summary.period_month" },
  { value: "custom", labelKey: "daily_summary.period_30d" },
];

export const DEFAULT_PERIOD: SummaryPeriod = "this_week";
const CUSTOM_DAYS = 30;

/** The positional arguments of the summary command for a period and balance. */
export function summaryArgs(
  scope: DailyScope,
  period: SummaryPeriod,
  initialBalance: number,
): [string | null, string | null, unknown, string, number | null, number | null] {
  return [
    ...dailyArgs(scope),
    period,
    period === "custom" ? CUSTOM_DAYS : null,
    isFiniteNumber(initialBalance) ? initialBalance : null,
  ];
}

export interface SummaryKpi {
  id: string;
  label: string;
  value: string;
  hint: string;
  tone?: KpiTone;
}

export function summaryKpis(r: DailySummaryReply, t: Translate): SummaryKpi[] | null {
  const k = r.kpi;
  if (!k || typeof k !== "object") return null;
  const delta = r.comparison?.delta_pct;
  const net = k.net_pnl;
  const rate = k.win_rate;
  return [
    {
      id: "net_pnl",
      label: t("daily_summary.net_pnl"),
      value: formatDailySignedMoney(net),
      tone: isFiniteNumber(net) ? (net >= 0 ? "good" : "bad") : undefined,
      hint: t("daily_summary.vs_prev", { v: isFiniteNumber(delta) ? formatDailyPct(delta) : "—" }),
    },
    {
      id: "trades",
      label: t("daily_summary.trades"),
      value: String(dailyNumber(k.trades)),
      hint: t("daily_summary.win_loss", { w: dailyNumber(k.wins), l: dailyNumber(k.losses) }),
    },
    {
      id: "win_rate",
      label: t("daily_summary.win_rate"),
      value: formatDailyPct(rate),
      tone: isFiniteNumber(rate) ? (rate >= 50 ? "good" : "warn") : undefined,
      hint: t("daily_summary.avg_pnl_hint", { v: formatDailySignedMoney(k.avg_pnl) }),
    },
    {
      id: "max_dd",
      label: t("daily_summary.max_dd"),
      value: formatDailyMoney(k.max_drawdown),
      tone: "warn",
      hint: t("daily_summary.extreme", {
        worst: formatDailySignedMoney(k.worst_pnl),
        best: formatDailySignedMoney(k.best_pnl),
      }),
    },
  ];
}

export interface Extreme {
  name: string;
  pnl: string;
}

const present = (o: unknown): o is Record<string, unknown> => o !== null && typeof o === "object";

/** The best day whatever its sign; the worst day only when it lost. */
export function dayExtremes(r: DailySummaryReply): { best: Extreme | null; worst: Extreme | null } {
  const best = present(r.best_day) ? r.best_day : null;
  const worst = present(r.worst_day) && dailyNumber(r.worst_day.pnl) < 0 ? r.worst_day : null;
  return {
    best: best ? { name: best.date ?? "—", pnl: formatDailySignedMoney(best.pnl) } : null,
    worst: worst ? { name: worst.date ?? "—", pnl: formatDailySignedMoney(worst.pnl) } : null,
  };
}

/** The strongest symbol whatever its sign; the weakest only when it lost. */
export function symbolExtremes(r: DailySummaryReply): {
  best: Extreme | null;
  worst: Extreme | null;
} {
  const best = present(r.best_symbol) ? r.best_symbol : null;
  const worst =
    present(r.worst_symbol) && dailyNumber(r.worst_symbol.pnl) < 0 ? r.worst_symbol : null;
  return {
    best: best ? { name: best.symbol ?? "—", pnl: formatDailySignedMoney(best.pnl) } : null,
    worst: worst ? { name: worst.symbol ?? "—", pnl: formatDailySignedMoney(worst.pnl) } : null,
  };
}

export const summaryHighlights = (r: DailySummaryReply): string[] =>
  dailyNotes(r.highlights, r.highlight_codes);

/** The headline box's period label, headline and time zone in the reader's language. */
export function summaryHeadline(r: DailySummaryReply): {
  label: string;
  headline: string;
  timezone: string;
} {
  return {
    label: dailyNote(r.period?.label_code, r.period?.label),
    headline: dailyNote(r.headline_code, r.headline),
    timezone: dailyNote(r.period?.timezone_code, r.period?.timezone),
  };
}

/** The neutral banner's text: only when the period has no trade. */
export const noTradesText = (r: DailySummaryReply, t: Translate): string =>
  r.kpi && r.kpi.trades === 0 ? t("daily_summary.no_trades") : "";
