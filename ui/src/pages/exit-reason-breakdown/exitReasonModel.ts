// The exit-reason page's rules: the colour of each exit method and the rows of its bar list
// and table, in the engine's order.
import { figureOf, recordsOf } from "../../api/decode/shape";
import { DAILY_COLORS, dailyNote, formatDailyPct } from "../daily-kit";
import { bucketFigures, type BucketFigures } from "../../components/daily/dailyFigures";

const METHOD_COLORS: Record<string, string> = {
  TP: DAILY_COLORS.green,
  SL: DAILY_COLORS.red,
  Manual: DAILY_COLORS.amber,
};

/** A key outside TP, SL and Manual ("Unknown" included) is slate. */
export const exitColor = (key: unknown): string =>
  (typeof key === "string" && METHOD_COLORS[key]) || DAILY_COLORS.slate;

export interface ExitRow extends BucketFigures {
  key: string;
  label: string;
  color: string;
  count: number;
  share: string;
}

const text = (v: unknown) => (typeof v === "string" ? v : "");

/** One row per category; a method without trades shows its count and share only. */
export function exitRows(categories: unknown): ExitRow[] {
  return recordsOf(categories).map((c, i) => ({
    key: text(c.key) || `row-${i}`,
    label: dailyNote(c.label_code, c.label) || text(c.key),
    color: exitColor(c.key),
    count: figureOf(c.count) ?? 0,
    share: formatDailyPct(figureOf(c.pct)),
    ...bucketFigures(c),
  }));
}

/** The bar list's items: trade counts coloured by method. */
export const exitBars = (rows: ExitRow[]) =>
  rows.map((r) => ({ label: r.label, value: r.count, color: r.color }));
