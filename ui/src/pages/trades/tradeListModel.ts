// The trade list's pure rules: keys of the page cache, sorting, paging, the narrowing filter the
// user sets above the table, the cell texts and which state the page shows.
import type { Translate } from "../../components/analysis/types";
import { formatFixed } from "../../lib/format";

export const PAGE_SIZE = 100;

export const SORT_COLUMNS = [
  "ticket",
  "symbol",
  "lots",
  "open_time_utc",
  "close_time_utc",
  "pips",
  "profit_net",
] as const;
export type SortColumn = (typeof SORT_COLUMNS)[number];
export type SortDir = "asc" | "desc";

export interface TradeColumn {
  id: string;
  label: string;
  sort?: SortColumn;
  align?: "right";
}

/** The list's columns, headed in the reader's language, with the column each one sorts by. */
export function tradeColumns(t: Translate): TradeColumn[] {
  return [
    { id: "ticket", label: t("trades.ticket"), sort: "ticket" },
    { id: "symbol", label: t("trades.symbol"), sort: "symbol" },
    { id: "side", label: t("trades.side") },
    { id: "lots", label: t("trades.lots"), sort: "lots", align: "right" },
    { id: "open", label: t("trades.open_time"), sort: "open_time_utc" },
    { id: "close", label: t("trades.close_time"), sort: "close_time_utc" },
    { id: "pips", label: t("trades.pips"), sort: "pips", align: "right" },
    { id: "profit", label: t("trades.profit_net"), sort: "profit_net", align: "right" },
    { id: "tag", label: t("trades.tag") },
  ];
}

export interface SortState {
  column: SortColumn;
  direction: SortDir;
}

export const INITIAL_SORT: SortState = { column: "close_time_utc", direction: "desc" };

export interface TradeRow {
  id: number | string;
  ticket?: unknown;
  symbol?: unknown;
  side?: unknown;
  lots?: unknown;
  open_time_utc?: unknown;
  close_time_utc?: unknown;
  pips?: unknown;
  profit_net?: unknown;
  tag?: unknown;
  [field: string]: unknown;
}

export interface TradePage {
  trades: TradeRow[];
  total: number;
}

// The selection part of a request: project, account and the filter actually sent.
export function tradeScopeKey(
  projectId: string | undefined,
  accountId: string | undefined,
  filter: Record<string, unknown> | undefined,
): string {
  return `${projectId ?? ""}:${accountId ?? ""}:${JSON.stringify(filter ?? {})}`;
}

export function tradeRequestKey(scopeKey: string, page: number, sort: SortState): string {
  return JSON.stringify({ scopeKey, page, sortCol: sort.column, sortDir: sort.direction });
}

/** A header click: the same column flips its direction, another column starts descending. */
export function nextSort(current: SortState, column: SortColumn): SortState {
  if (current.column === column)
    return { column, direction: current.direction === "asc" ? "desc" : "asc" };
  return { column, direction: "desc" };
}

export const pageCount = (total: number): number =>
  Math.max(1, Math.ceil((Number.isFinite(total) && total > 0 ? total : 0) / PAGE_SIZE));

// The user's narrowing of the list: one symbol and one side, sent to the engine inside the
// filter so that paging, sorting and counting stay on the server.
export interface NarrowFilter {
  symbol: string;
  side: "" | "buy" | "sell";
}

export const NO_NARROWING: NarrowFilter = { symbol: "", side: "" };
export const MAX_SYMBOL_LENGTH = 64;

export function cleanSymbol(text: string): string {
  return text.trim().slice(0, MAX_SYMBOL_LENGTH);
}

// Brokers decorate one instrument differently ("EURUSD.", "EURUSDm", "EURUSD.pro"), and the
// engine matches a symbol exactly: the typed text is matched against the scope's own symbols by
// their letters and digits, so "EURUSD" finds "EURUSD." and "eur" every EUR pair.
export const symbolCore = (symbol: string): string =>
  symbol.toUpperCase().replace(/[^A-Z0-9]/g, "");

/** The scope's symbols the typed text stands for; the text itself when none of them fits. */
export function matchSymbols(text: string, known: readonly string[]): string[] {
  const typed = cleanSymbol(text);
  if (!typed) return [];
  const exact = known.filter((k) => k.toUpperCase() === typed.toUpperCase());
  if (exact.length > 0) return exact;
  const core = symbolCore(typed);
  const byCore = core ? known.filter((k) => symbolCore(k).startsWith(core)) : [];
  return byCore.length > 0 ? byCore : [typed];
}

/** The symbols of a strategy pack's per-symbol groups, in alphabetical order. */
export function packSymbols(pack: unknown): string[] {
  const rows = (pack as { by_symbol?: unknown } | null)?.by_symbol;
  if (!Array.isArray(rows)) return [];
  const keys = rows
    .map((r) => (r as { key?: unknown } | null)?.key)
    .filter((k): k is string => typeof k === "string" && k.trim() !== "");
  return [...new Set(keys)].sort();
}

/** The scope's filter with the user's narrowing laid over it; undefined when both are empty. */
export function requestFilter(
  scopeFilter: Record<string, unknown> | undefined,
  narrow: NarrowFilter,
  knownSymbols: readonly string[] = [],
): Record<string, unknown> | undefined {
  const out: Record<string, unknown> = { ...scopeFilter };
  const symbols = matchSymbols(narrow.symbol, knownSymbols);
  if (symbols.length > 0) out.symbols = symbols;
  if (narrow.side) out.sides = [narrow.side];
  return Object.keys(out).length > 0 ? out : undefined;
}

export const isNarrowed = (narrow: NarrowFilter): boolean =>
  cleanSymbol(narrow.symbol) !== "" || narrow.side !== "";

// Cell texts.
export function sideText(side: unknown, t: Translate): string {
  if (side === "buy") return t("trades.buy");
  if (side === "sell") return t("trades.sell");
  return String(side ?? "").toUpperCase();
}

export const timeText = (value: unknown): string =>
  typeof value === "string" ? value.slice(0, 19).replace("T", " ") : "";

const num = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);

const fixedOrBlank = (v: unknown, digits: number): string =>
  num(v) === null ? "" : formatFixed(v, digits);
export const lotsText = (v: unknown): string => fixedOrBlank(v, 2);
export const pipsText = (v: unknown): string => fixedOrBlank(v, 1);
export const isGain = (v: unknown): boolean => (num(v) ?? 0) >= 0;

// What the body shows, in order of precedence.
// A narrowed list without rows says so: the scope has trades, just none that pass the narrowing.
export type ListView = "no-scope" | "syncing" | "error" | "empty" | "no-match" | "rows";

export function listView(s: {
  hasScope: boolean;
  loading: boolean;
  error: string | null;
  rowCount: number;
  narrowed?: boolean;
}): ListView {
  if (!s.hasScope) return "no-scope";
  if (s.rowCount === 0 && s.loading) return "syncing";
  if (s.rowCount === 0 && s.error) return "error";
  if (s.rowCount === 0) return s.narrowed ? "no-match" : "empty";
  return "rows";
}

/** Replaces one trade in a page, by id; the same page when the id is not on it. */
export function replaceTrade(page: TradePage, trade: TradeRow): TradePage {
  if (!page.trades.some((r) => r.id === trade.id)) return page;
  return { ...page, trades: page.trades.map((r) => (r.id === trade.id ? trade : r)) };
}

export const MAX_TAG_LENGTH = 64;
export const cleanTag = (text: string): string => text.trim().slice(0, MAX_TAG_LENGTH);
