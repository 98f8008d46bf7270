// Secondary figures of the performance summary, each null when its inputs are missing.
import { displayLocale } from "../../i18n";
import { formatDate } from "../../lib/format";
import { annualization, type AnnualizationConfidence } from "./annualization";
import { primaryDrawdown, type DrawdownBasis } from "./drawdown";
import {
  finite,
  num,
  positive,
  ratio,
  record,
  translate,
  type Metrics,
  type Translate,
} from "./readers";
import { returnView, type ReturnViewKey } from "./returns";
import { asPoints, MONTH_DAYS, timeMs } from "./time";
import { countTradingDays } from "./tradingDays";

export interface PerformanceSummary {
  dateRange: string;
  totalReturnPct: number | null;
  standardizedReturnPct: number | null;
  reportInitialReturnPct: number | null;
  cashFlowAdjustedReturnPct: number | null;
  primaryReturnKey: ReturnViewKey;
  primaryReturnPct: number | null;
  primaryDrawdownKey: DrawdownBasis;
  primaryDrawdownLabel: string;
  primaryDrawdownBasis: string;
  primaryDrawdownAbs: number | null;
  primaryDrawdownPct: number | null;
  recoveryFactor: number | null;
  days: number | null;
  spanDaysExact: number | null;
  months: number | null;
  years: number | null;
  annualizationAvailable: boolean;
  annualizationConfidence: AnnualizationConfidence;
  annualizationReason: string | null;
  annualizationMinDays: number;
  annualizedReturnPct: number | null;
  avgTrade: number | null;
  avgTradePct: number | null;
  dailyAvgProfit: number | null;
  naturalDayAvgProfit: number | null;
  tradingDayCount: number | null;
  tradingDayAvgProfit: number | null;
  monthlyAvgProfit: number | null;
  monthlyProjectionProfit: number | null;
  yearlyAvgProfit: number | null;
  returnDdRatio: number | null;
  annualMaxDdRatio: number | null;
  winLossRatio: number | null;
  payoutRatio: number | null;
  ahpr: number | null;
  distributionStd: number | null;
  medianTrade: number | null;
  sqn: number | null;
}

// The span's ends as the page's language writes a date ("7/24/2025", "2025/7/24").
function localDate(value: unknown, locale: string): string | null {
  const ms = timeMs(value);
  return ms === null ? null : formatDate(ms, locale);
}

export function dateRangeText(points: unknown, locale: string = displayLocale()): string {
  const list = asPoints(points);
  const first = list.length ? localDate(list[0].time, locale) : null;
  const last = list.length ? localDate(list[list.length - 1].time, locale) : null;
  return first && last ? `${first} - ${last}` : "unknown";
}

const count = (v: unknown): number | null => {
  const n = num(v);
  return n !== null && n >= 0 && Number.isInteger(n) ? n : null;
};

/** SQN from the win/loss averages when no per-trade deviation is known. */
export function fallbackSqn(metrics: Metrics | null | undefined): number | null {
  const n = num(metrics?.trade_count);
  if (n === null || n <= 1) return null;
  const wins = count(metrics?.wins);
  const losses = count(metrics?.losses);
  const breakeven = count(metrics?.breakeven) ?? 0;
  const avgWin = num(metrics?.avg_win);
  const avgLoss = num(metrics?.avg_loss);
  const expectancy = num(metrics?.expectancy);
  if (wins === null || losses === null || expectancy === null) return null;
  if ((wins > 0 && avgWin === null) || (losses > 0 && avgLoss === null)) return null;
  const size = wins + losses + breakeven;
  if (size <= 1) return null;
  let squares = 0;
  for (let i = 0; i < wins; i++) squares += ((avgWin as number) - expectancy) ** 2;
  for (let i = 0; i < losses; i++) squares += ((avgLoss as number) - expectancy) ** 2;
  for (let i = 0; i < breakeven; i++) squares += expectancy ** 2;
  const s = Math.sqrt(squares / (size - 1));
  return s > 0 ? finite((Math.sqrt(n) * expectancy) / s) : null;
}

function primaryReturn(
  metrics: Metrics | null | undefined,
  values: Record<ReturnViewKey, number | null>,
): { key: ReturnViewKey; pct: number | null } {
  const preferred = record(metrics?.return_views)?.preferred;
  const keys: ReturnViewKey[] = ["cashflow_adjusted", "report_initial", "standardized"];
  const named = keys.find((k) => k === preferred);
  if (named && values[named] !== null) return { key: named, pct: values[named] };
  for (const k of ["cashflow_adjusted", "report_initial"] as const) {
    if (values[k] !== null) return { key: k, pct: values[k] };
  }
  return { key: "standardized", pct: values.standardized };
}

export function performanceSummary(
  metrics: Metrics | null | undefined,
  distribution: unknown,
  points: unknown,
  t: Translate = translate,
): PerformanceSummary {
  const initial = positive(metrics?.initial_balance);
  const final = num(metrics?.final_balance);
  const profit = num(metrics?.net_profit);
  const n = num(metrics?.trade_count);
  const ann = annualization(metrics, metrics?.equity_curve);
  const dd = primaryDrawdown(metrics, t);

  const simpleReturn =
    initial !== null && final !== null ? finite(((final - initial) / initial) * 100) : null;
  const returns: Record<ReturnViewKey, number | null> = {
    standardized: returnView(metrics, "standardized") ?? simpleReturn,
    report_initial: returnView(metrics, "report_initial"),
    cashflow_adjusted: returnView(metrics, "cashflow_adjusted"),
  };
  const primary = primaryReturn(metrics, returns);

  const exact = ann.spanDaysExact;
  const avgTrade = n !== null && n > 0 ? ratio(profit, n) : null;
  // A rate is not extrapolated from a span shorter than its own unit: a few hours of trading
  // would otherwise read as more profit per day (and per month) than the whole sample made.
  const dailyAvg = exact !== null && exact >= 1 ? ratio(profit, exact) : null;
  const tradingDayCount = countTradingDays(metrics);
  const longEnough = exact !== null && exact >= MONTH_DAYS;

  const stats = record(record(distribution)?.stats);
  const std = num(stats?.std);
  const sqn =
    std !== null && std > 0 && n !== null && n > 1 && avgTrade !== null
      ? finite((Math.sqrt(n) * avgTrade) / std)
      : fallbackSqn(metrics);

  const wins = num(metrics?.wins);
  const losses = num(metrics?.losses);
  const avgWin = num(metrics?.avg_win);
  const avgLoss = num(metrics?.avg_loss);

  return {
    dateRange: dateRangeText(points),
    totalReturnPct: returns.standardized,
    standardizedReturnPct: returns.standardized,
    reportInitialReturnPct: returns.report_initial,
    cashFlowAdjustedReturnPct: returns.cashflow_adjusted,
    primaryReturnKey: primary.key,
    primaryReturnPct: primary.pct,
    primaryDrawdownKey: dd.key,
    primaryDrawdownLabel: dd.label,
    primaryDrawdownBasis: dd.basis,
    primaryDrawdownAbs: dd.maxDrawdownAbs,
    primaryDrawdownPct: dd.maxDrawdownPct,
    recoveryFactor: dd.recoveryFactor,
    days: ann.days,
    spanDaysExact: ann.spanDaysExact,
    months: ann.months,
    years: ann.years,
    annualizationAvailable: ann.available,
    annualizationConfidence: ann.confidence,
    annualizationReason: ann.reason,
    annualizationMinDays: ann.minDays,
    annualizedReturnPct: ann.returnPct,
    avgTrade,
    avgTradePct: avgTrade !== null && initial !== null ? finite((avgTrade / initial) * 100) : null,
    dailyAvgProfit: dailyAvg,
    naturalDayAvgProfit: dailyAvg,
    tradingDayCount,
    tradingDayAvgProfit: ratio(profit, tradingDayCount),
    monthlyAvgProfit: longEnough ? ratio(profit, ann.months) : null,
    monthlyProjectionProfit:
      !longEnough && dailyAvg !== null ? finite(dailyAvg * MONTH_DAYS) : null,
    yearlyAvgProfit: ann.available ? ratio(profit, ann.years) : null,
    returnDdRatio:
      dd.maxDrawdownAbs !== null && dd.maxDrawdownAbs > 0 ? ratio(profit, dd.maxDrawdownAbs) : null,
    annualMaxDdRatio:
      ann.available && dd.maxDrawdownPct !== null && dd.maxDrawdownPct > 0
        ? ratio(ann.returnPct, dd.maxDrawdownPct)
        : null,
    winLossRatio: losses !== null && losses > 0 ? ratio(wins, losses) : null,
    payoutRatio: avgLoss !== null && avgLoss !== 0 ? ratio(avgWin, Math.abs(avgLoss)) : null,
    ahpr:
      initial !== null && final !== null && n !== null && n > 0
        ? finite(((final / initial) ** (1 / n) - 1) * 100)
        : null,
    distributionStd: std,
    medianTrade: num(stats?.median),
    sqn,
  };
}
