// The time machine's arithmetic: the running equity, peak, drawdown and win count of a trade
// history in closing order, computed once into typed arrays so that moving the replay position
// only looks values up; the snapshot at a position; and the page walk that reads the history.

import { formatMoney } from "../../lib/format";

export interface ReplayTrade {
  id: number | string;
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

// Reading the whole history, page after page.
export const HISTORY_PAGE_SIZE = 1000;
export const HISTORY_ROW_CAP = 50_000;

export interface HistoryPage {
  rows?: unknown;
  total?: unknown;
}

// Pages asked for side by side once a page's `total` says they exist: a long history is one
// round trip after another otherwise, and the engine answers each while the page reads the last.
export const HISTORY_READ_AHEAD = 6;

/**
 * Told after each page is appended: the rows read so far (the reader's own list, growing) and how
 * many the latest `total` promises in all (capped; NaN while no page has said).
 */
export type HistoryProgress = (rows: readonly ReplayTrade[], expected: number) => void;

export async function readWholeHistory(
  fetchPage: (page: number) => Promise<HistoryPage>,
  abandoned: () => boolean,
  progress?: HistoryProgress,
): Promise<ReplayTrade[]> {
  const out: ReplayTrade[] = [];
  const asked = new Map<number, Promise<HistoryPage>>();
  const ask = (page: number): Promise<HistoryPage> => {
    let answer = asked.get(page);
    if (!answer) {
      answer = fetchPage(page);
      // A page read ahead and then not needed must not surface as an unhandled failure.
      answer.catch(() => undefined);
      asked.set(page, answer);
    }
    return answer;
  };
  // The last page the latest `total` promises; the walk itself still stops as each page says.
  let lastPage = 1;
  for (let page = 1; out.length < HISTORY_ROW_CAP && !abandoned(); page++) {
    const next = ask(page);
    for (let p = page + 1; p <= Math.min(lastPage, page + HISTORY_READ_AHEAD - 1); p++) ask(p);
    const answer = await next;
    asked.delete(page);
    const rows = Array.isArray(answer?.rows) ? (answer.rows as ReplayTrade[]) : [];
    if (rows.length === 0) break;
    out.push(...rows.slice(0, HISTORY_ROW_CAP - out.length));
    const total = typeof answer.total === "number" ? Math.max(0, answer.total) : Number.NaN;
    progress?.(out, Math.min(total, HISTORY_ROW_CAP));
    if (out.length >= HISTORY_ROW_CAP) break;
    if (Number.isFinite(total) && out.length >= total) break;
    if (rows.length < HISTORY_PAGE_SIZE) break;
    lastPage = Number.isFinite(total)
      ? Math.ceil(Math.min(total, HISTORY_ROW_CAP) / HISTORY_PAGE_SIZE)
      : page + 1;
  }
  return out;
}

/** An amount in the selection's currency, the sign before the symbol: "$96,893.00", "-¥3.00". */
export const money = (v: number, digits = 2): string => formatMoney(v, { digits });

/** The same with a plus before a gain: "+$12.50". */
export const signedMoney = (v: number, digits = 2): string =>
  formatMoney(v, { digits, showPlus: true });
