// The record's trading-day count, which annualised figures and their caveats rest on.
import { positive, type Metrics } from "./readers";
import { asPoints, timeMs } from "./time";

/** Trading days of the record; from the curve's distinct UTC dates (less the opening point) when not given. */
export function countTradingDays(metrics: Metrics | null | undefined): number | null {
  const given = positive(metrics?.trading_day_count);
  if (given !== null) return Math.round(given);
  const dates = new Set<string>();
  for (const p of asPoints(metrics?.equity_curve)) {
    const ms = timeMs(p.time);
    if (ms !== null) dates.add(new Date(ms).toISOString().slice(0, 10));
  }
  return dates.size > 1 ? dates.size - 1 : null;
}
