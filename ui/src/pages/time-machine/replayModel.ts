// The time machine's arithmetic: the running equity, peak, drawdown and win count of a trade
// history in closing order, computed once into typed arrays so that moving the replay position
// only looks values up; the snapshot at a position; and the history read from the engine's replay
// columns, with the recent trades' own rows read around the position.

import { formatMoney } from "../../lib/format";
import type { ReplayColumnsReply } from "../../api/decode";

export interface ReplayTrade {
  id: number | string;
  /** Its place in the replayed history. */
  index?: number;
  side?: unknown;
  symbol?: unknown;
  lots?: unknown;
  close_time_utc?: unknown;
  profit_net?: unknown;
}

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

export const clampIndex = (k: number, count: number): number =>
  count <= 0 ? 0 : Math.min(count - 1, Math.max(0, Math.floor(Number.isFinite(k) ? k : 0)));

export interface Snapshot {
  index: number;
  time: unknown;
  cumulative: number;
  equity: number;
  peak: number;
  deepestAmount: number;
  deepestPct: number; // percent
  winRate: number; // percent
  returnPct: number; // against the initial balance
  recent: ReplayTrade[]; // up to five, newest first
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

export const SPEEDS = [0.5, 1, 2, 5, 10] as const;
export type Speed = (typeof SPEEDS)[number];
export const stepMs = (speed: number): number => Math.max(20, 200 / speed);

/** A typed balance is taken only when it is a finite number above 0. */
export function parseBalance(text: string): number | null {
  if (text.trim() === "") return null;
  const v = Number(text);
  return Number.isFinite(v) && v > 0 ? v : null;
}

// The replayed history: at most this many trades, oldest close first.
export const HISTORY_ROW_CAP = 50_000;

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

// The recent trades' own rows (side, symbol, lots) are read a page at a time around the position.
export const RECENT_PAGE_SIZE = 100;

/** The pages (1-based, ascending closing time) that hold the five trades up to index k. */
export function recentPages(k: number): number[] {
  if (k < 0) return [];
  const last = Math.floor(k / RECENT_PAGE_SIZE) + 1;
  const first = Math.floor(Math.max(0, k - 4) / RECENT_PAGE_SIZE) + 1;
  return first === last ? [last] : [first, last];
}

/** The recent entries with their own rows where read: the replay's figures stay its own. */
export function withRows(
  recent: readonly ReplayTrade[],
  rows: ReadonlyMap<number, ReplayTrade>,
): ReplayTrade[] {
  return recent.map((r) => {
    const row = r.index === undefined ? undefined : rows.get(r.index);
    return row ? { ...row, index: r.index, profit_net: r.profit_net } : r;
  });
}

/** An amount in the selection's currency, the sign before the symbol: "$96,893.00", "-¥3.00". */
export const money = (v: number, digits = 2): string => formatMoney(v, { digits });

/** The same with a plus before a gain: "+$12.50". */
export const signedMoney = (v: number, digits = 2): string =>
  formatMoney(v, { digits, showPlus: true });
