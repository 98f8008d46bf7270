// The drawdown member of the core pack: headline figures, the three drawdown bases, the
// underwater curve and the drawdown periods.
import { figureOf, isRecord, recordOf, recordOrNull, recordsOf, type Rec } from "./shape";

export type DrawdownBasisKey = "standardized" | "report_original" | "account_path";
export const DRAWDOWN_BASES: readonly DrawdownBasisKey[] = [
  "standardized",
  "report_original",
  "account_path",
];

export interface DrawdownView {
  available: boolean;
  label: string | null;
  basis: string | null;
  maxDrawdownAbs: unknown;
  maxDrawdownPct: unknown;
  initialBalance: unknown;
  finalBalance: unknown;
  reason: string | null;
  /** The kind of report the figures were read from ("mt5_strategy_tester"), when from a report. */
  reportType: string | null;
}

export interface UnderwaterPoint {
  time: unknown;
  drawdownPct: unknown;
}

export interface DrawdownPeriod {
  peakTime: string;
  troughTime: string;
  recoveryTime: string | null;
  depthAbs: number | null;
  depthPct: number | null;
  durationDays: number | null;
  recovered: boolean;
}

export interface DrawdownResult {
  maxDrawdownAbs: number | null;
  maxDrawdownPct: number | null;
  avgDrawdownPct: number | null;
  longestDrawdownDays: number | null;
  currentDrawdownPct: number | null;
  /** Only the bases the engine sent; the page fills the others with its defaults. */
  views: Partial<Record<DrawdownBasisKey, DrawdownView>>;
  underwater: UnderwaterPoint[];
  /** The deepest periods, deepest first: a pack carries the deepest ones only. */
  periods: DrawdownPeriod[];
  /** How many periods there are in all ("metrics.drawdown" carries every one of them). */
  periodCount: number;
}

const textOf = (v: unknown): string | null => (typeof v === "string" ? v : null);

/** The engine's count of every period; the list's length from an engine that sends no count. */
export function periodCountOf(dd: Rec): number {
  const n = dd.drawdown_count;
  return typeof n === "number" && Number.isInteger(n) && n >= 0
    ? n
    : recordsOf(dd.drawdowns).length;
}

function decodeView(raw: Rec): DrawdownView {
  return {
    available: raw.available === true,
    label: textOf(raw.label),
    basis: textOf(raw.basis),
    maxDrawdownAbs: raw.max_drawdown_abs,
    maxDrawdownPct: raw.max_drawdown_pct,
    initialBalance: raw.initial_balance,
    finalBalance: raw.final_balance,
    reason: textOf(raw.reason),
    reportType: textOf(raw.source_report_type),
  };
}

function decodePeriod(raw: Rec): DrawdownPeriod {
  const recovery = textOf(raw.recovery_time);
  return {
    peakTime: textOf(raw.peak_time) ?? "",
    troughTime: textOf(raw.trough_time) ?? "",
    recoveryTime: recovery && recovery !== "" ? recovery : null,
    depthAbs: figureOf(raw.depth_abs),
    depthPct: figureOf(raw.depth_pct),
    durationDays: figureOf(raw.duration_days),
    recovered: raw.recovered === true,
  };
}

/** The drawdown member, or null when the pack has none. */
export function decodeDrawdown(raw: unknown): DrawdownResult | null {
  const dd = recordOrNull(raw);
  if (!dd) return null;
  const views: Partial<Record<DrawdownBasisKey, DrawdownView>> = {};
  const rawViews = recordOf(dd.drawdown_views);
  for (const key of DRAWDOWN_BASES) {
    if (isRecord(rawViews[key])) views[key] = decodeView(rawViews[key] as Rec);
  }
  return {
    maxDrawdownAbs: figureOf(dd.max_drawdown_abs),
    maxDrawdownPct: figureOf(dd.max_drawdown_pct),
    avgDrawdownPct: figureOf(dd.avg_drawdown_pct),
    longestDrawdownDays: figureOf(dd.longest_drawdown_days),
    currentDrawdownPct: figureOf(dd.current_drawdown_pct),
    views,
    underwater: recordsOf(dd.underwater).map((p) => ({
      time: p.time,
      drawdownPct: p.drawdown_pct,
    })),
    periods: recordsOf(dd.drawdowns).map(decodePeriod),
    periodCount: periodCountOf(dd),
  };
}

/** The drawdown analysis as the engine answers it (also the core pack's `drawdown`). */
export interface DrawdownReply {
  max_drawdown_abs?: number | null;
  max_drawdown_pct?: number | null;
  avg_drawdown_pct?: number | null;
  longest_drawdown_days?: number | null;
  current_drawdown_pct?: number | null;
  drawdown_views?: Partial<Record<DrawdownBasisKey, Rec>>;
  underwater?: Rec[];
  drawdowns?: Rec[];
  [key: string]: unknown;
}
