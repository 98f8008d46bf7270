// The time machine's former reading, kept as the reference the engine's bounded view is held to:
// the running equity, peak, drawdown and win count computed in the page from every trade of the
// engine's replay columns, the snapshot at a position, and the equity curve in the chart's own
// form. Each chart second keeps its last trade's equity, as the chart's own reading of rows does;
// a range table gives each pixel column's lowest and highest point at once, so the drawn reached
// and future parts are those the chart would make from every trade, extremes included.
import { chartTimeOf, type ChartPoint } from "../../components/charts/chartData";
import type { ReplayColumnsReply } from "../../api/decode";
import { clampIndex, HISTORY_ROW_CAP, type ReplayTrade, type Snapshot } from "./replayModel";

export interface RunningSeries {
  count: number;
  balance: number;
  cumulative: Float64Array; // C_i
  equity: Float64Array; // E_i = B + C_i
  peak: Float64Array; // P_i, the initial balance counting as the first peak
  deepestPct: Float64Array; // M_i, a fraction, 0 or negative
  deepestAmount: Float64Array; // A_i, 0 or negative
  wins: Int32Array; // W_i
}

const profitOf = (t: ReplayTrade): number =>
  typeof t.profit_net === "number" && Number.isFinite(t.profit_net) ? t.profit_net : 0;

export function runningSeries(trades: readonly ReplayTrade[], balance: number): RunningSeries {
  const n = trades.length;
  const s: RunningSeries = {
    count: n,
    balance,
    cumulative: new Float64Array(n),
    equity: new Float64Array(n),
    peak: new Float64Array(n),
    deepestPct: new Float64Array(n),
    deepestAmount: new Float64Array(n),
    wins: new Int32Array(n),
  };
  let cum = 0;
  let peak = balance;
  let worstPct = 0;
  let worstAmount = 0;
  let wins = 0;
  for (let i = 0; i < n; i++) {
    const p = profitOf(trades[i]);
    cum += p;
    const eq = balance + cum;
    if (eq > peak) peak = eq;
    const dd = peak > 0 ? (eq - peak) / peak : 0;
    if (dd < worstPct) worstPct = dd;
    if (eq - peak < worstAmount) worstAmount = eq - peak;
    if (p > 0) wins++;
    s.cumulative[i] = cum;
    s.equity[i] = eq;
    s.peak[i] = peak;
    s.deepestPct[i] = worstPct;
    s.deepestAmount[i] = worstAmount;
    s.wins[i] = wins;
  }
  return s;
}

export function snapshotAt(
  trades: readonly ReplayTrade[],
  s: RunningSeries,
  position: number,
): Snapshot | null {
  if (s.count === 0) return null;
  const k = clampIndex(position, s.count);
  const recent: ReplayTrade[] = [];
  for (let i = k; i >= 0 && recent.length < 5; i--) recent.push(trades[i]);
  return {
    index: k,
    time: trades[k].close_time_utc,
    cumulative: s.cumulative[k],
    equity: s.equity[k],
    peak: s.peak[k],
    deepestAmount: s.deepestAmount[k],
    deepestPct: s.deepestPct[k] * 100,
    winRate: (s.wins[k] / (k + 1)) * 100,
    returnPct: s.balance !== 0 ? ((s.equity[k] - s.balance) / s.balance) * 100 : 0,
    recent,
  };
}

export interface EquityPoint {
  time: unknown;
  value: number;
}

export function equityPoints(trades: readonly ReplayTrade[], s: RunningSeries): EquityPoint[] {
  return trades.map((t, i) => ({ time: t.close_time_utc, value: s.equity[i] }));
}

/** The reached part (first .. k) and the part still to come (k .. last) of the curve. */
export function splitAt(points: readonly EquityPoint[], k: number) {
  const i = clampIndex(k, points.length);
  return { reached: points.slice(0, i + 1), future: points.slice(i) };
}

/**
 * The history from the engine's two replay columns (closing time, net profit), one entry per
 * trade in closing order; an entry's `index` is its place, its `id` too until its row is read.
 */
export function replayTrades(reply: unknown): ReplayTrade[] {
  const r = (reply ?? {}) as Partial<ReplayColumnsReply>;
  const times = Array.isArray(r.close_time_utc) ? r.close_time_utc : [];
  const profits = Array.isArray(r.profit_net) ? r.profit_net : [];
  const n = Math.min(times.length, profits.length, HISTORY_ROW_CAP);
  const out: ReplayTrade[] = new Array(n);
  for (let i = 0; i < n; i++)
    out[i] = { id: i, index: i, close_time_utc: times[i], profit_net: profits[i] };
  return out;
}

export interface ReplayCurve {
  /** The distinct chart seconds, ascending. */
  times: Float64Array;
  /** The equity each second ends on: its last trade's. */
  values: Float64Array;
  /** Each trade's second, as an index into `times`. */
  secondOf: Int32Array;
  /** The running equity per trade. */
  equity: Float64Array;
  /** `lowest(j)[i]`: the first index of the lowest value in `values[i, i + 2^j)`; `highest` alike. */
  lowest: (j: number) => Int32Array;
  highest: (j: number) => Int32Array;
}

type Pick = (a: number, b: number) => number;

/**
 * `level(j)[i]`: the index `pick` keeps of `values[i, i + 2^j)`. Levels are made when first asked
 * for: the widest a drawing asks for is about trades per pixel column, so few are ever made.
 */
function rangeLevels(n: number, pick: Pick): (j: number) => Int32Array {
  const levels: Int32Array[] = [];
  return (j) => {
    while (levels.length <= j) {
      const at = levels.length;
      if (at === 0) {
        const first = new Int32Array(n);
        for (let i = 0; i < n; i++) first[i] = i;
        levels.push(first);
        continue;
      }
      const w = 1 << (at - 1);
      const below = levels[at - 1];
      const level = new Int32Array(Math.max(0, n - 2 * w + 1));
      for (let i = 0; i < level.length; i++) level[i] = pick(below[i], below[i + w]);
      levels.push(level);
    }
    return levels[j];
  };
}

/**
 * The curve of a history in closing order, or null when its times do not all read as chart
 * seconds in order (the chart's general reading then serves).
 */
export function replayCurve(
  trades: readonly ReplayTrade[],
  series: RunningSeries,
): ReplayCurve | null {
  const n = Math.min(trades.length, series.count);
  const secondOf = new Int32Array(n);
  const times: number[] = [];
  const values: number[] = [];
  for (let i = 0; i < n; i++) {
    const time = chartTimeOf(trades[i].close_time_utc);
    const value = series.equity[i];
    if (time === null || !Number.isFinite(value)) return null;
    const last = times.length - 1;
    if (last >= 0 && time < times[last]) return null;
    if (last >= 0 && time === times[last]) values[last] = value;
    else {
      times.push(time);
      values.push(value);
    }
    secondOf[i] = times.length - 1;
  }
  const v = Float64Array.from(values);
  // The left index wins a tie, as the first of equal extremes is the one kept.
  const lower: Pick = (a, b) => (v[b] < v[a] ? b : a);
  const higher: Pick = (a, b) => (v[b] > v[a] ? b : a);
  return {
    times: Float64Array.from(times),
    values: v,
    secondOf,
    equity: series.equity,
    lowest: rangeLevels(v.length, lower),
    highest: rangeLevels(v.length, higher),
  };
}

// The first index of the extreme of `values[from, to]` (inclusive, from <= to).
function extremeIn(
  levels: (j: number) => Int32Array,
  values: Float64Array,
  from: number,
  to: number,
  low: boolean,
) {
  const j = 31 - Math.clz32(to - from + 1);
  const level = levels(j);
  const a = level[from];
  const b = level[to - (1 << j) + 1];
  return (low ? values[b] < values[a] : values[b] > values[a]) ? b : a;
}

/**
 * The seconds `[from, to)` of the curve as `pointsForColumns` draws them in `columns` device
 * pixels, with the last second's value replaced by `lastValue` when given (a position inside a
 * second ends the reached part on its own trade).
 */
function drawnSeconds(
  curve: ReplayCurve,
  from: number,
  to: number,
  lastValue: number | null,
  columns: number,
): ChartPoint[] {
  const n = to - from;
  const end = n - 1;
  const valueAt = (i: number) =>
    i === end && lastValue !== null ? lastValue : curve.values[from + i];
  const point = (i: number): ChartPoint => ({ time: curve.times[from + i], value: valueAt(i) });
  const cols = Math.floor(columns);
  if (n <= 0) return [];
  if (cols < 1 || n <= 4 * cols) return Array.from({ length: n }, (_, i) => point(i));
  // The extreme of the view's [a, b): the table over the held values, then the replaced last.
  const extreme = (a: number, b: number, low: boolean): number => {
    const ownEnd = lastValue !== null && b === n ? b - 2 : b - 1;
    let at =
      ownEnd >= a
        ? extremeIn(
            low ? curve.lowest : curve.highest,
            curve.values,
            from + a,
            from + ownEnd,
            low,
          ) - from
        : end;
    if (at !== end && ownEnd !== b - 1) {
      const last = valueAt(end);
      const held = curve.values[from + at];
      if (low ? last < held : last > held) at = end;
    }
    return at;
  };
  const kept: ChartPoint[] = [];
  let last = -1;
  for (let c = 0; c < cols; c++) {
    const a = Math.floor((c * n) / cols);
    const b = Math.floor(((c + 1) * n) / cols);
    const lo = extreme(a, b, true);
    const hi = extreme(a, b, false);
    for (const i of [a, Math.min(lo, hi), Math.max(lo, hi), b - 1])
      if (i > last) {
        kept.push(point(i));
        last = i;
      }
  }
  return kept;
}

/** The reached part (first trade .. position) as the chart draws it in `columns` pixels. */
export function reachedDrawn(curve: ReplayCurve, position: number, columns: number): ChartPoint[] {
  if (curve.secondOf.length === 0) return [];
  const k = Math.min(curve.secondOf.length - 1, Math.max(0, Math.floor(position)));
  const g = curve.secondOf[k];
  return drawnSeconds(curve, 0, g + 1, curve.equity[k], columns);
}

/** The part still to come (position .. last trade) as the chart draws it in `columns` pixels. */
export function futureDrawn(curve: ReplayCurve, position: number, columns: number): ChartPoint[] {
  if (curve.secondOf.length === 0) return [];
  const k = Math.min(curve.secondOf.length - 1, Math.max(0, Math.floor(position)));
  return drawnSeconds(curve, curve.secondOf[k], curve.times.length, null, columns);
}
