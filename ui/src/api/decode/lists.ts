// The list answers of the engine (accounts, imports, trades, cached EA runs), decoded once.
import type { AccountRow } from "../../stores/types";
import { figureOf, isRecord, recordOf, recordsOf, type Rec } from "./shape";

/** Accounts with a text id and name; rows without an id cannot be selected and are dropped. */
export function decodeAccountList(raw: unknown): AccountRow[] {
  return recordsOf(raw)
    .filter((r) => typeof r.id === "string" && r.id !== "")
    .map((r) => ({ ...r, id: r.id as string, name: typeof r.name === "string" ? r.name : "" }));
}

export const decodeImportList = (raw: unknown): Rec[] => recordsOf(raw);

export interface TradePage {
  rows: Rec[];
  total: number | null;
}

export function decodeTradePage(raw: unknown): TradePage {
  const page = recordOf(raw);
  return { rows: recordsOf(page.rows), total: figureOf(page.total) };
}

/** Cached EA runs come as {runs: [...]} or, from older engines, as the bare list. */
export function decodeEaRuns(raw: unknown): Rec[] {
  return recordsOf(isRecord(raw) ? raw.runs : raw);
}

// What the engine answers, before decoding.

/** The account list: one row per account (library accounts when asked for). */
export type AccountListReply = AccountRow[];
/** The account row after a create or an update. */
export type AccountReply = AccountRow;
/** An archive or a removal: the account's id and what became of it. */
export interface AccountChangeReply {
  id: string;
  archived?: boolean;
  deleted?: boolean;
}
/** The import batches, newest first. */
export type ImportListReply = Rec[];
/** One page of trades and the count of all that match. */
export interface TradePageReply {
  rows: Rec[];
  total: number;
  [key: string]: unknown;
}
/** One trade record with its fields by name. */
export type TradeReply = Rec;

/** The selection's history as two columns in closing order, at most `limit` trades of `total`. */
export type ReplayColumnsReply = {
  close_time_utc: string[];
  profit_net: number[];
  total: number;
};

/** The figures of a replayed history at the positions `from` .. `from + n - 1`. */
export type ReplayWindow = {
  from: number;
  close_time_utc: string[];
  profit_net: (number | null)[];
  cumulative: number[];
  peak: number[];
  /** A fraction, 0 or negative. */
  deepest_pct: number[];
  deepest_amount: number[];
  wins: number[];
  /** The equity the position's chart second ends on. */
  second_equity: (number | null)[];
};

/**
 * What the time machine shows of a history of `count` replayed trades (of `total`): its equity
 * curve as a chart of the asked columns draws it, and the figures of the asked window.
 */
export type ReplayViewReply = {
  total: number;
  count: number;
  curve?: { time: number[]; equity: number[] };
  window?: ReplayWindow;
};
