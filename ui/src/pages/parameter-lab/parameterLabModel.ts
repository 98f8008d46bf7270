// What the parameter lab sends and shows: the experiments and their families, the controls'
// rules (a second dimension only with a partner of the same family), the base parameters, and
// the result's surface class, headline figures, surface and grid rows. Every figure is the
// engine's; a missing one reads "—".
import { figureOf, recordOf as record, type Rec } from "../../api/decode/shape";
import {
  countText,
  pctText,
  type Translate,
} from "../../components/professional/professionalFormat";

export type Family = "kelly" | "fixed_fractional" | "equity";

export interface Experiment {
  id: string;
  family: Family;
  grid: number[];
  labelKey: string;
  unit: string;
}

const e = "parameter_lab.experiments.";
export const EXPERIMENTS: Experiment[] = [
  {
    id: "causal_kelly_multiplier",
    family: "kelly",
    grid: [0.25, 0.5, 0.75, 1, 1.25],
    labelKey: `${e}kelly_multiplier`,
    unit: "×",
  },
  {
    id: "causal_rolling_window",
    family: "kelly",
    grid: [20, 40, 60, 100, 150],
    labelKey: `${e}rolling_window`,
    unit: "",
  },
  {
    id: "fixed_fractional_risk_pct",
    family: "fixed_fractional",
    grid: [0.25, 0.5, 1, 1.5, 2],
    labelKey: `${e}fixed_risk_pct`,
    unit: "%",
  },
  {
    id: "equity_ma_window",
    family: "equity",
    grid: [5, 10, 20, 30, 50, 100],
    labelKey: `${e}ma_window`,
    unit: "",
  },
  {
    id: "equity_ma_risk_multiplier",
    family: "equity",
    grid: [0, 0.25, 0.5, 0.75, 1],
    labelKey: `${e}ma_multiplier`,
    unit: "×",
  },
  {
    id: "loss_pause_threshold",
    family: "equity",
    grid: [2, 3, 4, 5, 6],
    labelKey: `${e}loss_threshold`,
    unit: "",
  },
  {
    id: "loss_pause_cooldown",
    family: "equity",
    grid: [1, 2, 3, 5, 8, 13],
    labelKey: `${e}loss_cooldown`,
    unit: "",
  },
];

/** The experiment of an id; an unknown id reads as the first row. */
export const experimentOf = (id: string): Experiment =>
  EXPERIMENTS.find((x) => x.id === id) ?? EXPERIMENTS[0];

export const partnersOf = (id: string): Experiment[] => {
  const row = experimentOf(id);
  return EXPERIMENTS.filter((x) => x.family === row.family && x.id !== row.id);
};

export type Objective = "return_pct" | "net_profit" | "calmar_like";
export const OBJECTIVES: [Objective, string][] = [
  ["return_pct", "parameter_lab.objective_return"],
  ["net_profit", "parameter_lab.objective_profit"],
  ["calmar_like", "parameter_lab.objective_calmar"],
];
export const TOLERANCES = [3, 5, 8, 10];

export interface LabControls {
  dimension: "1" | "2";
  primary: string;
  secondary: string;
  objective: Objective;
  tolerance: number;
}

export const INITIAL_LAB: LabControls = {
  dimension: "1",
  primary: "causal_kelly_multiplier",
  secondary: "causal_rolling_window",
  objective: "return_pct",
  tolerance: 5,
};

/** A new primary brings its first partner as the secondary, or one dimension without any. */
export function choosePrimary(c: LabControls, id: string): LabControls {
  const partners = partnersOf(id);
  return partners.length
    ? { ...c, primary: id, secondary: partners[0].id }
    : { ...c, primary: id, dimension: "1" };
}

export const dimensionOf = (c: LabControls): "1" | "2" =>
  partnersOf(c.primary).length ? c.dimension : "1";

/** The base parameters of the experiments in play. */
export function baseParams(ids: string[]): Record<string, unknown> {
  const has = (id: string) => ids.includes(id);
  const out: Record<string, unknown> = {};
  if (has("causal_kelly_multiplier") || has("causal_rolling_window")) {
    out.mode = has("causal_rolling_window") ? "rolling" : "expanding";
    out.min_history = 10;
    out.window = 100;
    out.fraction_mult = 0.5;
  }
  if (has("fixed_fractional_risk_pct")) {
    out.risk_pct = 1;
    out.fallback_sl_pips = 50;
  }
  if (has("equity_ma_window") || has("equity_ma_risk_multiplier")) {
    out.ma_window = 20;
    out.ma_risk_multiplier = 0.5;
  }
  if (has("loss_pause_threshold") || has("loss_pause_cooldown")) {
    out.loss_pause_threshold = 3;
    out.loss_pause_cooldown = 3;
  }
  return out;
}

/** The command's arguments; the secondary axis only in two dimensions. */
export function labParams(
  scopeParams: Record<string, unknown>,
  c: LabControls,
  initialBalance: number,
): Record<string, unknown> {
  const two = dimensionOf(c) === "2";
  const primary = experimentOf(c.primary);
  const secondary = experimentOf(c.secondary);
  return {
    ...scopeParams,
    experiment: primary.id,
    values: primary.grid,
    ...(two ? { secondaryExperiment: secondary.id, secondaryValues: secondary.grid } : {}),
    baseParams: baseParams(two ? [primary.id, secondary.id] : [primary.id]),
    initialBalance,
    objective: c.objective,
    tolerancePct: c.tolerance,
    oosRatio: 0.3,
  };
}

export function labKeyValues(c: LabControls, initialBalance: number): unknown[] {
  const two = dimensionOf(c) === "2";
  const primary = experimentOf(c.primary);
  const secondary = experimentOf(c.secondary);
  return [
    primary.id,
    primary.grid.join(","),
    dimensionOf(c),
    two ? secondary.id : "",
    two ? secondary.grid.join(",") : "",
    JSON.stringify(baseParams(two ? [primary.id, secondary.id] : [primary.id])),
    initialBalance,
    c.objective,
    c.tolerance,
  ];
}

/** A grid value: whole numbers without decimals, others with two, then the unit. */
export function gridValueText(v: unknown, unit = ""): string {
  const n = figureOf(v);
  if (n === null) return "—";
  return `${countText(n, Number.isInteger(n) ? 0 : 2)}${unit}`;
}

export type SurfaceClass = "plateau" | "spiky" | "stable" | "unidentifiable" | "unavailable";
const CLASSES: SurfaceClass[] = ["plateau", "spiky", "stable", "unidentifiable"];
export const surfaceClass = (v: unknown): SurfaceClass =>
  CLASSES.find((c) => c === v) ?? "unavailable";

export type Tone = "good" | "warn" | "info" | "neutral";
export const classTone = (c: SurfaceClass): Tone =>
  c === "plateau" || c === "stable"
    ? "good"
    : c === "spiky"
      ? "warn"
      : c === "unidentifiable"
        ? "info"
        : "neutral";
export const classBadge = (c: SurfaceClass): Tone =>
  c === "plateau" || c === "stable" ? "good" : c === "spiky" ? "warn" : "info";

/** The objective's format: a percentage for "return_pct", else a plain two-decimal number. */
export const objectiveFormat =
  (result: unknown) =>
  (v: unknown): string => {
    const n = figureOf(v);
    if (n === null) return "—";
    return record(result).objective_name === "return_pct" ? pctText(n, 2) : countText(n, 2);
  };

export interface LabKpi {
  id: string;
  label: string;
  value: string;
  hint?: string;
  tone: "good" | "warn" | "info" | "neutral";
}

export function labKpis(result: unknown, c: LabControls, t: Translate): LabKpi[] {
  const r = record(result);
  const k = "parameter_lab.";
  const cls = surfaceClass(r.classification);
  const primary = experimentOf(c.primary);
  const secondary = experimentOf(c.secondary);
  const best = record(r.best);
  let bestText = "—";
  if (figureOf(r.best_value) !== null) bestText = gridValueText(r.best_value, primary.unit);
  else if (best.x !== undefined && best.x !== null) {
    bestText = gridValueText(best.x, primary.unit);
    if (best.y !== undefined && best.y !== null && dimensionOf(c) === "2")
      bestText += ` / ${gridValueText(best.y, secondary.unit)}`;
  }
  const bestObjective = figureOf(r.best_objective) ?? figureOf(best.objective);
  const region = Array.isArray(r.acceptable_region)
    ? r.acceptable_region.length
    : Array.isArray(r.acceptable_values)
      ? r.acceptable_values.length
      : 0;
  return [
    {
      id: "classification",
      label: t(`${k}classification`),
      value: t(`${k}class_${cls}`),
      tone: classTone(cls),
    },
    { id: "best_value", label: t(`${k}best_value`), value: bestText, tone: "info" },
    {
      id: "best_objective",
      label: t(`${k}best_objective`),
      value: objectiveFormat(result)(bestObjective),
      tone: (bestObjective ?? 0) >= 0 ? "good" : "warn",
    },
    {
      id: "acceptable_count",
      label: t(`${k}acceptable_count`),
      value: String(region),
      hint: t(`${k}within_tolerance`),
      tone: "neutral",
    },
  ];
}

export const pointsOf = (result: unknown): Rec[] => {
  const pts = record(result).points;
  return Array.isArray(pts) ? pts.map((p) => record(p)) : [];
};

export interface GridRow {
  x: string;
  y: string | null;
  full: string;
  trailing: string;
  delta: string;
  deltaGood: boolean;
  fullReturn: string;
  trailingReturn: string;
  trailingDd: string;
}

/** One row per point; "Y" only for a two-dimensional result, with the secondary's unit only
 * while the page is in two dimensions. */
export function gridRows(result: unknown, c: LabControls): GridRow[] {
  const two = record(result).dimensions === 2;
  const pageTwo = dimensionOf(c) === "2";
  const fmt = objectiveFormat(result);
  const primary = experimentOf(c.primary);
  const secondary = experimentOf(c.secondary);
  return pointsOf(result).map((p) => {
    const full = figureOf(p.objective);
    const late = figureOf(p.oos_objective);
    const delta = full !== null && late !== null ? late - full : null;
    return {
      x: gridValueText(p.x, primary.unit),
      y: two ? gridValueText(figureOf(p.y) ?? 0, pageTwo ? secondary.unit : "") : null,
      full: fmt(full),
      trailing: fmt(late),
      delta: fmt(delta),
      deltaGood: delta !== null && delta >= 0,
      fullReturn: pctText(record(p.full).return_pct, 1),
      trailingReturn: pctText(record(p.oos).return_pct, 1),
      trailingDd: pctText(record(p.oos).max_drawdown_pct, 1),
    };
  });
}

/** The 1D curve: x labels (the result's grid, else the points' x) and the two series. */
export function curveData(result: unknown) {
  const r = record(result);
  const pts = pointsOf(result);
  const xs = Array.isArray(r.x_values) && r.x_values.length ? r.x_values : pts.map((p) => p.x);
  return {
    xValues: xs,
    full: pts.map((p) => figureOf(p.objective)),
    trailing: pts.map((p) => figureOf(p.oos_objective)),
  };
}

export function matrixData(result: unknown) {
  const r = record(result);
  const list = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);
  return {
    xValues: list(r.x_values),
    yValues: list(r.y_values),
    matrix: list(r.matrix).map((row) => list(row)),
  };
}
