// The Monte Carlo page's inputs, the task parameters and result key they give, and the texts and
// rows of its result view.
import { isFiniteNumber, formatCurrency, formatPercent, formatCount } from "../../lib/format";
import { clampedEdit } from "../../features/background-task/fieldEdit";
import type { QualityItem, Translate } from "../../components/analysis/types";
import { monteCarloText } from "../../i18n/engineLabels";

export type McMode = "reshuffle" | "bootstrap" | "skip";
export type McSizing = "fixed_lot" | "fixed_risk" | "compounding";
export type PathColoring = "spectrum" | "risk";

export const MC_MODES: readonly McMode[] = ["reshuffle", "bootstrap", "skip"];
export const MC_SIZINGS: readonly McSizing[] = ["fixed_lot", "fixed_risk", "compounding"];
export const MC_PATH_COUNTS = [200, 500, 800, 1000] as const;

export interface McInputs {
  simulations: number;
  mode: McMode;
  sizing: McSizing;
  skipPct: number;
  maxCurves: number;
  ruinLinePct: number;
  targetMultiple: number;
  coloring: PathColoring;
}

export const MC_DEFAULTS: McInputs = {
  simulations: 1000,
  mode: "reshuffle",
  sizing: "fixed_lot",
  skipPct: 15,
  maxCurves: 800,
  ruinLinePct: 50,
  targetMultiple: 2,
  coloring: "spectrum",
};

// Each number field's initial value and limits (field steps in the page).
export const MC_FIELDS = {
  simulations: { initial: 1000, min: 100, max: 10000, step: 100 },
  skipPct: { initial: 15, min: 1, max: 80, step: 1 },
  ruinLinePct: { initial: 50, min: 1, max: 95, step: 1 },
  targetMultiple: { initial: 2, min: 1.1, max: 10, step: 0.1 },
} as const;

export type McNumberField = keyof typeof MC_FIELDS;

export function editMcField(field: McNumberField, text: string | number): number {
  const f = MC_FIELDS[field];
  return clampedEdit(text, f.initial, f.min, f.max);
}

export interface McBasis {
  scopeKey: string;
  initialBalance: number;
  riskPct: number;
}

export interface McScope {
  accountId?: string;
  projectId?: string;
  filter?: Record<string, unknown>;
  taskParams: Record<string, unknown>;
}

export function monteCarloParams(inputs: McInputs, scope: McScope, basis: McBasis) {
  return {
    ...scope.taskParams,
    iterations: inputs.simulations,
    mode: inputs.mode,
    sizing_mode: inputs.sizing,
    initial_balance: basis.initialBalance,
    risk_pct_per_trade: basis.riskPct,
    target_balance: basis.initialBalance * inputs.targetMultiple,
    ruin_floor_pct: inputs.ruinLinePct,
    skip_pct: inputs.mode === "skip" ? inputs.skipPct / 100 : 0,
    max_curves: inputs.maxCurves,
  };
}

export const monteCarloKey = (inputs: McInputs, scope: McScope, basis: McBasis): unknown[] => [
  "task:montecarlo",
  basis.scopeKey,
  scope.accountId ?? null,
  scope.projectId ?? null,
  scope.filter ?? null,
  inputs.simulations,
  inputs.mode,
  inputs.sizing,
  inputs.maxCurves,
  inputs.skipPct,
  inputs.ruinLinePct,
  inputs.targetMultiple,
  basis.initialBalance,
  basis.riskPct,
];

type Obj = Record<string, unknown>;
const obj = (v: unknown): Obj =>
  v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Obj) : {};

/** A probability as a fraction: values above 1 in magnitude are percentages. */
export function probabilityFraction(v: unknown): number | null {
  if (!isFiniteNumber(v)) return null;
  return Math.abs(v) > 1 ? v / 100 : v;
}

export function probabilityText(v: unknown): string {
  const f = probabilityFraction(v);
  return f === null ? "—" : formatPercent(f * 100, 1);
}

export const moneyText = (v: unknown): string => (isFiniteNumber(v) ? formatCurrency(v) : "—");
export const pathDrawdownText = (v: unknown): string =>
  isFiniteNumber(v) ? formatPercent(v, 1) : "—";

export function durationText(v: unknown, t: Translate): string {
  if (!isFiniteNumber(v)) return "—";
  const n = Math.floor(v + 0.5);
  return t("montecarlo.trades_n", { n: formatCount(n), count: n });
}

export function percentileLabel(label: string, t: Translate): string {
  if (label === "min") return t("montecarlo.pl_min");
  if (label === "max") return t("montecarlo.pl_max");
  if (label === "mean") return t("montecarlo.pl_mean");
  if (label === "std") return t("montecarlo.pl_std");
  return /^p\d+$/.test(label) ? label.toUpperCase() : label;
}

/** The rows of a percentile table in the result's own key order. */
export function percentileRows(
  table: unknown,
  format: (v: unknown) => string,
  t: Translate,
): Array<{ label: string; value: string }> {
  return Object.entries(obj(table)).map(([k, v]) => ({
    label: percentileLabel(k, t),
    value: format(v),
  }));
}

export function qualityItems(result: Obj | null, sizing: McSizing, t: Translate): QualityItem[] {
  const warning = monteCarloText(result?.sample_warning);
  const items: QualityItem[] = [
    warning
      ? { label: t("montecarlo.q_sample"), level: "estimated", detail: warning }
      : { label: t("montecarlo.q_sample"), level: "ok", detail: t("montecarlo.q_sample_detail") },
    {
      label: t("montecarlo.q_sizing"),
      level: sizing === "fixed_lot" ? "ok" : "estimated",
      detail: t(`montecarlo.sizing_${sizing}`),
    },
  ];
  if (result?.final_equity_degenerate === true)
    items.push({
      label: t("montecarlo.q_distribution"),
      level: "estimated",
      detail: t("montecarlo.degenerate_title"),
    });
  return items;
}

export interface RepresentativeRow {
  id: "worst" | "typical" | "best";
  scenario: string;
  final: string;
  drawdown: string;
  meaning: string;
}

export function representativeRows(result: Obj, t: Translate): RepresentativeRow[] | null {
  const rp = obj(result.representative_paths);
  const worst = obj(rp.worst_5pct);
  const typical = obj(rp.typical);
  const best = obj(rp.best_5pct);
  const values = [
    worst.final_threshold,
    worst.avg_drawdown_pct,
    typical.final,
    typical.drawdown_pct,
    best.final_threshold,
    best.avg_drawdown_pct,
  ];
  if (values.every((v) => !isFiniteNumber(v))) return null;
  return [
    {
      id: "worst",
      scenario: t("montecarlo.rp_worst"),
      final: moneyText(worst.final_threshold),
      drawdown: pathDrawdownText(worst.avg_drawdown_pct),
      meaning: t("montecarlo.rp_worst_note"),
    },
    {
      id: "typical",
      scenario: t("montecarlo.rp_typical"),
      final: moneyText(typical.final),
      drawdown: pathDrawdownText(typical.drawdown_pct),
      meaning: t("montecarlo.rp_typical_note"),
    },
    {
      id: "best",
      scenario: t("montecarlo.rp_best"),
      final: moneyText(best.final_threshold),
      drawdown: pathDrawdownText(best.avg_drawdown_pct),
      meaning: t("montecarlo.rp_best_note"),
    },
  ];
}

export type FigureTone = "danger" | "success" | "accent" | "neutral";

export interface OutcomeFigure {
  id: string;
  label: string;
  value: string;
  tone: FigureTone;
}

// The seven outcome figures; a probability's colour follows its raw value as a fraction.
export function outcomeFigures(result: Obj, t: Translate): OutcomeFigure[] {
  const eq = obj(result.percentiles_equity);
  const p = (k: string) => probabilityFraction(result[k]);
  const tone = (cond: boolean, on: FigureTone): FigureTone => (cond ? on : "neutral");
  const loss = p("prob_loss");
  const profit = p("prob_profit");
  const ruin = p("prob_ruin");
  const target = p("prob_target");
  return [
    { id: "p5", label: t("montecarlo.out_p5"), value: moneyText(eq.p5), tone: "danger" },
    { id: "p50", label: t("montecarlo.out_p50"), value: moneyText(eq.p50), tone: "accent" },
    { id: "p95", label: t("montecarlo.out_p95"), value: moneyText(eq.p95), tone: "success" },
    {
      id: "loss",
      label: t("montecarlo.out_loss"),
      value: probabilityText(result.prob_loss),
      tone: tone(loss !== null && loss > 0.25, "danger"),
    },
    {
      id: "profit",
      label: t("montecarlo.out_profit"),
      value: probabilityText(result.prob_profit),
      tone: tone(profit !== null && profit >= 0.5, "success"),
    },
    {
      id: "ruin",
      label: t("montecarlo.out_ruin"),
      value: probabilityText(result.prob_ruin),
      tone: tone(ruin !== null && ruin > 0.05, "danger"),
    },
    {
      id: "target",
      label: t("montecarlo.out_target"),
      value: probabilityText(result.prob_target),
      tone: tone(target !== null && target >= 0.5, "success"),
    },
  ];
}

export interface RunFigures {
  simulated: number;
  rendered: number;
  sampled: boolean;
  maxPoints: string;
  denseNotice: boolean;
}

export function runFigures(result: Obj, inputs: McInputs): RunFigures {
  const vis = obj(result.visualization);
  const curves = Object.keys(obj(result.curves)).length;
  const simulated = isFiniteNumber(vis.paths_requested)
    ? vis.paths_requested
    : isFiniteNumber(result.iterations)
      ? result.iterations
      : inputs.simulations;
  const rendered = isFiniteNumber(vis.paths_rendered) ? vis.paths_rendered : curves;
  const sampled = vis.paths_sampled === true;
  return {
    simulated,
    rendered,
    sampled,
    maxPoints: isFiniteNumber(vis.max_curve_points) ? String(vis.max_curve_points) : "—",
    denseNotice: rendered >= 800 && !sampled,
  };
}

export const hasCurves = (result: Obj | null): boolean =>
  result !== null && result.curves !== null && typeof result.curves === "object";

// The drawn paths of a result in the result cache: values only, to the cent, so that up to 1000
// paths fit in local storage. The percentiles and probabilities are kept unchanged.
export function packForCache(result: Obj): Obj {
  const curves = obj(result.curves);
  const packed: Record<string, number[]> = {};
  for (const [k, path] of Object.entries(curves)) {
    packed[k] = (Array.isArray(path) ? path : []).map((p) => {
      const v = obj(p).value;
      return isFiniteNumber(v) ? Math.round(v * 100) / 100 : Number.NaN;
    });
  }
  const { curves: _drop, ...rest } = result;
  void _drop;
  return { ...rest, curves_values: packed };
}

export function unpackFromCache(data: unknown): Obj | null {
  const stored = obj(data);
  if (Object.keys(stored).length === 0) return null;
  if (!("curves_values" in stored)) return stored;
  const { curves_values, ...rest } = stored;
  const curves: Record<string, Array<{ time: number; value: number | null }>> = {};
  for (const [k, values] of Object.entries(obj(curves_values))) {
    curves[k] = (Array.isArray(values) ? values : []).map((v, time) => ({
      time,
      value: isFiniteNumber(v) ? v : null,
    }));
  }
  return { ...rest, curves };
}
