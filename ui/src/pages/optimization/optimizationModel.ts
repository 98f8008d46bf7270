// The optimisation page's pure logic: the file records the engine lists, the choice of columns
// for a file, the engine's scatter, plateau and degradation answers read defensively, and the
// scales and colours of the chart and surface. Every figure is the engine's.
import { figureOf, recordOf, recordsOf, type Rec } from "../../api/decode/shape";
import type { KpiTone } from "../../components/analysis";
import type { Translate } from "../../components/analysis/types";
import { formatNumber, isFiniteNumber, formatFixed } from "../../lib/format";
import { engineText } from "../engineText";

const k = "optimization.";
const dash = "—";

/** The engine's refusals of a file, in the reader's words. */
export const optimizationText = engineText({
  优化文件中没有数据行: "optimization.engine_no_rows",
  "优化文件中没有可识别的结果列（如 Profit）": "optimization.engine_no_kpi",
  优化文件中没有参数列: "optimization.engine_no_params",
  "暂不支持旧版 Excel（.xls）文件，请在 Excel 中另存为 .xlsx 后再导入。":
    "optimization.engine_legacy_xls",
});

export interface OptFile {
  id: string;
  name: string;
  filePath: string;
  nRows: number | null;
  paramColumns: string[];
  kpiColumns: [string, string][];
}

const texts = (v: unknown): string[] =>
  Array.isArray(v) ? v.filter((x): x is string => typeof x === "string") : [];

export function optFiles(listing: unknown): OptFile[] {
  return recordsOf(recordOf(listing).items)
    .filter((r) => typeof r.id === "string" && typeof r.file_path === "string")
    .map((r) => ({
      id: r.id as string,
      name: typeof r.name === "string" ? r.name : (r.id as string),
      filePath: r.file_path as string,
      nRows: figureOf(r.n_rows),
      paramColumns: texts(r.param_columns),
      kpiColumns: Object.entries(recordOf(r.kpi_columns)).map(
        ([key, col]) => [key, String(col)] as [string, string],
      ),
    }));
}

export const paramsText = (f: OptFile) => f.paramColumns.slice(0, 3).join(", ");
export const kpisText = (f: OptFile) => f.kpiColumns.map(([key]) => key).join(", ");

export interface Choice {
  paramX: string;
  paramY: string;
  kpiField: string;
}

/** The columns a newly chosen file starts with: its first two parameters and first result. */
export const startChoice = (f: OptFile): Choice => ({
  paramX: f.paramColumns[0] ?? "",
  paramY: f.paramColumns[1] ?? "",
  kpiField: f.kpiColumns[0]?.[0] ?? "profit",
});

export const canAnalyse = (c: Choice) => c.paramX !== "" && c.kpiField.trim() !== "";

const num = (v: unknown): number | null => {
  const n = typeof v === "string" && v.trim() !== "" ? Number(v) : v;
  return isFiniteNumber(n) ? n : null;
};

export interface Scatter {
  available: boolean;
  message?: string;
  surface: boolean;
  paramX: string;
  paramY?: string;
  kpiField: string;
  points: { x: number; kpi: number }[];
  xVals: number[];
  yVals: number[];
  zVals: unknown;
}

/** The engine's scatter answer, with the older key names and numeric texts accepted. */
export function normaliseScatter(raw: unknown): Scatter {
  const r = recordOf(raw);
  const finiteList = (v: unknown) =>
    Array.isArray(v) ? v.map(num).filter((x): x is number => x !== null) : [];
  const points: { x: number; kpi: number }[] = [];
  for (const p of recordsOf(r.points)) {
    const x = num(p.x ?? p.param);
    const kpi = num(p.kpi);
    if (x !== null && kpi !== null) points.push({ x, kpi });
  }
  return {
    available: r.available === true,
    ...(typeof r.message === "string" ? { message: r.message } : {}),
    surface: r.type === "surface_3d",
    paramX: typeof r.param_x === "string" ? r.param_x : "",
    ...(typeof r.param_y === "string" ? { paramY: r.param_y } : {}),
    kpiField:
      typeof r.kpi_field === "string" ? r.kpi_field : typeof r.kpi === "string" ? r.kpi : "",
    points,
    xVals: finiteList(r.x_vals ?? r.x),
    yVals: finiteList(r.y_vals ?? r.y),
    zVals: r.z_vals ?? r.z,
  };
}

/** Evenly spaced tick values from `lo` to `hi` over `intervals` steps. */
export const ticks = (lo: number, hi: number, intervals: number): number[] =>
  Array.from({ length: intervals + 1 }, (_, i) => lo + ((hi - lo) * i) / intervals);

/** The smallest and largest of a list, with a zero span widened to 1. */
export function extent(values: number[]): { lo: number; hi: number; span: number } {
  let lo = Infinity;
  let hi = -Infinity;
  for (const v of values) {
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  const span = hi - lo;
  return { lo, hi, span: span === 0 ? 1 : span };
}

/** The surface's value at x index i and y index j, or null where the engine has none. */
export function surfaceValue(z: unknown, i: number, j: number): number | null {
  const row = Array.isArray(z) ? z[i] : undefined;
  return Array.isArray(row) ? num(row[j]) : null;
}

export function surfaceValues(s: Scatter): number[] {
  const out: number[] = [];
  s.xVals.forEach((_, i) =>
    s.yVals.forEach((__, j) => {
      const v = surfaceValue(s.zVals, i, j);
      if (v !== null) out.push(v);
    }),
  );
  return out;
}

/** A surface cell's colour: green for gains, red for losses, deeper towards the extremes. */
export function surfaceColour(value: number | null, lo: number, span: number): string {
  if (value === null || value === 0) return "rgba(148,163,184,0.1)";
  const z = (value - lo) / span;
  return value > 0
    ? `rgba(16,185,129,${(0.15 + 0.6 * z).toFixed(3)})`
    : `rgba(244,63,94,${(0.15 + 0.6 * (1 - z)).toFixed(3)})`;
}

const two = (v: unknown) => (isFiniteNumber(v) ? formatNumber(v, 2) : dash);

export interface PlateauView {
  topPct: string;
  best: string;
  threshold: string;
  match: string;
  ratio: string;
  params: { name: string; center: string; p25: string; p75: string }[];
}

export function plateauView(raw: unknown): PlateauView {
  const r = recordOf(raw);
  const nTop = figureOf(r.n_top);
  const nTotal = figureOf(r.n_total);
  const center = recordOf(r.center);
  const top = figureOf(r.top_pct);
  return {
    topPct: top === null ? dash : String(top),
    best: two(r.best_kpi),
    threshold: two(r.threshold_kpi),
    match: `${nTop ?? dash} / ${nTotal ?? dash}`,
    ratio:
      nTop === null || nTotal === null
        ? dash
        : `${formatFixed((nTop / Math.max(1, nTotal)) * 100, 1)}%`,
    params: Object.entries(recordOf(r.spread)).map(([name, q]) => ({
      name,
      center: two(center[name]),
      p25: two(recordOf(q).p25),
      p75: two(recordOf(q).p75),
    })),
  };
}

export const KNOWN_RATINGS = [
  "severe_overfitting",
  "moderate_overfitting",
  "mild_overfitting",
  "robust",
  "inconclusive",
] as const;

const RATING_LABEL: Record<string, [string, string]> = {
  severe_overfitting: ["rating_severe", "text-danger"],
  moderate_overfitting: ["rating_moderate", "text-warning"],
  mild_overfitting: ["rating_mild", "text-warning opacity-70"],
  robust: ["rating_robust", "text-success"],
  inconclusive: ["rating_inconclusive", "text-text-muted"],
};

export interface RatingView {
  label: string;
  className: string;
  advice: string;
}

export function ratingView(rating: unknown, advice: unknown, t: Translate): RatingView {
  const engineAdvice = typeof advice === "string" ? advice : "";
  if (typeof rating !== "string" || rating === "")
    return { label: t(`${k}rating_none`), className: "", advice: engineAdvice };
  const known = RATING_LABEL[rating];
  if (!known)
    return {
      label: t(`${k}rating_new`, { rating: rating.replace(/_/g, " ") }),
      className: "",
      advice: engineAdvice,
    };
  return {
    label: t(`${k}${known[0]}`),
    className: known[1],
    advice: t(`${k}rating_advice.${rating}`),
  };
}

export interface OverfitCard {
  id: string;
  label: string;
  value: string;
  tone: KpiTone;
  hint?: string;
}

export function overfitCards(raw: unknown, t: Translate): OverfitCard[] {
  const r = recordOf(raw);
  const ratio = figureOf(r.degradation_ratio);
  const n = figureOf(r.n_samples);
  return [
    {
      id: "samples",
      label: t(`${k}of_samples`),
      value: n === null ? dash : String(n),
      tone: "neutral",
    },
    { id: "is_avg", label: t(`${k}of_is_avg`), value: two(r.avg_is_kpi), tone: "good" },
    { id: "oos_avg", label: t(`${k}of_oos_avg`), value: two(r.avg_oos_kpi), tone: "warn" },
    {
      id: "degradation",
      label: t(`${k}of_degradation`),
      value: ratio === null ? dash : `${formatFixed(ratio * 100, 0)}%`,
      tone: ratio === null ? "neutral" : ratio > 0.7 ? "good" : "bad",
      ...(ratio === null ? { hint: t(`${k}reason_ratio`) } : {}),
    },
  ];
}

export const correlationText = (raw: unknown): string => {
  const v = figureOf(recordOf(raw).is_oos_correlation);
  return v === null ? dash : formatFixed(v, 2);
};

/** The engine's own reason when it could not serve, else the page's. */
export const messageOr = (r: Rec | null, fallback: string): string =>
  r && typeof r.message === "string" && r.message !== "" ? r.message : fallback;
