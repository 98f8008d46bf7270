// Figures the engine cannot give for a record, with the reason shown in their place. The engine
// still writes a number for them (0 by its empty-result convention), so the page must not show
// that number as if it were measured.
import { num, type Metrics } from "./readers";
import { asPoints, timeMs, type CurvePoint } from "./time";

export type FigureGap = "one_day_sample" | "no_stop_loss";

// How many UTC days the curve's results fall on: 0, 1, or 2 for two or more. Every figure of a
// page asks, over curves of thousands of points, so the count stops at the second day.
function resultDays(points: readonly CurvePoint[]): number {
  // The opening point carries the starting balance, not a result.
  const from = points.length > 1 ? 1 : 0;
  let first: string | null = null;
  for (let i = from; i < points.length; i++) {
    const ms = timeMs(points[i].time);
    if (ms === null) continue;
    const day = new Date(ms).toISOString().slice(0, 10);
    if (first === null) first = day;
    else if (day !== first) return 2;
  }
  return first === null ? 0 : 1;
}

/** Sharpe and Sortino rest on daily returns: a record whose results all fall on one UTC day has
 *  a single return and no dispersion to divide by. */
export function dailyRatioGap(metrics: Metrics | null | undefined): FigureGap | null {
  if (!metrics) return null;
  const trades = num(metrics.trade_count);
  if (trades === null || trades <= 0) return null;
  const days = resultDays(asPoints(metrics.equity_curve));
  if (days > 0) return days === 1 ? "one_day_sample" : null;
  const span = num(metrics.analysis_span_days);
  return span !== null && span < 1 ? "one_day_sample" : null;
}

/** The R expectancy needs trades with a stop-loss: without one no trade has an R multiple. */
export function rMultipleGap(metrics: Metrics | null | undefined): FigureGap | null {
  if (!metrics) return null;
  const coverage = num(metrics.r_multiple_coverage);
  if (coverage !== null) return coverage > 0 ? null : "no_stop_loss";
  return num(metrics.avg_r_multiple) === null ? "no_stop_loss" : null;
}

/**
 * A daily ratio (Sharpe, Sortino) of the record as every page shows it: none over a one-day
 * sample, where the engine's 0 measures nothing.
 */
export const shownDailyRatio = (
  metrics: Metrics | null | undefined,
  value: unknown,
): number | null => (dailyRatioGap(metrics) ? null : num(value));

/** The translation key of a gap's reason. */
export const figureGapKey = (gap: FigureGap): string =>
  gap === "one_day_sample" ? "performance.reason_one_day" : "performance.reason_no_stop_loss";
