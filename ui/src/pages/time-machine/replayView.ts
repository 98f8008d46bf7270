// The time machine's reading of the engine's bounded view of a history: the running figures held
// for the positions read so far (a window at a time, in typed arrays of the history's length, so
// that a move only looks values up), the snapshot at a position, and the equity curve as the
// chart draws it, split at the position into the part reached and the part still to come.
import { chartTimeOf, pointsForColumns, type ChartPoint } from "../../components/charts/chartData";
import type { ReplayViewReply, ReplayWindow } from "../../api/decode";
import { clampIndex, type ReplayTrade, type Snapshot } from "./replayModel";

// Positions asked for at a time, and how far ahead of and behind the position they are kept.
export const VIEW_WINDOW = 512;
export const VIEW_MARGIN = 64;

export interface ReplayFigures {
  count: number;
  balance: number;
  held: Uint8Array;
  time: string[];
  profit: unknown[];
  cumulative: Float64Array;
  peak: Float64Array;
  deepestPct: Float64Array; // a fraction, 0 or negative
  deepestAmount: Float64Array;
  wins: Int32Array;
  secondEquity: Float64Array; // NaN where the second holds no equity
}

export function emptyFigures(count: number, balance: number): ReplayFigures {
  return {
    count,
    balance,
    held: new Uint8Array(count),
    time: new Array<string>(count),
    profit: new Array<unknown>(count),
    cumulative: new Float64Array(count),
    peak: new Float64Array(count),
    deepestPct: new Float64Array(count),
    deepestAmount: new Float64Array(count),
    wins: new Int32Array(count),
    secondEquity: new Float64Array(count).fill(Number.NaN),
  };
}

const numberAt = (list: readonly unknown[] | undefined, i: number): number => {
  const v = list?.[i];
  return typeof v === "number" ? v : Number.NaN;
};

/** Takes a window's figures in; positions outside the history are left out. */
export function takeWindow(f: ReplayFigures, w: ReplayWindow | undefined): void {
  if (!w || !Array.isArray(w.cumulative)) return;
  for (let j = 0; j < w.cumulative.length; j++) {
    const i = w.from + j;
    if (i < 0 || i >= f.count) continue;
    f.time[i] = String(w.close_time_utc?.[j] ?? "");
    f.profit[i] = w.profit_net?.[j] ?? null;
    f.cumulative[i] = numberAt(w.cumulative, j);
    f.peak[i] = numberAt(w.peak, j);
    f.deepestPct[i] = numberAt(w.deepest_pct, j);
    f.deepestAmount[i] = numberAt(w.deepest_amount, j);
    f.wins[i] = numberAt(w.wins, j);
    f.secondEquity[i] = numberAt(w.second_equity, j);
    f.held[i] = 1;
  }
}

/** Whether position k and the four before it (its recent trades) are held. */
export function heldAt(f: ReplayFigures, k: number): boolean {
  if (f.count === 0) return false;
  const at = clampIndex(k, f.count);
  for (let i = Math.max(0, at - 4); i <= at; i++) if (!f.held[i]) return false;
  return true;
}

/** The window to ask for so that k, its recent trades and a margin on each side are held; null
 *  when they are, or are asked for already. */
export function windowToAsk(
  f: ReplayFigures,
  asked: Uint8Array,
  k: number,
): { from: number; to: number } | null {
  if (f.count === 0) return null;
  const at = clampIndex(k, f.count);
  const probes = [at, Math.max(0, at - 4), Math.min(f.count - 1, at + VIEW_MARGIN)];
  probes.push(Math.max(0, at - VIEW_MARGIN));
  if (probes.every((p) => asked[p])) return null;
  const from = Math.max(0, Math.min(at - 2 * VIEW_MARGIN, f.count - VIEW_WINDOW));
  return { from, to: Math.min(f.count - 1, from + VIEW_WINDOW - 1) };
}

/** The snapshot at k, as the page computed it from every trade, or null while k is not held. */
export function snapshotOf(f: ReplayFigures, k: number): Snapshot | null {
  if (f.count === 0 || !heldAt(f, k)) return null;
  const at = clampIndex(k, f.count);
  const equity = f.balance + f.cumulative[at];
  const recent: ReplayTrade[] = [];
  for (let i = at; i >= 0 && recent.length < 5; i--)
    recent.push({ id: i, index: i, close_time_utc: f.time[i], profit_net: f.profit[i] });
  return {
    index: at,
    time: f.time[at],
    cumulative: f.cumulative[at],
    equity,
    peak: f.peak[at],
    deepestAmount: f.deepestAmount[at],
    deepestPct: f.deepestPct[at] * 100,
    winRate: (f.wins[at] / (at + 1)) * 100,
    returnPct: f.balance !== 0 ? ((equity - f.balance) / f.balance) * 100 : 0,
    recent,
  };
}

export interface ViewCurve {
  /** The kept points of the whole history, ascending distinct chart seconds. */
  points: ChartPoint[];
  /** The columns they were kept for. */
  columns: number;
  balance: number;
}

export function viewCurve(
  reply: ReplayViewReply | null | undefined,
  columns: number,
  balance: number,
): ViewCurve | null {
  const c = reply?.curve;
  if (!c || !Array.isArray(c.time) || !Array.isArray(c.equity)) return null;
  const n = Math.min(c.time.length, c.equity.length);
  const points: ChartPoint[] = new Array(n);
  for (let i = 0; i < n; i++) points[i] = { time: c.time[i], value: c.equity[i] };
  return { points, columns, balance };
}

// The first index whose time is at or after `time`.
function firstAtOrAfter(points: readonly ChartPoint[], time: number): number {
  let lo = 0;
  let hi = points.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (points[mid].time < time) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// Where position k falls on the curve: its second and the index of the first point at or after
// it; null while k is not held.
function splitOf(curve: ViewCurve, f: ReplayFigures, k: number) {
  if (f.count === 0 || !f.held[clampIndex(k, f.count)]) return null;
  const at = clampIndex(k, f.count);
  const time = chartTimeOf(f.time[at]) ?? 1;
  return { at, time, first: firstAtOrAfter(curve.points, time) };
}

/** The part reached (first trade .. k), ending on k's own equity, as `columns` pixels draw it. */
export function reachedPart(
  curve: ViewCurve,
  f: ReplayFigures,
  k: number,
  columns: number,
): readonly ChartPoint[] {
  const split = splitOf(curve, f, k);
  if (!split) return [];
  const part = curve.points.slice(0, split.first);
  part.push({ time: split.time, value: f.balance + f.cumulative[split.at] });
  return pointsForColumns(part, columns);
}

/** The part still to come (k .. last trade), from the equity k's second ends on. */
export function futurePart(
  curve: ViewCurve,
  f: ReplayFigures,
  k: number,
  columns: number,
): readonly ChartPoint[] {
  const split = splitOf(curve, f, k);
  if (!split) return [];
  const { at, time, first } = split;
  const ends = f.secondEquity[at];
  const after = curve.points[first]?.time === time ? first + 1 : first;
  const part = [
    { time, value: Number.isFinite(ends) ? ends : f.balance + f.cumulative[at] },
    ...curve.points.slice(after),
  ];
  return pointsForColumns(part, columns);
}
