// What the smart coach page makes of the engine's answers: money texts, tones, the holding bars,
// the review lists and the what-if curve's best point, selection and drawing. It formats only.
import type { CoachPart, CoachSummaryReply, SlCurveReply } from "../../api/decode";
import type { QualityItem, QualityLevel } from "../../components/analysis";
import {
  currencySymbol,
  formatDuration,
  formatFixed,
  formatNumber,
  moneyDigits,
  type DurationUnit,
} from "../../lib/format";

export type Tone = "success" | "warning" | "danger" | "muted" | "secondary";
type Translate = (key: string, params?: Record<string, unknown>) => string;
type Obj = Record<string, unknown>;

export const finite = (v: unknown): number | null =>
  typeof v === "number" && Number.isFinite(v) ? v : null;

const obj = (v: unknown): Obj =>
  v && typeof v === "object" && !Array.isArray(v) ? (v as Obj) : {};
const list = (v: unknown): Obj[] => (Array.isArray(v) ? v.map(obj) : []);

/** "+$12.30" for 0 and above, "-$12.30" below (the sign before the currency, as on every page). */
export function moneyText(v: unknown, digits = 2): string {
  const n = finite(v);
  if (n === null) return "—";
  return `${n >= 0 ? "+" : "-"}${currencySymbol()}${formatNumber(Math.abs(n), moneyDigits(undefined, digits))}`;
}

/** A quantile cell: the currency symbol and its decimals (two, none for yen), no plus sign. */
export const quantileText = (v: unknown): string => {
  const n = finite(v);
  return n === null
    ? "—"
    : `${n < 0 ? "-" : ""}${currencySymbol()}${formatNumber(Math.abs(n), moneyDigits())}`;
};

/** " (12.3%)" after a change, or nothing without a finite percentage. */
export const pctSuffix = (v: unknown): string => {
  const n = finite(v);
  return n === null ? "" : ` (${formatFixed(n, 1)}%)`;
};

/** Above 0 good, below 0 bad, otherwise muted. */
export const changeTone = (v: unknown): Tone => {
  const n = finite(v);
  return n === null || n === 0 ? "muted" : n > 0 ? "success" : "danger";
};

export const qualityLevel = (total: unknown): QualityLevel => (total === 0 ? "info" : "estimated");

export const coachQuality = (summary: CoachSummaryReply | null, t: Translate): QualityItem[] => [
  {
    label: t("coach.q_label"),
    level: qualityLevel(summary?.total_potential_improvement_usd),
    detail: t("coach.q_detail"),
  },
];

export const heroTone = (total: unknown): Tone =>
  (finite(total) ?? 0) > 0 ? "success" : "secondary";

export function confidenceTone(level: unknown): Tone {
  if (level === "high") return "success";
  if (level === "medium") return "warning";
  return "muted";
}

export const isAvailable = (part: CoachPart | undefined): boolean => part?.available === true;

const ENGINE_UNITS: Readonly<Record<string, DurationUnit>> = {
  s: "seconds",
  m: "minutes",
  h: "hours",
  d: "days",
};
const ENGINE_SPAN = /^(\d+(?:\.(\d+))?)([smhd])$/;

/**
 * A holding time as the engine writes it ("56s", "2.7h") in the reader's words, its figure and
 * unit kept as written; any other text as it came.
 */
export function spanText(span: string): string {
  const m = ENGINE_SPAN.exec(span.trim());
  if (!m) return span;
  const unit = ENGINE_UNITS[m[3]];
  return formatDuration(Number(m[1]), unit, { as: unit, digits: m[2]?.length ?? 0 });
}

/** A holding bucket's range as the engine labels it ("5m-18m") in the reader's words. */
export function rangeText(label: string): string {
  const ends = label.split("-");
  return ends.length === 2 && ends.every((e) => ENGINE_SPAN.test(e.trim()))
    ? ends.map(spanText).join(" – ")
    : label;
}

export interface HoldingBar {
  label: string;
  count: number | null;
  expectancy: number | null;
  widthPct: number;
  tone: Tone;
}

/** One bar per bucket, its width |expectancy| over the largest |expectancy| (at least 0.01). */
export function holdingBars(part: CoachPart): HoldingBar[] {
  const rows = list(part.buckets);
  const scale = Math.max(0.01, ...rows.map((b) => Math.abs(finite(b.expectancy) ?? 0)));
  return rows.map((b) => {
    const e = finite(b.expectancy);
    return {
      label: rangeText(String(b.label ?? "")),
      count: finite(b.count),
      expectancy: e,
      widthPct: (Math.abs(e ?? 0) / scale) * 100,
      tone: (e ?? 0) >= 0 ? "success" : "danger",
    };
  });
}

/** The label of the bucket where the expectancy turns negative, or null without one. */
export function cliffLabel(part: CoachPart): string | null {
  const c = part.cliff_bucket;
  if (!c || typeof c !== "object") return null;
  const label = (c as Obj).label;
  return typeof label === "string" && label !== "" ? rangeText(label) : null;
}

export const SYMBOL_ROWS = 8;

export function symbolReview(part: CoachPart): { count: number; rows: Obj[] } {
  const rows = list(part.blacklist);
  return { count: rows.length, rows: rows.slice(0, SYMBOL_ROWS) };
}

export function sessionReview(part: CoachPart): {
  flagged: number;
  rows: { row: Obj; flagged: boolean }[];
} {
  const names = new Set(list(part.blacklist_sessions).map((s) => String(s.session ?? "")));
  return {
    flagged: list(part.blacklist_sessions).length,
    rows: list(part.all_sessions).map((row) => ({
      row,
      flagged: names.has(String(row.session ?? "")),
    })),
  };
}

export function cooldownRows(part: CoachPart): { row: Obj; best: boolean }[] {
  const best = finite(part.best_cooldown_minutes);
  return list(part.candidates).map((row) => ({
    row,
    best: best !== null && finite(row.cooldown_minutes) === best,
  }));
}

export type CurvePoint = NonNullable<SlCurveReply["points"]>[number];

/** The points of a curve that can be drawn, or none when the curve is unavailable. */
export function curvePoints(curve: SlCurveReply | null | undefined): CurvePoint[] {
  if (!curve || curve.available !== true || !Array.isArray(curve.points)) return [];
  return curve.points;
}

/** The first point with the greatest simulated total, or null when that is only a range end. */
export function bestPoint(points: CurvePoint[], artifact: unknown): number | null {
  if (artifact === true || points.length === 0) return null;
  let best = 0;
  points.forEach((p, i) => {
    if (
      (finite(p.simulated_total_pnl) ?? -Infinity) >
      (finite(points[best].simulated_total_pnl) ?? -Infinity)
    )
      best = i;
  });
  return best;
}

export const initialSelection = (points: CurvePoint[], best: number | null): number =>
  best ?? Math.max(0, points.length - 1);

export const W = 600;
export const H = 110;
const MX = 12;
const MY = 14;
const BOTTOM = H - MY;

export interface CurveDrawing {
  xs: number[];
  ys: number[];
  zeroY: number;
  line: string;
  area: string;
}

const c1 = (v: number) => formatFixed(v, 1);

/** Where each point sits: x across the margins (a single point in the middle), y by its change. */
export function curveDrawing(points: CurvePoint[]): CurveDrawing {
  const n = points.length;
  const values = points.map((p) => finite(p.delta_vs_original) ?? 0);
  const lo = Math.min(...values);
  const hi = Math.max(...values);
  const span = Math.max(1e-9, hi - lo);
  const yOf = (v: number) => MY + (BOTTOM - MY) * (1 - (v - lo) / span);
  const xs = points.map((_, i) => (n > 1 ? MX + ((W - 2 * MX) * i) / (n - 1) : W / 2));
  const ys = values.map(yOf);
  const line = xs.map((x, i) => `${i === 0 ? "M" : "L"}${c1(x)},${c1(ys[i])}`).join(" ");
  const area = n > 0 ? `${line} L${c1(xs[n - 1])},${BOTTOM} L${c1(xs[0])},${BOTTOM} Z` : "";
  return { xs, ys, zeroY: yOf(0), line, area };
}

export const CURVE_BOUNDS = { left: MX, right: W - MX, top: MY, bottom: BOTTOM };

/** The currency symbol and two decimals of a cap; 0 when the engine gave none. */
export const capText = (v: unknown): string => quantileText(finite(v) ?? 0);

/** A signed amount of the selected point: "+" for 0 and above, the currency symbol, two decimals. */
export const pointMoney = (v: unknown): string => moneyText(v);
