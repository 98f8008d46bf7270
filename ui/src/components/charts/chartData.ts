// Turning arbitrary rows into the strictly increasing, positive times the chart library needs.
import { formatDecimal } from "../../lib/format";

export interface ChartPoint {
  time: number;
  value: number;
}

const wholeSeconds = (ms: number) => Math.max(1, Math.floor(ms / 1000));

/** Numbers are positions counted from 0, dates and date-time texts moments; anything else its index. */
export function toChartTime(value: unknown, index: number): number {
  const time = chartTimeOf(value);
  if (time !== null) return time;
  return value instanceof Date ? index + 1 : Math.max(1, index + 1);
}

/** The chart time a value reads as by itself, or null when only its place could give one. */
export function chartTimeOf(value: unknown): number | null {
  if (typeof value === "number") {
    return Number.isFinite(value) ? Math.max(1, Math.floor(value) + 1) : null;
  }
  if (value instanceof Date) {
    const ms = value.getTime();
    return Number.isFinite(ms) ? wholeSeconds(ms) : null;
  }
  if (typeof value === "string") {
    const utc = utcSecondMs(value);
    if (utc !== null) return wholeSeconds(utc);
    if (value.trim() !== "") {
      const n = Number(value);
      if (Number.isFinite(n)) return Math.max(1, Math.floor(n) + 1);
    }
    const ms = Date.parse(value);
    if (Number.isFinite(ms)) return wholeSeconds(ms);
  }
  return null;
}

const digitsAt = (s: string, from: number, count: number): number => {
  let n = 0;
  for (let i = from; i < from + count; i++) {
    const d = s.charCodeAt(i) - 48;
    if (d < 0 || d > 9) return -1;
    n = n * 10 + d;
  }
  return n;
};

/**
 * The moment of the engine's own time text, "YYYY-MM-DDTHH:MM:SSZ", read without the general
 * date parser (tens of thousands of them make a curve), or null for any other text; what it
 * reads is exactly what `Date.parse` reads.
 */
export function utcSecondMs(s: string): number | null {
  if (s.length !== 20 || s[4] !== "-" || s[7] !== "-" || s[10] !== "T") return null;
  if (s[13] !== ":" || s[16] !== ":" || s[19] !== "Z") return null;
  const y = digitsAt(s, 0, 4);
  const mo = digitsAt(s, 5, 2);
  const d = digitsAt(s, 8, 2);
  const h = digitsAt(s, 11, 2);
  const mi = digitsAt(s, 14, 2);
  const se = digitsAt(s, 17, 2);
  // Years before 1970 and days past the month's end are left to the general parser.
  if (y < 1970 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59) return null;
  if (se < 0 || se > 59) return null;
  const leap = (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0;
  const monthDays = mo === 2 ? (leap ? 29 : 28) : [4, 6, 9, 11].includes(mo) ? 30 : 31;
  if (d > monthDays) return null;
  return Date.UTC(y, mo - 1, d, h, mi, se);
}

/** A value read as a number; absent values stay absent rather than becoming 0. */
export function readValue(v: unknown): number {
  if (typeof v === "number") return v;
  if (typeof v === "string" && v.trim() !== "") return Number(v);
  return Number.NaN;
}

function sortedByTime(byTime: Map<number, number>): ChartPoint[] {
  return Array.from(byTime, ([time, value]) => ({ time, value })).sort((a, b) => a.time - b.time);
}

/**
 * How rows that fall on one chart second become one point: "last" keeps the later row (a level
 * such as equity at the end of that second); "min" keeps the lowest (a trough, such as an
 * underwater curve whose deepest point would otherwise vanish behind a later recovery).
 */
export type SameTimeRule = "last" | "min";

export function normalizeChartSeries<R>(
  rows: readonly R[] | null | undefined,
  timeOf: (row: R) => unknown,
  valueOf: (row: R) => unknown,
  sameTime: SameTimeRule = "last",
): ChartPoint[] {
  const byTime = new Map<number, number>();
  (rows ?? []).forEach((row, i) => {
    const value = readValue(valueOf(row));
    if (!Number.isFinite(value)) return;
    const time = toChartTime(timeOf(row), i);
    const earlier = byTime.get(time);
    if (sameTime === "min" && earlier !== undefined) {
      byTime.set(time, Math.min(earlier, value));
      return;
    }
    byTime.delete(time); // a later row replaces the earlier one
    byTime.set(time, value);
  });
  return sortedByTime(byTime);
}

/**
 * The points a line `columns` device pixels wide draws alike from `points` (sorted by time): with
 * more than four points a column, each column's run keeps its first, lowest, highest and last
 * point, in order, so the drawn line and its extremes stay as they are while the chart lays out
 * a few thousand points rather than every one of tens of thousands.
 */
export function pointsForColumns(
  points: readonly ChartPoint[],
  columns: number,
): readonly ChartPoint[] {
  const n = points.length;
  const cols = Math.floor(columns);
  if (cols < 1 || n <= 4 * cols) return points;
  const kept: ChartPoint[] = [];
  let last = -1;
  for (let c = 0; c < cols; c++) {
    const from = Math.floor((c * n) / cols);
    const to = Math.floor(((c + 1) * n) / cols);
    let lo = from;
    let hi = from;
    for (let i = from + 1; i < to; i++) {
      if (points[i].value < points[lo].value) lo = i;
      if (points[i].value > points[hi].value) hi = i;
    }
    for (const i of [from, Math.min(lo, hi), Math.max(lo, hi), to - 1])
      if (i > last) {
        kept.push(points[i]);
        last = i;
      }
  }
  return kept;
}

// One pass, no copy. Non-numbers never win a comparison.
export function arrayMin(values: ArrayLike<unknown>, fallback = Number.POSITIVE_INFINITY): number {
  if (values.length === 0) return fallback;
  let min = Number.POSITIVE_INFINITY;
  for (let i = 0; i < values.length; i++) {
    const v = values[i];
    if (typeof v === "number" && v < min) min = v;
  }
  return min;
}

export function arrayMax(values: ArrayLike<unknown>, fallback = Number.NEGATIVE_INFINITY): number {
  if (values.length === 0) return fallback;
  let max = Number.NEGATIVE_INFINITY;
  for (let i = 0; i < values.length; i++) {
    const v = values[i];
    if (typeof v === "number" && v > max) max = v;
  }
  return max;
}

export function arrayExtent(
  values: ArrayLike<unknown>,
  fallback: [number, number] = [Number.POSITIVE_INFINITY, Number.NEGATIVE_INFINITY],
): [number, number] {
  if (values.length === 0) return fallback;
  let min = Number.POSITIVE_INFINITY;
  let max = Number.NEGATIVE_INFINITY;
  for (let i = 0; i < values.length; i++) {
    const v = values[i];
    if (typeof v !== "number") continue;
    if (v < min) min = v;
    if (v > max) max = v;
  }
  return [min, max];
}

export const NEGATIVE_BAR_COLOR = "rgba(239, 68, 68, 0.7)";
const BAR_EPOCH_MS = Date.UTC(2020, 0, 1);

/** The chart time of the i-th position of an ordinal axis (one day apart, read back by
 * `histogramBarIndex`). */
export const barTime = (i: number): string =>
  new Date(BAR_EPOCH_MS + i * 86_400_000).toISOString().slice(0, 10);

export interface HistogramBar {
  time: string;
  value?: number;
  color?: string;
}

/** Bars ordered by made-up consecutive days, which the axis labels map back to their bins (see
 *  `histogramBinLabel`); bins below zero are red. */
export function histogramBars(
  bins: readonly unknown[],
  counts: readonly unknown[],
  barColor: string,
): HistogramBar[] {
  return bins.map((bin, i) => {
    const time = barTime(i);
    const count = counts[i];
    if (typeof count !== "number" || !Number.isFinite(count)) return { time };
    const negative = typeof bin === "number" && bin < 0;
    return { time, value: count, color: negative ? NEGATIVE_BAR_COLOR : barColor };
  });
}

const DAY_MS = 86_400_000;

/** The bar position of a time the chart hands back: a day text, a business day or seconds. */
export function histogramBarIndex(time: unknown): number | null {
  let ms = Number.NaN;
  if (typeof time === "string") ms = Date.parse(`${time.slice(0, 10)}T00:00:00Z`);
  else if (typeof time === "number") ms = time * 1000;
  else if (time !== null && typeof time === "object") {
    const d = time as { year?: unknown; month?: unknown; day?: unknown };
    if (typeof d.year === "number" && typeof d.month === "number" && typeof d.day === "number")
      ms = Date.UTC(d.year, d.month - 1, d.day);
  }
  if (!Number.isFinite(ms)) return null;
  const i = Math.round((ms - BAR_EPOCH_MS) / DAY_MS);
  return i >= 0 ? i : null;
}

// Decimals enough to tell neighbouring bins apart, and no more.
function binDigits(bins: readonly unknown[]): number {
  let step = Number.POSITIVE_INFINITY;
  for (let i = 1; i < bins.length; i++) {
    const a = bins[i - 1];
    const b = bins[i];
    if (typeof a === "number" && typeof b === "number" && b !== a)
      step = Math.min(step, Math.abs(b - a));
  }
  if (!Number.isFinite(step)) return 2;
  return Math.min(4, Math.max(0, Math.ceil(-Math.log10(step)) + 1));
}

/** The axis text of the bar at a time: its bin value, grouped, with only the decimals needed. */
export function histogramBinLabel(bins: readonly unknown[], time: unknown): string {
  const i = histogramBarIndex(time);
  const bin = i === null ? undefined : bins[i];
  if (typeof bin !== "number" || !Number.isFinite(bin)) return "";
  const d = binDigits(bins);
  return formatDecimal(bin, d, "en-US");
}

export interface EquityPointInput {
  time?: unknown;
  equity?: unknown;
}

/** Equity points by position (sequence mode) or by moment; later points win a shared time. */
export function equitySeries(
  points: readonly EquityPointInput[],
  sequenceMode: boolean,
): ChartPoint[] {
  const byTime = new Map<number, number>();
  points.forEach((p, i) => {
    const value = readValue(p?.equity);
    if (!Number.isFinite(value)) return;
    let time = i + 1;
    if (!sequenceMode) {
      const ms =
        p?.time instanceof Date
          ? p.time.getTime()
          : typeof p?.time === "string"
            ? Date.parse(p.time)
            : NaN;
      if (!Number.isFinite(ms)) return;
      time = wholeSeconds(ms);
    }
    byTime.delete(time);
    byTime.set(time, value);
  });
  return sortedByTime(byTime);
}
