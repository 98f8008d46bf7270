// The monthly heatmap's cells: text and tone of a month's profit and return, and the year total.
import { formatCurrency, formatFixed } from "../../lib/format";

export interface MonthlyCell {
  month: number;
  pnl?: unknown;
  return_pct?: unknown;
}

export interface MonthlyRow {
  year: number | string;
  cells?: MonthlyCell[];
  year_pnl?: unknown;
  year_return_pct?: unknown;
}

export type CellTone = "positive" | "negative" | "zero" | "missing";

export interface HeatCell {
  text: string;
  tone: CellTone;
  title?: string;
}

const finite = (v: unknown): number | null =>
  typeof v === "number" && Number.isFinite(v) ? v : null;

const BLANK: HeatCell = { text: "", tone: "missing" };

/** A month without results: the engine fills months before the first and after the last trade
 *  (and quiet ones) with zeros, which are no result of the user's. */
export function isEmptyMonth(cell: MonthlyCell | null | undefined): boolean {
  if (!cell) return true;
  const p = finite(cell.pnl);
  const pct = finite(cell.return_pct);
  return (p === null || p === 0) && (pct === null || pct === 0);
}

export function heatCell(pnl: unknown, returnPct: unknown): HeatCell {
  const pct = finite(returnPct);
  if (pct === null) return { text: "—", tone: "missing" };
  const p = finite(pnl);
  const tone: CellTone = p === null || p === 0 ? "zero" : p > 0 ? "positive" : "negative";
  return {
    text: `${pct >= 0 ? "+" : ""}${formatFixed(pct, 1)}%`,
    tone,
    title: `${formatCurrency(pnl)} (${formatFixed(pct, 1)}%)`,
  };
}

/** Twelve month cells (a month without results is blank) and the year-to-date cell. */
export function heatRow(row: MonthlyRow): { months: HeatCell[]; ytd: HeatCell } {
  const cells = Array.isArray(row.cells) ? row.cells : [];
  const months = Array.from({ length: 12 }, (_, i) => {
    const cell = cells.find((c) => c?.month === i + 1);
    return isEmptyMonth(cell) ? BLANK : heatCell(cell!.pnl, cell!.return_pct);
  });
  return { months, ytd: heatCell(row.year_pnl, row.year_return_pct) };
}
