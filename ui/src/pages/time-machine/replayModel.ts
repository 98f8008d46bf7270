// The time machine's shared shapes and small rules: a replayed trade, the snapshot at a position,
// the playback speeds, the typed balance, the history's cap and the recent trades' own rows read
// a page at a time around the position.

import { formatMoney } from "../../lib/format";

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
