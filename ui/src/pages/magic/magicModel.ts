// What the per-EA page reads of the engine's magic-number answers, and how it labels, colours and
// shades them. Every figure is the engine's; the page only formats it, "—" where it has none.
import {
  formatMoney,
  formatNumber,
  isFiniteNumber,
  formatFixed,
  signClass,
} from "../../lib/format";
import { phraseText, type PhraseBook } from "../enginePhrases";

type Obj = Record<string, unknown>;
export type Translate = (key: string, params?: Record<string, unknown>) => string;

export const PALETTE = [
  "#94a3b8",
  "#fbbf24",
  "#3b82f6",
  "#10b981",
  "#ef4444",
  "#8b5cf6",
  "#ec4899",
  "#06b6d4",
] as const;

export const MAX_SELECTED = 8;

export type MagicView = "list" | "compare" | "symbol" | "session" | "correlation";

const isObj = (v: unknown): v is Obj => v !== null && typeof v === "object" && !Array.isArray(v);
const list = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);
const text = (v: unknown): string => (typeof v === "string" ? v : "");

/** A magic number as the engine sent it (an integer, or its text); null when it is neither. */
export function magicOf(v: unknown): number | null {
  if (typeof v === "number" && Number.isInteger(v)) return v;
  if (typeof v === "string" && /^-?\d+$/.test(v.trim())) return Number(v.trim());
  return null;
}

export interface AliasRecord {
  magic: number;
  alias: string;
  color: string;
}
export type AliasMap = ReadonlyMap<number, AliasRecord>;

/** The alias records of `listMagicAliases`, by magic number. */
export function aliasMap(answer: unknown): Map<number, AliasRecord> {
  const out = new Map<number, AliasRecord>();
  for (const item of list(isObj(answer) ? answer.items : null)) {
    if (!isObj(item)) continue;
    const magic = magicOf(item.magic);
    if (magic === null) continue;
    out.set(magic, { magic, alias: text(item.alias), color: text(item.color) });
  }
  return out;
}

export const paletteColor = (magic: number): string => PALETTE[Math.abs(magic) % PALETTE.length];

export function magicLabel(magic: number, aliases: AliasMap): string {
  const a = aliases.get(magic)?.alias ?? "";
  return a !== "" ? a : String(magic);
}

export function magicColor(magic: number, aliases: AliasMap): string {
  const c = aliases.get(magic)?.color ?? "";
  return c !== "" ? c : paletteColor(magic);
}

/** Ticking a selected magic removes it; another is appended, keeping only the first eight. */
export function toggleSelection(selection: readonly number[], magic: number): number[] {
  if (selection.includes(magic)) return selection.filter((m) => m !== magic);
  return [...selection, magic].slice(0, MAX_SELECTED);
}

export interface GroupRow {
  magic: number;
  trade_count: unknown;
  net_profit: unknown;
  win_rate: unknown;
  profit_factor: unknown;
  expectancy: unknown;
  symbols: string[];
}

function groupRow(v: unknown): GroupRow | null {
  if (!isObj(v)) return null;
  const magic = magicOf(v.magic);
  if (magic === null) return null;
  return {
    magic,
    trade_count: v.trade_count,
    net_profit: v.net_profit,
    win_rate: v.win_rate,
    profit_factor: v.profit_factor,
    expectancy: v.expectancy,
    symbols: list(v.symbols).filter((s): s is string => typeof s === "string"),
  };
}

/** The rows of a groups (or compare `kpis`) list, in the engine's order. */
export const groupRows = (v: unknown): GroupRow[] =>
  list(v)
    .map(groupRow)
    .filter((r): r is GroupRow => r !== null);

export const readGroups = (answer: unknown): GroupRow[] =>
  groupRows(isObj(answer) ? answer.groups : null);

/** The one-group case whose magic is 0: trades that carry no magic number. */
export const onlyMagicZero = (groups: readonly GroupRow[]): boolean =>
  groups.length === 1 && groups[0].magic === 0;

/** The total net over the groups; "—" when any group has no finite net. */
export function totalNet(groups: readonly GroupRow[]): string {
  let sum = 0;
  for (const g of groups) {
    if (!isFiniteNumber(g.net_profit)) return "—";
    sum += g.net_profit;
  }
  return formatMoney(sum);
}

export const moneyText = (v: unknown): string => formatMoney(v);
export const winRateText = (v: unknown): string =>
  isFiniteNumber(v) ? `${formatFixed(v, 1)}%` : "—";
export const pfText = (v: unknown): string => (isFiniteNumber(v) ? formatFixed(v, 2) : "—");
export const expectancyText = (v: unknown): string =>
  isFiniteNumber(v) ? formatNumber(v, 2) : "—";
export const netTone = (v: unknown): string => signClass(v);
export const mainSymbols = (symbols: readonly string[]): string =>
  symbols.length ? symbols.slice(0, 3).join(", ") : "—";

export interface CompareSeries {
  magic: number;
  points: { time: unknown; value: number }[];
}

/** The equity series of a comparison answer: points {time, equity} become chart points. */
export function compareSeries(answer: unknown): CompareSeries[] {
  const out: CompareSeries[] = [];
  for (const s of list(isObj(answer) ? answer.series : null)) {
    if (!isObj(s)) continue;
    const magic = magicOf(s.magic);
    if (magic === null) continue;
    const points = list(s.points)
      .filter(isObj)
      .filter((p) => isFiniteNumber(p.equity))
      .map((p) => ({ time: p.time, value: p.equity as number }));
    out.push({ magic, points });
  }
  return out;
}

export const compareKpis = (answer: unknown): GroupRow[] =>
  groupRows(isObj(answer) ? answer.kpis : null);

export interface MatrixView {
  magics: number[];
  columns: string[];
  /** The net of a (magic, column) pair; undefined when the engine lists none. */
  value: (magic: number, column: string) => number | undefined;
  maxAbs: number;
}

/**
 * A magic × symbol (or × session) matrix: rows `magics`, columns under `columnsKey`, cells of
 * `matrix` found by `magic` and the member `cellKey`.
 */
export function matrixView(answer: unknown, columnsKey: string, cellKey: string): MatrixView {
  const a = isObj(answer) ? answer : {};
  const magics = list(a.magics)
    .map(magicOf)
    .filter((m): m is number => m !== null);
  const columns = list(a[columnsKey]).map((c) => String(c));
  const cells = new Map<string, number>();
  let maxAbs = 0;
  for (const c of list(a.matrix)) {
    if (!isObj(c)) continue;
    const magic = magicOf(c.magic);
    if (magic === null || !isFiniteNumber(c.net_profit)) continue;
    cells.set(`${magic}\u0000${String(c[cellKey])}`, c.net_profit);
    maxAbs = Math.max(maxAbs, Math.abs(c.net_profit));
  }
  return {
    magics,
    columns,
    value: (magic, column) => cells.get(`${magic}\u0000${column}`),
    maxAbs,
  };
}

/** A matrix cell's text: the net in money, "—" when it is 0 or the pair has no trades. */
export const matrixCellText = (v: number | undefined): string =>
  v === undefined || v === 0 ? "—" : formatMoney(v);

/** Green for a gain, red for a loss, deeper with the size against the matrix's largest. */
export function matrixShade(v: number | undefined, maxAbs: number): string {
  if (v === undefined || v === 0) return "transparent";
  const m = maxAbs > 0 ? Math.min(1, Math.abs(v) / maxAbs) : 0;
  const alpha = +(0.15 + 0.5 * m).toFixed(3);
  return v > 0 ? `rgba(16,185,129,${alpha})` : `rgba(244,63,94,${alpha})`;
}

export interface CorrelationView {
  message: string;
  magics: number[];
  /** The pair's coefficient; undefined when the engine gives none for it. */
  rho: (a: number, b: number) => number | undefined;
}

// The engine's reasons for giving no correlation matrix, read in the page's language.
const correlationReasons: PhraseBook = {
  exact: {
    "At least two magic numbers with trades are needed for a correlation.": "magic.corr_need_two",
    "At least three trading days are needed for a correlation.": "magic.corr_need_days",
  },
  phrases: [
    {
      pattern:
        /^Too many magic numbers \((\d+)\) for one correlation matrix; choose at most (\d+)\.$/,
      key: "magic.corr_too_many",
      names: ["count", "max"],
    },
  ],
};

export function correlationView(answer: unknown): CorrelationView {
  const a = isObj(answer) ? answer : {};
  const pairs = new Map<string, number>();
  for (const c of list(a.matrix)) {
    if (!isObj(c)) continue;
    const x = magicOf(c.magic_a);
    const y = magicOf(c.magic_b);
    if (x === null || y === null || !isFiniteNumber(c.rho)) continue;
    pairs.set(`${x}\u0000${y}`, c.rho);
  }
  return {
    message: phraseText(correlationReasons, text(a.message)),
    magics: list(a.magics)
      .map(magicOf)
      .filter((m): m is number => m !== null),
    rho: (x, y) => pairs.get(`${x}\u0000${y}`) ?? pairs.get(`${y}\u0000${x}`),
  };
}

// A coefficient that rounds to zero is shown unsigned: "-0.00" reads as a negative that is not there.
export const rhoText = (rho: number | undefined): string =>
  rho === undefined ? "—" : Math.abs(rho) < 0.005 ? "0.00" : formatFixed(rho, 2);

export function correlationShade(rho: number | undefined, diagonal: boolean): string {
  if (diagonal) return "rgba(148,163,184,0.2)";
  if (rho === undefined) return "transparent";
  const i = Math.min(1, Math.abs(rho));
  const alpha = +(0.1 + 0.55 * i).toFixed(3);
  return rho > 0 ? `rgba(244,63,94,${alpha})` : `rgba(59,130,246,${alpha})`;
}

export const quality = (isProject: boolean, t: Translate) => ({
  label: t("magic.q_label"),
  level: isProject ? ("estimated" as const) : ("ok" as const),
  detail: t(isProject ? "magic.q_detail_project" : "magic.q_detail_account"),
});
